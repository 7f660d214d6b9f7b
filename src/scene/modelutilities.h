#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "mesh/meshmaterial.h"

// Helpers that objects built on library models share: the detail items a model fades in and
// out, the material types a merged model keeps, the placeholder meshes an object shows when
// its geometry cannot be built, whether 2D annotations are drawn in a pass, and whether the
// point-editing command applies to the selection. UI thread only.

namespace caldrix {

class Mesh;
class Object;
class Scene;
struct MeshMaskRecord;

// The material type (render group) of detail meshes.
inline constexpr int32_t kDetailMaterialType = 126;

// One mesh of a model part with the part's world transform.
struct PartMesh {
  const Mesh* mesh = nullptr;
  Matrix world;
};

// Appends a mask record (under its part's world transform) for every detail mesh of
// `meshes` that has a triangle.
void CollectDetailItems(const std::vector<PartMesh>& meshes,
                        std::vector<std::unique_ptr<MeshMaskRecord>>& items);

// Whether a model merged from a selection keeps meshes of material type `type`.
bool KeepsMaterialTypeInMergedModel(int32_t type);

// The colour of placeholder meshes (red, opaque), for the material the caller makes.
inline constexpr float kPlaceholderColor[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// A 12-inch box of `material` standing at `position`: on the position's own height when it
// lies above the terrain under it, else on the terrain found from below. Texture scale 1/36.
std::unique_ptr<Mesh> BuildPlaceholderBoxMesh(Scene& scene, const Point3& position,
                                              MaterialRef material);
// The one-triangle placeholder of wall children and downspouts without a host.
std::unique_ptr<Mesh> BuildPlaceholderTriangleMesh(MaterialRef material);

// What decides whether 2D annotations (of 3D text, vertical dimensions, overlays) are drawn.
struct AnnotationPass {
  int32_t viewKind = 0;  // the pass's view kind: 0 plan, 1 top-down, 2 perspective
  uint32_t renderMode = 1;
  bool walkthrough = false;
  bool printing = false;         // the render device prints
  bool printPerspDetail = true;  // setting "PrintPerspDetail"
};
// True in plan and top-down passes of the ordinary modes and in the main perspective pass;
// during the walkthrough only when `force`d; in a printing pass (mode 2) when the setting or
// `force` asks for it; in mode 0x200 when `force`d.
bool ShouldDrawAnnotation(const AnnotationPass& pass, bool force);

// Whether the point-editing command applies: something is selected and the first object the
// property panel shows (`panelObjects`) has a toggle property whose value is "Editace bodů"
// (string 6286, compared without regard to case).
bool SelectionHasEditPointsToggle(const std::vector<Object*>& selection,
                                  const std::vector<Object*>& panelObjects);

}  // namespace caldrix
