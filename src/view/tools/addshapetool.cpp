/*
 * Turns mouse moves, clicks and keys into two parallel lists, outline points and their types, and
 * draws the outline while it is being entered. A mouse move works out current_; a click or a typed
 * segment passes it on to AddPoint, which appends it, drops it as a repeat or ends the outline
 * through the concrete tool's Finish. The snap candidates and the preview index both lists
 * together, so the lists must keep the same length. CreateFromOutline is a separate path that
 * builds and commits an object from a finished shape without entering points.
 */
#include "view/tools/addshapetool.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "foundation/math/point2.h"
#include "foundation/math/projection.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "outline/shape.h"
#include "outline/shapecanvas.h"
#include "persist/settings.h"
#include "persist/waitcursor.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/pointentry.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

using platform::Vk;

// Snap kinds an outline without alignment snaps leaves out.
constexpr int kLineSnapKinds = kSnapTangent | kSnapExtension | kSnapPerpendicular;
// Length labels: size in pixels at 96 dpi and decimals.
// A centre more than this far outside the view is brought in for an outline made whole.
constexpr float kPlaceMargin = 144.0f;

bool OnScreen(SnapCanvas& canvas, const Point3& p, Point2& screen) {
  const ScreenView view = canvas.GetView();
  return ProjectToScreen(p, screen, view.viewRect, view.viewProjection) == 0;
}

// The ground direction from `a` to `b`, normalised; false when it has no length.
bool GroundDirection(const Point3& a, const Point3& b, DPoint3& d) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dz = static_cast<double>(b.z) - a.z;
  const double length = std::sqrt(dx * dx + dz * dz);
  // Written as a negated comparison so that a NaN length is refused too; `d` is left untouched on
  // failure, which AddSnapCandidates relies on when it tries a second direction.
  if (!(length > 0.0)) return false;
  d = {dx / length, 0.0, dz / length};
  return true;
}

// Perpendicular lines both ways from `origin` across the unit direction `d`.
void OfferPerpendiculars(SnapEngine& snap, const DPoint3& origin, const DPoint3& d, int subkind) {
  // For d = (1, 0, 0) the two lines run along (0, 0, 1) and (0, 0, -1), and `back` is (-1, 0, 0),
  // pointing back against `d`.
  const DPoint3 back{-d.x, 0.0, -d.z};
  snap.AddLineCandidate(origin, {-d.z, 0.0, d.x}, kSnapPerpendicular, subkind, back);
  snap.AddLineCandidate(origin, {d.z, 0.0, -d.x}, kSnapPerpendicular, subkind, back);
}

}  // namespace

AddShapeTool::AddShapeTool(int toolIndex) : CreateTool(toolIndex) {}

void AddShapeTool::ClearPoints() {
  points_.clear();
  pointTypes_.clear();
}

bool AddShapeTool::Activate() {
  // Marks the current point as not yet computed, so a click that arrives before any mouse move
  // first runs OnMouseMove instead of entering a leftover position.
  current_.x = kUnset;
  return CreateTool::Activate();
}

void AddShapeTool::Deactivate() {
  ClearPoints();
  CreateTool::Deactivate();
}

void AddShapeTool::OnTick() {
  CreateTool::OnTick();
  // The last point's type follows the settings until the next point is entered.
  if (!pointTypes_.empty()) pointTypes_.back() = GetPointType();
  UpdateRubberBand();
}

bool AddShapeTool::OnMouseMove(WindowPoint point) {
  if (Tool::OnMouseMove(point)) return true;
  View* v = view();
  if (!v) return false;
  const uint32_t pickMask = GetPickMask();
  v->PickPoint(point, current_, pickMask, View::kPickMode);
  const Settings* settings = ViewSettings();
  // Without settings the mask is -1, every bit set, so no snap kind is filtered out except the
  // line kinds cleared below.
  int mask = settings ? static_cast<int>(settings->SnapTypes) : -1;
  if (!AllowsLineSnaps()) mask &= ~kLineSnapKinds;
  // The first point has no predecessor, so it serves as its own anchor.
  const Point3 anchor = points_.empty() ? current_ : points_.back();
  current_ =
      ToPoint3(snap_.SnapPoint(ToDPoint3(anchor), ToDPoint3(current_), kSnapLockNone, mask, true));
  if (pickMask != 0) {
    // The vertical drop onto the tool's surfaces.
    float height = 0.0f;
    Scene* s = scene();
    if (s && s->PickSurfaceHeight(current_.x, current_.z, pickMask, &height)) {
      current_.y = height;
    }
  }
  // The drop may have changed the height, so the point is snapped once more from there. With a
  // pick mask of 0 this second pass still runs, starting from the result of the first.
  const Point3 anchor2 = points_.empty() ? current_ : points_.back();
  current_ =
      ToPoint3(snap_.SnapPoint(ToDPoint3(anchor2), ToDPoint3(current_), kSnapLockNone, mask, true));
  // Applied after both snaps, so that no snap can pull the segment off its axis or diagonal again.
  if (KeyHeld(Vk::kShift) && !points_.empty() && AllowsRightAngles()) {
    current_ = ConstrainTo45(points_.back(), current_);
  }
  return true;
}

void AddShapeTool::AddPoint(bool finish) {
  const size_t n = points_.size();
  bool nearLast = false;
  // Distances and radii are compared squared. A point near the last one is not entered twice, but
  // `finish` is still honoured below, so a right click on the last point ends the outline without
  // adding a duplicate.
  if (n >= 1) nearLast = ScreenDistance2(current_, points_.back()) < SamePointRadius2();
  if (n == 2) {
    // The first point cannot come back as the third.
    if (ScreenDistance2(current_, points_.front()) < SamePointRadius2()) {
      if (finish) Finish(false);
      return;
    }
  }
  if (!nearLast) {
    // Closing takes precedence over `finish`: a right click near the first point of three or more
    // also closes the outline and returns before the open ending is reached.
    if (n > 2 && ScreenDistance2(current_, points_.front()) < CloseRadius2()) {
      Finish(true);
      return;
    }
    // Both lists grow before the hook runs, so OnPointAdded sees the new point with its type.
    points_.push_back(current_);
    pointTypes_.push_back(GetPointType());
    OnPointAdded();
  }
  // A right click with nothing entered yet adds its point and arrives here with a list of one, so
  // Finish can be called with a single point.
  if (finish) Finish(false);
}

void AddShapeTool::RemoveLastPoint() {
  if (points_.empty()) return;
  points_.pop_back();
  pointTypes_.pop_back();
}

bool AddShapeTool::OnLButtonDown(WindowPoint point) {
  if (CreateTool::OnLButtonDown(point)) return true;
  if (CurrentUnset()) OnMouseMove(point_);
  AddPoint(false);
  return true;
}

bool AddShapeTool::OnRButtonUp(WindowPoint point) {
  if (Tool::OnRButtonUp(point)) return true;
  if (CurrentUnset()) OnMouseMove(point_);
  AddPoint(true);
  return true;
}

bool AddShapeTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  if (virtualKey == Vk::kBack) {
    RemoveLastPoint();
    return true;
  }
  if (virtualKey == Vk::kReturn) {
    if (points_.empty()) return true;
    Point3 typed = current_;
    // `typed` starts as the point under the cursor and replaces it only when the entry succeeds.
    // AddPoint then applies the same distance checks as for a click, so a typed point that lands
    // near the first one can close the outline.
    if (TypeNextPoint(points_.back(), typed)) {
      current_ = typed;
      AddPoint(false);
    }
    return true;
  }
  return false;
}

void AddShapeTool::AddSnapCandidates(SnapEngine& snap) {
  const size_t n = points_.size();
  // Same threshold as in AddPoint: from three points on, the first point is where the outline can
  // be closed.
  if (n > 2) snap.AddPointCandidate(ToDPoint3(points_.front()), nullptr);
  // A direction is continued only out of a corner (type 0). The type of the point before it then
  // decides whether the last segment is treated as curved or straight.
  if (AllowsLineSnaps() && n > 1 && pointTypes_[n - 1] == 0) {
    DPoint3 d;
    if (n > 2 && pointTypes_[n - 2] != 0) {
      // A curved last segment: its tangent at the last point.
      Shape tail;
      const std::vector<Point3> last{points_[n - 3], points_[n - 2], points_[n - 1]};
      const std::vector<int32_t> types{pointTypes_[n - 3], pointTypes_[n - 2], pointTypes_[n - 1]};
      if (tail.SetFromPoints(Matrix::Identity, last, types, false)) {
        tail.UpdatePolyline(0, 0.0f);
        const std::vector<Point3>& run = tail.outline.points;
        // The last two points of the flattened curve give its end direction; the chord between the
        // entered points would differ from it.
        if (run.size() >= 2 && GroundDirection(run[run.size() - 2], run.back(), d)) {
          const DPoint3 origin{run.back().x, snap.cursor().y, run.back().z};
          snap.AddLineCandidate(origin, d, kSnapExtension, kSubCenter, {-d.x, 0.0, -d.z});
          OfferPerpendiculars(snap, origin, d, kSubPerpOrigin);
        }
      }
    } else if (GroundDirection(points_[n - 2], points_[n - 1], d)) {
      // A straight segment needs no flattening: its two end points give the direction, and the
      // lines start at the snap anchor, which OnMouseMove sets to the last entered point.
      const DPoint3 origin = snap.anchor();
      snap.AddLineCandidate(origin, d, kSnapExtension, kSubCenter, {-d.x, 0.0, -d.z});
      OfferPerpendiculars(snap, origin, d, kSubPerpAnchor);
    }
  }
  if (n > 2 && AllowsRightAngles()) {
    const DPoint3 first = ToDPoint3(points_.front());
    const double ex = snap.result().x - first.x;
    const double ez = snap.result().z - first.z;
    // Perpendiculars at the first point are offered once the snapped point is more than one unit
    // away from it on the ground. An offset of (0.6, 0.8) gives exactly 1.0 and is still too near.
    if (ex * ex + ez * ez > 1.0) {
      DPoint3 d;
      // Points from the second point to the first, so it leads out of the outline's start. It
      // stays in use when the shape below cannot be built or yields fewer than two points.
      bool found = GroundDirection(points_[1], points_[0], d);
      const Settings* settings = ViewSettings();
      if (settings && !settings->LegacySnap) {
        // The tangent of a curved first segment.
        Shape head;
        const std::vector<Point3> three{points_[0], points_[1], points_[2]};
        const std::vector<int32_t> types{pointTypes_[0], pointTypes_[1], pointTypes_[2]};
        if (head.SetFromPoints(Matrix::Identity, three, types, false)) {
          head.UpdatePolyline(0, 0.0f);
          const std::vector<Point3>& run = head.outline.points;
          if (run.size() >= 2) found = GroundDirection(run[1], run[0], d);
        }
      }
      if (found) OfferPerpendiculars(snap, first, d, kSubPerpOrigin);
    }
  }
}

void AddShapeTool::Render() {
  SnapPassCanvas canvas;
  RenderOn(canvas);
  Tool::Render();
}

void AddShapeTool::RenderOn(SnapCanvas& canvas) {
  if (points_.empty()) {
    if (!CurrentUnset()) DrawPointMarker(canvas, current_);
  } else {
    // The preview works on copies with the cursor point appended, so the entered lists stay
    // unchanged until AddPoint.
    std::vector<Point3> list = points_;
    list.push_back(current_);
    std::vector<int32_t> types = pointTypes_;
    types.push_back(GetPointType());
    Shape preview;
    BuildPreviewShape(preview, list, types);
    if (list.size() > 1) {
      std::vector<std::vector<Point3>> runs;
      preview.outline.GetDrawRuns(runs, true);
      for (const std::vector<Point3>& run : runs) DrawRubberBand(canvas, run, false);
    }
    DrawFeedback(canvas, preview, list);
  }
  snap_.Render(canvas, point_.x, point_.y);
}

void AddShapeTool::DrawFeedback(SnapCanvas& canvas, const Shape& shape,
                                const std::vector<Point3>& points) {
  const size_t n = points.size();
  if (n == 0) return;
  for (size_t i = 1; i < n; ++i) DrawPointMarker(canvas, points[i]);
  auto closeMarker = [&](const Point3& p) {
    Point2 screen;
    // The marker is a sprite at a screen position, so a point that does not project onto the
    // screen gets none.
    if (OnScreen(canvas, p, screen)) {
      canvas.DrawSprite(kCloseTexture, screen, kCloseHalfSize * PointEntryScale(), 0xFFFFFFFFu,
                        0.0f);
    }
  };
  if (n < 3) {
    DrawPointMarker(canvas, points.front());
    DrawPointMarker(canvas, points.back());
  } else if (ScreenDistance2(points.back(), points.front()) < CloseRadius2()) {
    closeMarker(points.front());
  } else {
    DrawPointMarker(canvas, points.front());
    if (ScreenDistance2(points.back(), points[n - 2]) < CloseRadius2()) {
      closeMarker(points.back());
    } else {
      DrawPointMarker(canvas, points.back());
    }
  }

  const Settings* settings = ViewSettings();
  if (!settings || !settings->AutoDim) return;
  // The raw list measures straight from point to point, while the labels collected from the shape
  // follow the segments of the outline itself.
  if (DrawsPointLengths()) {
    DrawSegmentLengths(canvas, *settings, points, false, kLabelSettingsColour, 0.0f, nullptr, 0.0f,
                       false);
    return;
  }
  std::vector<SegmentLengthLabel> labels;
  shape.CollectSegmentLengthLabels(false, 0.0f, labels);
  DrawSegmentLengthsByMode(canvas, labels, *settings, kLabelSettingsColour, 0.0f, -1, 0.0f, 0, 0);
}

void AddShapeTool::CreateFromOutline(const Shape& outline, int32_t flag) {
  WaitCursor wait;
  ObjectTable* table = GetObjectTable();
  View* v = view();
  if (!table || !v) return;
  auto* object = dynamic_cast<Object*>(table->CreateObject(GetObjectTypeId()));
  if (!object) return;
  // The order matters: the shape is taken over and updated before the centre is read, because the
  // move below is computed from that centre.
  object->TakeShape(outline, flag, GetDefaultProps());
  object->Update();
  const Point3 centre = object->GetCenter();
  const Point3 target = v->ProjectToClient(centre, kPlaceMargin);
  // The offset takes the centre to the target in x and z and to height 0. A centre at (500, 20,
  // 300) with a target at x 100, z 50 moves by (-400, -20, -250).
  object->TranslateFrom(object->GetXform(), centre,
                        {target.x - centre.x, -centre.y, target.z - centre.z}, false, false);
  Commit(object, GetCommandId());
  // Points entered by hand before this call are dropped too, so the next click starts a new
  // outline.
  ClearPoints();
}

}  // namespace caldrix
