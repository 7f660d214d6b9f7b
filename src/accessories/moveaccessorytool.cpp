/*
 * Drags and turns a single accessory through records that hold its start placement and the values
 * to apply. CreateRecord picks the record by the handle in use, UpdateRecord recomputes it from
 * the start values as the pointer moves, and the record's Apply writes the result to the
 * accessory. In the perspective view a plain drag goes through FollowSurface; whatever the tool
 * does not handle itself is left to MoveTool.
 */
#include "accessories/moveaccessorytool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "accessories/accessory.h"
#include "accessories/enginesnapper.h"
#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "scene/placement.h"
#include "scene/scene.h"
#include "view/tools/toolhandles.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// An angle of `startDegrees` turned back by `radians`, in degrees within [-180, 180).
float TurnedDegrees(float startDegrees, float radians) {
  constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
  // A start of 170 degrees turned by minus 30 gives 200, which wraps to -160.
  return WrapAnglePi(startDegrees * kRadiansPerDegree - radians) / kRadiansPerDegree;
}

}  // namespace

MoveAccessoryObj::MoveAccessoryObj(Accessory& accessory)
    : TranslateAccessory(accessory), currentAngles(accessory.angles) {}

// Sets the placement from the start values plus the offset instead of adding to the present one,
// so repeated calls do not accumulate.
void MoveAccessoryObj::Apply() {
  auto& accessory = static_cast<Accessory&>(*object);
  accessory.position.x = pivot.x + delta.x;
  accessory.position.z = pivot.z + delta.z;
  accessory.elevation = pivot.y + delta.y;
  accessory.angles = currentAngles;
  accessory.MarkDirty(Object::kDirtyFull);
}

RotateAccessoryObj::RotateAccessoryObj(Accessory& accessory)
    : RotateObj(accessory), startAngles(accessory.angles), currentAngles(accessory.angles) {
  // Keeps the accessory's own placement, which Place writes back unchanged with either set of
  // angles.
  pivot = accessory.GetTransformState();
}

void RotateAccessoryObj::Apply() { Place(currentAngles); }

void RotateAccessoryObj::Revert() { Place(startAngles); }

void RotateAccessoryObj::Place(const Point3& angles) {
  auto& accessory = static_cast<Accessory&>(*object);
  accessory.position.x = pivot.x;
  accessory.position.z = pivot.z;
  accessory.elevation = pivot.y;
  accessory.angles = angles;
  accessory.MarkDirty(Object::kDirtyFull);
}

std::unique_ptr<TransformObj> MoveAccessoryTool::CreateRecord(Object& object) {
  auto* accessory = dynamic_cast<Accessory*>(&object);
  if (accessory && hotHandle_ == ToolHandles::kNone)
    return std::make_unique<MoveAccessoryObj>(*accessory);
  if (accessory && hotHandle_ == ToolHandles::kRotate)
    return std::make_unique<RotateAccessoryObj>(*accessory);
  return MoveTool::CreateRecord(object);
}

void MoveAccessoryTool::UpdateRecord(TransformObj& record) {
  View* v = view();
  const bool perspective = v && v->ViewKind() == View::kPerspective;
  if (auto* move = dynamic_cast<MoveAccessoryObj*>(&record);
      move && hotHandle_ == ToolHandles::kNone && perspective) {
    FollowSurface(*move);
    return;
  }
  if (auto* turn = dynamic_cast<RotateAccessoryObj*>(&record);
      turn && hotHandle_ == ToolHandles::kRotate) {
    MoveTool::UpdateRecord(record);
    // Starts again from the start angles each time, since the handle's angle is the whole turn and
    // not a step.
    turn->currentAngles = turn->startAngles;
    if (perspective) {
      turn->currentAngles.y = TurnedDegrees(turn->startAngles.y, handleAngle_);
    } else {
      turn->currentAngles.z = TurnedDegrees(turn->startAngles.z, handleAngle_);
    }
    return;
  }
  MoveTool::UpdateRecord(record);
}

void MoveAccessoryTool::FollowSurface(MoveAccessoryObj& record) {
  // Back to the start placement first, so that without a surface under the pointer the accessory
  // returns there.
  record.delta = {};
  record.flag = false;
  record.currentAngles = record.angles;
  View* v = view();
  Scene* s = scene();
  if (!v || !s) return;
  PlacementPoint hit;
  if (!PickUnderCursor(*v, *s, snap_, point_, record.object, hit)) return;
  const Settings* settings = v->host().GetSettings();
  const Point3 reference = record.pivot;
  float height = hit.height;
  // The test is strict: from a start height of 100, a surface at 102 is taken as 100, but one at
  // 103 stays 103.
  if (settings && settings->SnapEnabled && std::fabs(height - reference.y) < kHeightSnap)
    height = reference.y;
  Point3 offset{hit.position.x - reference.x, height - reference.y, hit.position.z - reference.z};
  // Keeps the larger of the two plan offsets; when they are equal, x stays.
  if (axisConstraint_) {
    if (std::fabs(offset.x) < std::fabs(offset.z)) {
      offset.x = 0.0f;
    } else {
      offset.z = 0.0f;
    }
  }
  // The limits apply to the resulting position, not to the offset, hence the start is added and
  // taken off again.
  offset.x = std::clamp(reference.x + offset.x, kMinReach, kMaxReach) - reference.x;
  offset.z = std::clamp(reference.z + offset.z, kMinReach, kMaxReach) - reference.z;
  record.delta = offset;
  // Tilt comes from the surface, while the heading stays the one the accessory had at the start.
  record.currentAngles = {hit.angles[0], record.angles.y, hit.angles[1]};
}

}  // namespace caldrix
