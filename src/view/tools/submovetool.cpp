/*
 * Moves the selected outline points by one translation shared by the records of a drag, or nudges
 * them with the arrow keys. A tick outside a drag reads the selection and picks under the pointer,
 * which sets the flags behind the cursor and the help text. In a drag, ComputeTransform calls
 * ComputeDelta once per step, and that projects the pointer onto the drag plane, applies the Shift
 * lock and snaps. A nudge bypasses this path: it builds its own records, computes their end states
 * and commits them at once.
 */
#include "view/tools/submovetool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/angles.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "view/snap/snapenvironment.h"
#include "view/tools/movetool.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

using platform::Vk;

// Smaller nudge steps are left to the view's key scrolling, unless Ctrl is held too.
constexpr float kMinNudge = 0.01f;
// A nudge shorter than this (squared) moves nothing and leaves the key to the base.
constexpr float kMinNudgeSquared = 1e-5f;
// A handle this close to its point in every coordinate lies on it.
constexpr float kOnPoint = 1e-5f;

// The object's outline that issues `id`, or null.
Shape* ShapeForId(Object& object, int32_t id) {
  Shape* shape = object.GetShape();
  return shape && shape->shapeIndex == SubObjectId::ShapeIndex(id) ? shape : nullptr;
}

// Returns null for -1 and for indices outside the outline. A negative index becomes a huge size_t
// in the cast, so the upper bound tests reject it too.
const CurvePoint* PointOf(const Shape& shape, int32_t id) {
  const size_t curve = static_cast<size_t>(SubObjectId::CurveIndex(id));
  const size_t point = static_cast<size_t>(SubObjectId::PointIndex(id));
  if (id == -1 || curve >= shape.curves.size() || point >= shape.curves[curve]->points.size())
    return nullptr;
  return &shape.curves[curve]->points[point];
}

bool OnPoint(const Point3& handle, const Point3& point) {
  return std::fabs(handle.x - point.x) < kOnPoint && std::fabs(handle.y - point.y) < kOnPoint &&
         std::fabs(handle.z - point.z) < kOnPoint;
}

// Whether the segment from `a` to `b` is straight: no arc point at either end, and each end a
// corner or with its handle toward the other end lying on it.
bool StraightSegment(const CurvePoint& a, const CurvePoint& b) {
  if (a.type == CurvePoint::kArc || b.type == CurvePoint::kArc) return false;
  // Only the handle leaving `a` and the one entering `b` shape this segment; their other handles
  // belong to the neighbouring segments and are not tested.
  const bool aStraight = a.type == CurvePoint::kCorner || OnPoint(a.handleOut, a.position);
  const bool bStraight = b.type == CurvePoint::kCorner || OnPoint(b.handleIn, b.position);
  return aStraight && bStraight;
}

}  // namespace

// canRaise_, canMove_ and deltaStep_ are left as they are: OnTick derives the first two from the
// selection, and the step number belongs to the drag.
void SubMoveTool::ResetState() {
  snap_.Reset();
  pivot_ = {};
  startDragPoint_ = {};
  delta_ = {};
  heightMode_ = false;
  axisLock_ = false;
  hoverSelected_ = false;
  hoverUnselected_ = false;
}

bool SubMoveTool::Activate() {
  ResetState();
  return SubTransformTool::Activate();
}

std::string SubMoveTool::GetHelpText() {
  int id = GetCommandId();
  if (Scene* s = scene()) id = s->GetToolHelpId(toolIndex_, id);
  // Only the tool's own move text is replaced; the select-only id, or another id the scene
  // returns, passes through.
  if (id == kCommandId && !canRaise_) id = kPlainHelpText;
  return HelpLineOf(id);
}

void SubMoveTool::AddSnapCandidates(SnapEngine& snap) {
  // Outline candidates are offered for a single dragged point without the Shift lock; with several
  // records there is no one point to leave out.
  if (records_.size() != 1 || axisLock_) return;
  const SubObjectEntry& entry = records_.front()->entry;
  if (!entry.object) return;
  if (Shape* shape = ShapeForId(*entry.object, entry.id))
    snap.AddShapeCandidates(*shape, true, entry.id);
}

void SubMoveTool::OnTick() {
  SubTransformTool::OnTick();
  Scene* s = scene();
  if (!s || !s->SubObjectMode() || (captured_ && buttonDown_) || dragKind_ != kDragNone) return;
  std::vector<Object*> selected;
  s->GetSelectedObjects(selected, false);
  if (selected.empty()) return;
  // A press waiting for its first drag step keeps its pivot.
  if (!transforming_ && !captured_) ResetState();
  canRaise_ = true;
  canMove_ = true;
  // Stays true only if every selected object has point heights and refuses point drags. A single
  // object without heights clears canRaise_ for the whole selection.
  bool raiseOnly = true;
  for (Object* object : selected) {
    const bool raises = object->HasPointHeights();
    const bool moves = object->AllowsPointDrag();
    canRaise_ = canRaise_ && raises;
    canMove_ = canMove_ && moves;
    raiseOnly = raiseOnly && raises && !moves;
  }
  View* v = view();
  if (transforming_) {
    axisLock_ = ShiftDown();
    // A dragged point follows the view that scrolls under the pointer at its edges.
    if (v && v->ScrollToward(point_, 1.0f)) OnMouseMove(point_);
    return;
  }
  if (ShiftDown()) return;
  std::vector<SubObjectHit> hits;
  int onSelected = 0;
  int onUnselected = 0;
  PickSubObjects(point_, hits, &onSelected, &onUnselected, nullptr, !InsertMode());
  hoverSelected_ = onSelected > 0;
  hoverUnselected_ = onUnselected > 0;
  // Ctrl over a point selects height mode when all the objects can raise. In other cases the mode
  // follows raiseOnly.
  heightMode_ =
      ControlDown() && canRaise_ && (hoverSelected_ || hoverUnselected_) ? true : raiseOnly;
}

void SubMoveTool::Render() {
  SubTransformTool::Render();
  snap_.Render(point_.x, point_.y);
}

void SubMoveTool::SetCursorOverSelected() {
  SetCursorEntry(HeightCursor() ? kCursorHeight : kCursorMove);
}

void SubMoveTool::SetCursorOverUnselected() {
  SetCursorEntry(HeightCursor() ? kCursorHeight : kCursorMove);
}

void SubMoveTool::SetCursorOverNothing() {
  SetCursorEntry(HeightCursor() ? kCursorHeight : kCursorPoints);
}

// Snaps in up to two passes: from the previous point, then from the next one, starting at the
// first pass's result so that both neighbours can act. Without a straight previous neighbour the
// candidate is its own anchor. ComputeDelta reads the outcome from snap_, not from the return
// value.
DPoint3 SubMoveTool::SnapSinglePoint(const DPoint3& candidate) {
  const SubObjectEntry& entry = records_.front()->entry;
  Shape* shape = entry.object ? ShapeForId(*entry.object, entry.id) : nullptr;
  if (!shape) return snap_.SnapPoint(candidate, candidate, kSnapLockNone, -1, true);
  const int32_t previous = shape->GetPrevPointId(entry.id);
  const int32_t next = shape->GetNextPointId(entry.id);
  const CurvePoint* dragged = PointOf(*shape, entry.id);
  const CurvePoint* before = PointOf(*shape, previous);
  const CurvePoint* after = PointOf(*shape, next);
  // Only a straight neighbour gives the angles and distances a point is snapped by.
  DPoint3 anchor = candidate;
  if (dragged && before && StraightSegment(*before, *dragged))
    anchor = ToDPoint3(entry.object->GetSubObjectPosition(previous, 0));
  DPoint3 snapped = snap_.SnapPoint(anchor, candidate, kSnapLockNone, -1, true);
  if (dragged && after && StraightSegment(*dragged, *after)) {
    const DPoint3 nextAnchor = ToDPoint3(entry.object->GetSubObjectPosition(next, 0));
    snapped = snap_.SnapPoint(nextAnchor, snapped, kSnapLockNone, -1, false);
  }
  return snapped;
}

void SubMoveTool::ComputeDelta() {
  View* v = view();
  if (!v) return;
  v->DragOnPlane(delta_, point_, anchorPos_, startDragPoint_, currentDragPoint_, dragPlane_,
                 !transforming_);
  auto lockAxis = [this] {
    if (!axisLock_) return;
    // Keeps the larger component: (3, 0, -5) becomes (0, 0, -5). On a tie x is dropped.
    if (std::fabs(delta_.x) > std::fabs(delta_.z)) {
      delta_.z = 0.0f;
    } else {
      delta_.x = 0.0f;
    }
  };
  // Locking before the snap puts the candidate on the kept axis; the second lock below removes any
  // sideways part the snap added.
  lockAxis();
  const Settings* settings = ViewSettings();
  if (settings && settings->SnapEnabled) {
    if (records_.size() == 1) {
      Point3 candidate = pivot_ + delta_;
      // This limit applies only to a single point with snapping on: from pivot x 44990, a delta of
      // 50 gives 45040, which is cut to 45000 before the snap.
      candidate.x = std::clamp(candidate.x, kMinReach, kMaxReach);
      candidate.z = std::clamp(candidate.z, kMinReach, kMaxReach);
      SnapSinglePoint(ToDPoint3(candidate));
      if (Object* object = records_.front()->entry.object)
        object->OnSubObjectMoved(records_.front()->entry, &snap_);
      delta_ = ToPoint3(snap_.result()) - pivot_;
    } else if (settings->SnapTypes & kSnapGrid) {
      // The grid point nearest the press moves by whole steps, so the points keep their own
      // offsets from the grid.
      DPoint3 g;
      if (RoundToGrid(ToDPoint3(startDragPoint_), settings->GridSize,
                      settings->GridAngle * kPiF / 180.0f, GetSnapEnvironment().GridOriginDepth(),
                      g)) {
        // On an unrotated grid of 10 from 0, a press at x 13 has grid point 10. A drag of 8 takes
        // it to 18, which snaps to 20, so the delta becomes 10 and a point at 13 lands on 23,
        // still 3 off the grid.
        g = g + ToDPoint3(delta_);
        SnapEngine grid;
        const DPoint3 r = grid.SnapPoint(g, g, kSnapLockNone, kSnapGrid, true);
        delta_ = delta_ + ToPoint3(r - g);
      }
    }
  }
  lockAxis();
}

Matrix SubMoveTool::ComputeTransform(Object& /*object*/) {
  // One translation per drag step, shared by every record.
  if (deltaStep_ != dragStep_) {
    deltaStep_ = dragStep_;
    ComputeDelta();
  }
  Matrix move = Matrix::Identity;
  move.Translate(delta_);
  return move;
}

bool SubMoveTool::OnKeyDown(int virtualKey) {
  const bool arrow = virtualKey == Vk::kLeft || virtualKey == Vk::kRight || virtualKey == Vk::kUp ||
                     virtualKey == Vk::kDown;
  const Settings* settings = ViewSettings();
  const float step = settings ? MoveTool::NudgeDistance(*settings) : 0.0f;
  const bool shift = ShiftDown();
  const bool control = ControlDown();
  const bool idle = !captured_ && !transforming_ && !buttonDown_ && dragKind_ == kDragNone;
  // Ctrl lifts both the minimum step and the idle condition; with Shift alone, a step under 0.01
  // or a gesture in progress sends the key to the base.
  const bool nudge = shift && (control || (step >= kMinNudge && idle));
  Scene* s = scene();
  if (!arrow || !nudge || !s) return SubTransformTool::OnKeyDown(virtualKey);
  Point3 direction;
  if (virtualKey == Vk::kLeft) direction.x = -1.0f;
  if (virtualKey == Vk::kRight) direction.x = 1.0f;
  // Ctrl turns Up and Down from depth into height; Left and Right stay on x either way.
  if (virtualKey == Vk::kUp) (control ? direction.y : direction.z) = 1.0f;
  if (virtualKey == Vk::kDown) (control ? direction.y : direction.z) = -1.0f;
  std::vector<SubObjectEntry> selection;
  s->GetSelectedSubObjects(selection);
  // With no points selected the key still counts as handled.
  if (selection.empty()) return true;
  records_.clear();
  bool raises = false;
  for (const SubObjectEntry& entry : selection) {
    records_.push_back(std::make_unique<SubObjectUndo>(entry, false));
    raises = raises || (entry.object && entry.object->HasPointHeights());
  }
  // One object with point heights is enough to keep the vertical part. With none, Shift+Ctrl+Up
  // has a zero offset and ends at the length test below.
  if (!raises) direction.y = 0.0f;
  const Point3 offset = direction * step;
  // The test is on the squared length: a step of 0.003 gives 0.000009 and is ignored, while 0.004
  // gives 0.000016 and moves. Missing settings give a step of 0 and end here too.
  if (Dot(offset, offset) < kMinNudgeSquared) {
    records_.clear();
    return false;
  }
  Matrix move = Matrix::Identity;
  move.Translate(offset);
  for (const std::unique_ptr<SubObjectUndo>& record : records_) {
    // Apply fills `after` but also changes the outline, so Restore puts the outline back at once.
    // CommitRecords then starts from the old state, with the new one held in the records.
    record->Apply(move);
    record->Restore(true);
  }
  CommitRecords();
  return true;
}

}  // namespace caldrix
