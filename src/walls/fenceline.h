#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "persist/objectref.h"

namespace caldrix {

class Model;
class SnapEngine;
struct GateAttachment;

// What the fence kinds drawn as a line on the ground share: the line (open, or closed with its
// last point on its first; every point a corner), the elevation and the absolute-height
// option, the built model and the selection model of one quad per bay (drawn in plan and
// picked), the list of gates hung in it (by handle, of one gate kind), moves, picks and the
// point edits that slide the gates back onto the line. Lengths are inches. UI thread only.
class FenceLine : public Object {
 public:
  static constexpr uint32_t kUpdatePriority = 0x14000000u;
  static constexpr float kMaxElevation = 3600.0f;

  // `modelPrefix` names the built models; `gateTypeId` is the kind of the gates it lists;
  // `nameText` is the kind's name in the string table.
  FenceLine(const ObjectRef& handle, std::string_view modelPrefix, int32_t gateTypeId,
            int32_t nameText);
  ~FenceLine() override;

  // ---- Creation ----------------------------------------------------------------------------
  // The line through `points` (every point a corner) with the creation settings `values`.
  void StartLine(const std::vector<Point3>& points, const std::vector<Prop>& values);
  // The first curve of `source` as the line (holes dropped, every point a corner), its end
  // mended by the kind's `mendEnd`, then the creation settings `values` when there are any.
  void TakeLine(const Shape& source, const std::vector<Prop>& values, void (*mendEnd)(Curve&));

  // ---- Gates -------------------------------------------------------------------------------
  // The gate list; both mark the fence for a rebuild unless it or the gate is in a change.
  void AddGate(Object& gate);
  void RemoveGate(Object& gate);
  // The point of the fence's line nearest to `point` in plan (snapped with `snap`), its
  // attachment and place; returns the distance to it.
  float FindGateAttachment(const Point3& point, SnapEngine* snap, GateAttachment* attachment,
                           Point3* at);
  // Every gate finds its place again (after the outline's points changed).
  void ReplaceGates();
  // The live gates of the list, once each.
  void ListAttached(std::vector<Object*>& out, int32_t id) override;
  int32_t InsertShapePoint(const Point3& position, int32_t id, PropExtra& undo) override;
  void UndoInsertShapePoint(const PropExtra& undo) override;
  void DeleteShapePoints(const std::vector<SubObjectEntry>& entries,
                         std::vector<PropExtra>& undo) override;
  void UndoDeleteShapePoints(const std::vector<PropExtra>& undo) override;

  // ---- Object ------------------------------------------------------------------------------
  void Draw() override;
  void DrawSorted() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  // On its line first, then on the bays' quads, then on the built geometry itself.
  void Pick(PickRecord& pick) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void CollectModels(std::vector<Model*>& models) override;
  int32_t GetSurfaceDepth() override { return 3; }
  int32_t GetObjectCount() override { return 1; }
  Shape* GetShape() override { return &outline; }
  // The built model and the line: before its first build, or with library models that could
  // not be loaded, the fence still spans its points.
  Box3 GetBox3() override;
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  bool HasElevation() override { return true; }
  // A vertical move starts from the elevation, not from the fence's middle.
  Point3 GetPivot() override;
  // A vertical move sets the elevation (within 6 of 0 snaps to 0; not below 0 without the
  // absolute-height option); any other move moves the line.
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  uint32_t GetUpdatePriority() override { return kUpdatePriority; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  // The first curve is closed: more than two points, the last on the first.
  bool IsClosed() const;

  // --- Settings (saved by the kinds) ---
  Shape outline{0};
  float elevation = 0.0f;
  std::vector<ObjectRef> gates;

  // --- Derived ---
  float baseHeight = 0.0f;   // lowest height of the outline after the last update
  float totalLength = 0.0f;  // plan length of the built bays without the openings

  Model& model() { return *model_; }
  Model& selectionModel() { return *selection_; }

 protected:
  // The kind's creation settings (its template, or the values a change of kind brings).
  virtual void TakeCreationValues(const std::vector<Prop>& values) = 0;
  void SetUpOutline();
  // The line's heights: with the absolute option every point at the elevation; otherwise on
  // the ground, `drapeElevation` above the lowest ground point and following the ground only
  // where it rises above that. Sets the base height.
  void UpdateHeights(float drapeElevation);
  // The live gates are told the fence placed them (they update later in the same pass); the
  // ones that are gone leave the list.
  void RefreshGateList(uint32_t fenceDirtyBit);
  // The control points of the first curve in world space.
  std::vector<Point3> PlacedPoints() const;
  // A 12-inch box at the first point into both models when nothing was built.
  void AddPlaceholderIfEmpty(const std::vector<Point3>& points);

  std::unique_ptr<Model> model_;
  std::unique_ptr<Model> selection_;

 private:
  int32_t gateTypeId_ = 0;
  int32_t nameText_ = 0;
};

// The attachment to the fence of `fences` nearest to `point` (snapped with `snap`), or, when
// `fences` is null, of every fence of the design of kind `typeId` that is not hidden. False
// when none lies closer than `maxDistance`.
bool FindNearestFenceAttachment(const std::vector<FenceLine*>* fences, int32_t typeId,
                                const Point3& point, SnapEngine* snap, float maxDistance,
                                GateAttachment& nearest);

}  // namespace caldrix
