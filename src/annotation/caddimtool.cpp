/*
 * Turns up to three clicked points and the moving cursor into the four outline points of a
 * dimension and feeds them to a live preview. Mouse movement and clicks both go through
 * DimensionPoints and Setup, so the preview follows the same geometry as the placed result. The
 * gathered points and the cursor are the shared state, and the third point commits the preview.
 */
#include "annotation/caddimtool.h"

#include <cmath>

#include "annotation/caddim.h"
#include "foundation/math/angles.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/lines.h"
#include "objects/object.h"
#include "objects/proptemplates.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "render/shaders/interface/screensprite.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "view/snap/snapengine.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

using platform::Vk;

// The cursor marker sorts over the plan like the snapping marks.
constexpr float kMarkerOrder = 0.0f;

}  // namespace

AddCadDimTool::~AddCadDimTool() = default;

int32_t AddCadDimTool::GetObjectTypeId() { return CadDim::TypeId; }

std::vector<Prop>& AddCadDimTool::GetDefaultProps() { return KindTemplate<CadDim>(); }

std::array<Point3, 4> AddCadDimTool::DimensionPoints(const std::vector<Point3>& points,
                                                     const Point3& cursor) {
  if (points.empty()) return {cursor, cursor, cursor, cursor};
  if (points.size() == 1) return {points[0], points[0], cursor, cursor};
  const Point3& q1 = points[0];
  const Point3& q2 = points[1];
  Point3 foot;
  ClosestPointOnSegment(foot, cursor, q1, q2, nullptr, false);
  const Point3 gap = cursor - foot;
  // The cursor's distance from the measured line, signed by its side, becomes the offset along n.
  // With points (0,0,0) and (4,0,0) and the cursor at (1,0,3), n is (0,0,1) and the offset is 3 in
  // size, so both extension lines are 3 long.
  const float v =
      GetSideXZ(cursor, q1, q2) * std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
  Point3 n{-(q2.z - q1.z), q2.y - q1.y, q2.x - q1.x};
  n.Normalize();
  return {q1, q1 + n * v, q2 + n * v, q2};
}

void AddCadDimTool::SetCursor() { SetCursorEntry(kCursorEntry); }

void AddCadDimTool::Render() {
  if (points_.empty() && armed()) DrawControlPointMarker(cursor_, kMarkerOrder);
  CreateTool::Render();
}

void AddCadDimTool::TrackCursor() {
  if (points_.size() >= 3) {
    cursor_ = points_[2];
    return;
  }
  View* v = view();
  if (!v) return;
  Point3 under;
  v->PickPoint(point_, under, 0, View::kPickMode);
  const Point3 anchor = points_.empty() ? under : points_.back();
  cursor_ = ToPoint3(snap_.SnapPoint(ToDPoint3(anchor), ToDPoint3(under), kSnapLockNone, -1, true));
}

void AddCadDimTool::UpdatePreview() {
  if (!armed()) return;
  // Tracking comes before the preview test because Render needs the cursor for its marker before
  // the first click.
  TrackCursor();
  if (!preview_.get()) return;
  if (KeyHeld(Vk::kShift) && !points_.empty()) cursor_ = ConstrainTo45(points_.back(), cursor_);
  const std::array<Point3, 4> p = DimensionPoints(points_, cursor_);
  preview_.Update(GetObjectTypeId(), [this, &p](Object& object) {
    if (auto* dim = dynamic_cast<CadDim*>(&object)) dim->Setup(p, GetDefaultProps());
  });
}

void AddCadDimTool::AddPoint(const Point3& cursor) {
  cursor_ = cursor;
  if (points_.size() == 1) {
    // The limit is a squared distance: 49 at scale 1, and 10.5 squared, rounded to 110, at scale
    // 1.5.
    const int64_t least = static_cast<int64_t>(
        std::lround(kLeastClickDistance * UiScaleFactor() * kLeastClickDistance * UiScaleFactor()));
    if (ScreenDistance2(cursor_, points_[0]) < least) return;
  }
  if (KeyHeld(Vk::kShift) && !points_.empty()) cursor_ = ConstrainTo45(points_.back(), cursor_);
  points_.push_back(cursor_);
  // Right after the second click the cursor equals that point, so the offset is 0 and the line
  // lies on the measured points.
  const std::array<Point3, 4> p = DimensionPoints(points_, cursor_);
  preview_.Update(GetObjectTypeId(), [this, &p](Object& object) {
    if (auto* dim = dynamic_cast<CadDim*>(&object)) dim->Setup(p, GetDefaultProps());
  });
  if (points_.size() >= 3) CommitPreview();
}

bool AddCadDimTool::OnRButtonUp(WindowPoint point) { return OnLButtonUp(point); }

bool AddCadDimTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  // Enter needs a placed point to measure from; without one the key is reported as unhandled.
  if (virtualKey != Vk::kReturn || points_.empty()) return false;
  TypeNextDimPoint();
  return true;
}

}  // namespace caldrix
