/*
 * Builds the material rows and point-editing rows that the photo line kinds share, with ids taken
 * from the PhotoLineKind. Templates and objects go through the same row helpers, so an object's
 * rows carry the ids its template has.
 */
#include "photo/photolinematerial.h"

#include "foundation/text/stringtable.h"
#include "materials/objectmaterial.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

constexpr uint32_t kLineEditPointsText = 6286;
constexpr uint32_t kLineMaterialCaption = 3504;
constexpr const char* kLineLibraryFolders =
    "#material,data\\region\\,data\\retwall\\,data\\road\\surface,data\\washes\\";

void SetUpLineRows(ObjectMaterial& surface, const PhotoLineKind& kind) {
  surface.basePropId = kind.materialProp;
  surface.ownerTypeId = kind.typeId;
  surface.libraryFolders = kLineLibraryFolders;
  surface.caption = GetResString(kLineMaterialCaption);
}

Prop LineEditPointsRow(const PhotoLineKind& kind) {
  return Prop(kind.editPointsProp, GetResString(kLineEditPointsText), Prop::kToggle);
}

Prop LineShapeOptionsRow(const PhotoLineKind& kind) {
  return Prop(kind.shapeOptionsProp, "", Prop::kShapeOptions);
}

}  // namespace

void SetUpPhotoLineSurface(ObjectMaterial& surface, const PhotoLineKind& kind) {
  SetUpLineRows(surface, kind);
  // Loads the default texture, which the template path avoids; the transform is then updated for
  // it.
  surface.SetTexture(caldrix::GetTexture(kind.defaultTexture, 0), true);
  surface.UpdateUVTransform();
}

void AppendPhotoLineTemplateRows(std::vector<Prop>& props, const PhotoLineKind& kind) {
  ObjectMaterial surface;
  SetUpLineRows(surface, kind);
  surface.GetProps(props);
  // The surface here has no texture set, so the default's path is written into its texture row by
  // hand. The row is found by its offset from the kind's first material row.
  for (Prop& prop : props)
    if (prop.id == kind.materialProp + ObjectMaterial::kTextureRow)
      prop.value = kind.defaultTexture;
  props.push_back(LineEditPointsRow(kind));
  props.push_back(LineShapeOptionsRow(kind));
}

void PutPhotoLineRows(std::vector<Prop>& props, const PhotoLineKind& kind,
                      const ObjectMaterial& surface) {
  surface.GetProps(props);
  PutProp(props, LineEditPointsRow(kind));
  PutProp(props, LineShapeOptionsRow(kind));
}

}  // namespace caldrix
