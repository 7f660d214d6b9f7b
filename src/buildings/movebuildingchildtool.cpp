/*
 * Moves a building's child by the distance between two hits on a house, taken in the ground plane.
 * The press stores its hit as anchor_, and each update subtracts that from the hit under the
 * pointer and hands the offset to the records.
 */
#include "buildings/movebuildingchildtool.h"

#include "buildings/building.h"
#include "foundation/math/pickrecord.h"
#include "persist/settings.h"
#include "scene/scene.h"
#include "view/tools/toolhandles.h"
#include "view/view.h"

namespace caldrix {

namespace {

bool BuildingsOnly(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  return object && object->IsKindOf(Building::TypeId);
}

}  // namespace

bool MoveBuildingChildTool::PickBuilding(WindowPoint point, Point3& hit) {
  View* v = view();
  Scene* s = scene();
  if (!v || !s) return false;
  Point3 start;
  Point3 end;
  v->GetPickRay(point, start, end);
  PickRecord pick(start, end, kPickMask);
  pick.filterCallback = &BuildingsOnly;
  s->RayTest(pick);
  if (!pick.hit || !pick.hitObject || !pick.hitObject->IsKindOf(Building::TypeId)) return false;
  hit = {pick.hitPoint.x, 0.0f, pick.hitPoint.z};
  return true;
}

// A press on a handle, off every house or during a running capture stays a plain move.
bool MoveBuildingChildTool::OnLButtonDown(WindowPoint point) {
  Point3 hit;
  if (captured_ || hotHandle_ != ToolHandles::kNone || !PickBuilding(point, hit))
    return MoveTool::OnLButtonDown(point);
  stepOffset_ = {};
  const bool consumed = MoveTool::OnLButtonDown(point);
  // Set after the base press, so the house hit is what the drag measures from.
  anchor_ = hit;
  return consumed;
}

void MoveBuildingChildTool::UpdateMove(TranslateObj& record) {
  // The first record alone picks and snaps; the others reuse its stepOffset_, so it must be
  // updated before them.
  if (&record == records_.front().get()) {
    Point3 hit;
    // Off every house the child keeps the place it reached.
    if (PickBuilding(point_, hit)) {
      stepOffset_ = {hit.x - anchor_.x, 0.0f, hit.z - anchor_.z};
      const Settings* settings = ViewSettings();
      if (settings && settings->SnapEnabled && records_.size() == 1) {
        const Point3 reference = record.pivot + stepOffset_;
        const Point3 snapped = record.object->SnapPoint(reference, &snap_);
        stepOffset_ = stepOffset_ + (snapped - reference);
        stepOffset_.y = 0.0f;
      }
    }
  }
  record.delta = stepOffset_;
  record.flag = false;
}

}  // namespace caldrix
