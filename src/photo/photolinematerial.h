#pragma once

#include <cstdint>
#include <vector>

namespace caldrix {

class ObjectMaterial;
struct Prop;

// What the photo kinds laid along a drawn line in a library material (edgings, retaining
// walls) share: the material's library folders, caption and rows, and the point-editing rows.
// Each kind keeps its own size row (width, height) before these.
struct PhotoLineKind {
  int32_t typeId;
  int32_t materialProp;  // the material's first row
  int32_t editPointsProp;
  int32_t shapeOptionsProp;
  const char* defaultTexture;
};

// A new object's material: the kind's rows and library, showing the default texture.
void SetUpPhotoLineSurface(ObjectMaterial& surface, const PhotoLineKind& kind);
// The template's rows of the default material, named without loading its picture (templates
// are built at start-up, before any design needs a texture), then the point-editing rows.
void AppendPhotoLineTemplateRows(std::vector<Prop>& props, const PhotoLineKind& kind);
// An object's rows of `surface`, then the point-editing rows.
void PutPhotoLineRows(std::vector<Prop>& props, const PhotoLineKind& kind,
                      const ObjectMaterial& surface);

}  // namespace caldrix
