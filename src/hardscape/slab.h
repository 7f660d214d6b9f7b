#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "materials/objectmaterial.h"
#include "models/accenthost.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class Model;
class PanelHost;
class PersistStream;
class PlanShadows;

// What patios and pool decking share: a paved slab drawn as an outline whose further curves
// are holes, raised by its elevation, its meshes in a model it owns, edged along chosen edges
// (an outline data slot of the point that starts the edge) and mitred or rounded per corner
// (another slot). The kinds build, draw in plan and pick their own way. UI thread only.
class Slab : public SurfaceAccentHost<Object> {
 public:
  // Limits of the vertical move and the elevation row.
  static constexpr float kMaxElevation = 3600.0f;
  static constexpr float kElevationSnap = 6.0f;
  // Page edit modes: the outline's points, or the edges that carry the border.
  static constexpr int32_t kEditPoints = 1;
  static constexpr int32_t kEditEdges = 2;
  // Border (coping) types.
  static constexpr int32_t kCopingNone = 0;
  static constexpr int32_t kCopingSeamless = 3;
  static constexpr int32_t kCopingRoughCut = 4;

  Slab(const ObjectRef& handle, const char* modelName);
  ~Slab() override;

  // The slab stands on the ground: a change of the ground, of a structure or of a carrier
  // under it rebuilds it.
  int32_t GetSurfaceDepth() override { return 3; }
  void DrawSorted() override;
  // The slab casts its plan shadow; outline lines and edit marks do not.
  void QueuePlanShadows(PlanShadows& shadows) override;
  void QueueSnowBlocker() override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  // The middle of the built slab at the elevation (the outline's origin before a build).
  Point3 GetPivot() override;
  bool HasElevation() override { return true; }
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;

  Model& model() { return *model_; }
  float GetTopHeight() const { return topHeight; }

  Shape outline{0};
  float elevation = 0.0f;
  float height = 2.0f;
  float topHeight = 0.0f;
  // The border; the kinds start from their own type and length.
  int32_t copingType = 1;
  float copingLength = 12.0f;
  float copingHeight = 2.0f;
  float copingOverhang = 0.0f;
  bool defaultBase = true;
  ObjectMaterial baseMaterial;
  int32_t editMode = 0;

 protected:
  // The outline of `source`, closed; from another kind with every edge edged (`edgeSlot`) and
  // every corner mitred (`cornerSlot`).
  void TakeOutline(const Shape& source, bool fromOtherKind, int edgeSlot, int cornerSlot);
  // The edit marks: the outline gray while the edges are being chosen, else with its points.
  void DrawEditOutline(bool choosingEdges);
  // `key` read as a number; `fallback` when it is missing or not finite.
  static float ReadFloatOr(PersistStream& stream, std::string_view key, float fallback);
  // The border's type and sizes, in the order both kinds save them. Missing keys take the
  // values older designs were written with (the height's is the kind's).
  void SaveCoping(PersistStream& stream);
  void LoadCoping(PersistStream& stream, float heightFallback);
  // The tail both kinds save: the base flag, the base material and the outline.
  void SaveBaseAndOutline(PersistStream& stream);
  // Its reading. Without `withBase` (designs older than the base) the sides wear `top`
  // unrotated, under the row `baseRow`.
  void LoadBaseAndOutline(PersistStream& stream, bool withBase, const ObjectMaterial& top,
                          int32_t baseRow);

  std::unique_ptr<Model> model_;
};

// The edit mode a slab kind's page shows: the points while `host` edits points, the edges
// while the first slab of kind `typeId` in `selection` has them chosen with `edgeTool`
// active, else none.
int32_t SlabPageEditMode(const std::vector<Object*>& selection, const PanelHost* host,
                         int32_t typeId, int32_t edgeTool);

}  // namespace caldrix
