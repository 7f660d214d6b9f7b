/*
 * Moves, scales or turns the selection, with hotHandle_ deciding which. OnTick picks the handle
 * under the pointer, a press builds one record per object through CreateRecord, and UpdateRecord
 * fills each record from the current pointer position. The first record of a step does the shared
 * measuring, and the others reuse stepOffset_, handleFactor_ or handleAngle_, so records must be
 * updated in list order. Arrow-key nudges bypass the drag and commit their own records.
 */
#include "view/tools/movetool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/math/angles.h"
#include "foundation/math/dpoint3.h"
#include "objects/cmd.h"
#include "objects/object.h"
#include "objects/transformobj.h"
#include "persist/settings.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "scene/scene.h"
#include "view/snap/snapenvironment.h"
#include "view/tools/scaletool.h"
#include "view/tools/translatedlg.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

using platform::Vk;

// The smallest handle frame side a scale drag divides by, pixels.
constexpr float kMinHandleFrame = 20.0f;
// A scale drag never shrinks an axis by 99 % or more.
constexpr float kMinScaleChange = -0.99f;
// Typed moves shorter than this (squared) are no move.
constexpr float kMinTypedMoveSquared = 1e-5f;
// Nudge distances below this switch nudging off.
constexpr float kMinNudge = 0.01f;

}  // namespace

MoveTool::MoveTool() : MoveTool(kToolIndex) {}

MoveTool::MoveTool(int toolIndex) : TransformTool(toolIndex), handles_(platform::ScreenDpi()) {}

// Zero is kept as a real setting, not as automatic; OnKeyDown then finds it below kMinNudge and
// does not nudge.
float MoveTool::NudgeDistance(const Settings& settings) {
  if (settings.NudgeDistance >= 0.0f) return settings.NudgeDistance;
  return settings.Metric ? 2.54f : 1.0f;
}

// snapTypes_ is a copy of the setting, refreshed only here. Without settings the former copy
// stays.
void MoveTool::ResetSnapping() {
  snap_.Reset();
  axisLock_ = kSnapLockNone;
  if (const Settings* settings = ViewSettings()) snapTypes_ = settings->SnapTypes;
}

// Both handles stay off until OnSceneChanged has looked at the selection.
bool MoveTool::Activate() {
  scaleHandleAllowed_ = false;
  rotateHandleAllowed_ = false;
  ResetSnapping();
  return TransformTool::Activate();
}

void MoveTool::Deactivate() {
  ResetSnapping();
  EndCapture();
}

std::string MoveTool::GetHelpText() {
  int id = kCommandId;
  if (Scene* s = scene()) id = s->GetToolHelpId(toolIndex_, kCommandId);
  // The plain text replaces only the default id; a help id chosen by the scene is kept even when
  // height is not allowed.
  if (id == kCommandId && !heightAllowed_) id = kPlainHelpText;
  return HelpLineOf(id);
}

// One selected object that permits a handle or a height move is enough to offer it for the whole
// selection. With nothing selected all three stay off.
void MoveTool::OnSceneChanged() {
  heightAllowed_ = false;
  scaleHandleAllowed_ = false;
  rotateHandleAllowed_ = false;
  if (Scene* s = scene()) {
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, false);
    for (Object* object : selected) {
      heightAllowed_ = heightAllowed_ || object->HasElevation();
      scaleHandleAllowed_ = scaleHandleAllowed_ || object->AllowsHandle(ToolHandles::kScale);
      rotateHandleAllowed_ = rotateHandleAllowed_ || object->AllowsHandle(ToolHandles::kRotate);
    }
  }
  ResetSnapping();
}

// Hot handle, hover suppression and axis constraint are settled before the base tick runs, so it
// works with this tick's values.
void MoveTool::OnTick() {
  const bool navigating = dragKind_ != kDragNone;
  if (SelectionRectEmpty() || captured_ || selectDragArmed_ || transforming_ || navigating) {
    // A handle drag keeps its handle until the release, so it cannot change kind halfway. Only a
    // select drag or a navigation drag drops it.
    if ((captured_ && selectDragArmed_) || navigating) hotHandle_ = ToolHandles::kNone;
  } else if (scaleHandleAllowed_ && rotateHandleAllowed_) {
    hotHandle_ =
        handles_.HitTest({ToolHandles::kScale, ToolHandles::kRotate}, selectionRect_, point_);
  } else if (scaleHandleAllowed_) {
    hotHandle_ = handles_.HitTest({ToolHandles::kScale}, selectionRect_, point_);
  } else if (rotateHandleAllowed_) {
    hotHandle_ = handles_.HitTest({ToolHandles::kRotate}, selectionRect_, point_);
  } else {
    hotHandle_ = ToolHandles::kNone;
  }
  hoverSuppressed_ = hotHandle_ != ToolHandles::kNone;
  // Shift pins an axis only in a plain move under way; in a scale drag it frees the two axes from
  // each other instead.
  axisConstraint_ = captured_ && transforming_ && hotHandle_ == ToolHandles::kNone && ShiftDown();
  TransformTool::OnTick();
  View* v = view();
  // A dragged object follows the view that scrolls under the pointer at its edges.
  if (v && captured_ && hotHandle_ == ToolHandles::kNone && !selectDragArmed_ &&
      dragKind_ == kDragNone && v->ScrollToward(point_, 1.0f)) {
    // The pointer has not moved, but the ground under it has, so the same position is run through
    // the move again.
    OnMouseMove(point_);
  }
}

bool MoveTool::SetHandleCursor() {
  if (hotHandle_ == ToolHandles::kNone || SelectionRectEmpty()) return false;
  SetCursorEntry(hotHandle_ == ToolHandles::kScale ? kCursorScaleHandle : kCursorRotateHandle);
  return true;
}

void MoveTool::SetSelectedCursor() {
  if (!SetHandleCursor()) SetCursorEntry(kCursorMove);
}
void MoveTool::SetUnselectedCursor() {
  if (!SetHandleCursor()) SetCursorEntry(kCursorArrow);
}
void MoveTool::SetLockedCursor() {
  if (!SetHandleCursor()) SetCursorEntry(kCursorLocked);
}
void MoveTool::SetNoObjectCursor() {
  if (!SetHandleCursor()) SetCursorEntry(kCursorArrow);
}

// Clearing both flags makes the first step of the new drag set up its own plane and start angle
// instead of continuing the last drag's.
void MoveTool::OnTransformBegin() {
  planeBegun_ = false;
  angleDrag_.begun = false;
}

void MoveTool::OnTransformEnd() { stepOffset_ = {}; }

Point3 MoveTool::GetObjectPivot(Object& object) {
  if (hotHandle_ == ToolHandles::kScale) return object.GetScalePivot();
  if (hotHandle_ == ToolHandles::kRotate) return object.GetRotatePivot();
  return TransformTool::GetObjectPivot(object);
}

// The record type follows hotHandle_, and UpdateRecord casts by the same value. The two must stay
// in step: a handle that changed between them would make the cast wrong.
std::unique_ptr<TransformObj> MoveTool::CreateRecord(Object& object) {
  if (hotHandle_ == ToolHandles::kScale) return std::unique_ptr<TransformObj>(object.NewScaleObj());
  if (hotHandle_ == ToolHandles::kRotate)
    return std::unique_ptr<TransformObj>(object.NewRotateObj());
  return std::unique_ptr<TransformObj>(object.NewTranslateObj());
}

bool MoveTool::OnLButtonDown(WindowPoint point) {
  if (captured_) return true;
  if (hotHandle_ != ToolHandles::kScale && hotHandle_ != ToolHandles::kRotate) {
    return TransformTool::OnLButtonDown(point);
  }
  point_ = point;
  // hotHandle_ is already set here, so the records and pivots are made for scaling or turning. The
  // frame is then copied, so that the drag is measured against its size at the press and not
  // against the frame that changes with the objects.
  PrepareRecords();
  std::copy(selectionRect_, selectionRect_ + 4, handleFrame_);
  handleAngle_ = 0.0f;
  handleFactor_ = 1.0f;
  if (!Tool::OnLButtonDown(point) && !captured_) {
    BeginCapture();
    moved_ = false;
  }
  return true;
}

void MoveTool::UpdateRecord(TransformObj& record) {
  const bool first = &record == records_.front().get();
  if (hotHandle_ == ToolHandles::kScale) {
    if (first) {
      View* v = view();
      if (v && v->viewport()) {
        // When the cursor wraps, the origin shifts by the same jump, so the drag distance runs on
        // unbroken. Doing this for the first record only keeps it to once per step.
        const WindowPoint jump = v->viewport()->WrapCursor(point_);
        dragOrigin_.x += jump.x;
        dragOrigin_.y += jump.y;
      }
    }
    const float width = std::max(handleFrame_[2] - handleFrame_[0], kMinHandleFrame);
    const float height = std::max(handleFrame_[3] - handleFrame_[1], kMinHandleFrame);
    // Dragging by half the frame size counts as a change of 1, a doubling. With a frame 200 pixels
    // wide, 50 pixels to the right give 50 / 200 * 2 = 0.5, or half as large again. Screen y grows
    // downwards, so the vertical difference is reversed to make an upward drag enlarge.
    float h = static_cast<float>(point_.x - dragOrigin_.x) / width * 2.0f;
    float v = static_cast<float>(dragOrigin_.y - point_.y) / height * 2.0f;
    h = std::max(h, kMinScaleChange);
    v = std::max(v, kMinScaleChange);
    // Without Shift both axes take the mean, which keeps the proportions on the ground: 0.5 and
    // 0.1 become 0.3 each.
    if (!ShiftDown()) h = v = (h + v) / 2.0f;
    // The values are changes, with 0 for no change, and the height takes the larger of the two.
    // The feedback factor below is a full multiplier, hence the added 1.
    static_cast<ScaleObj&>(record).deltaScale = {h, std::max(h, v), v};
    handleFactor_ = std::min(h, v) + 1.0f;
    return;
  }
  if (hotHandle_ == ToolHandles::kRotate) {
    if (first)
      handleAngle_ = RotateTool::ComputeDragAngle(angleDrag_, dragOrigin_, point_, centre_);
    static_cast<RotateObj&>(record).deltaAngle = handleAngle_;
    return;
  }
  UpdateMove(static_cast<TranslateObj&>(record));
}

// Finds the ground offset since the press, then snaps it, then applies the axis constraint.
// Without a view the offset is zero and the objects stay at their start.
void MoveTool::ComputeStep() {
  stepOffset_ = {};
  View* v = view();
  const Settings* settings = ViewSettings();
  if (!v) return;
  // The last argument is true only for the first step after OnTransformBegin, when the drag plane
  // has to be set up.
  v->DragOnPlane(stepOffset_, point_, anchor_, planeStart_, planeCurrent_, plane_, !planeBegun_);
  planeBegun_ = true;
  if (settings && settings->SnapEnabled) {
    Object* single = records_.size() == 1 ? records_.front()->object : nullptr;
    if (single && !single->HasEditableOutline()) {
      // A single object without an editable outline snaps by its own pivot, and the correction is
      // added to the offset. A reference at x = 103 that snaps to 100 changes the offset by -3.
      const Point3 reference = records_.front()->pivot + stepOffset_;
      const Point3 snapped = single->SnapPoint(reference, &snap_);
      stepOffset_ = stepOffset_ + (snapped - reference);
    } else if (snapTypes_ & kSnapGrid) {
      // The grid point nearest the press moves by whole steps, so the selection keeps its
      // own offset from the grid.
      DPoint3 g;
      if (RoundToGrid(ToDPoint3(planeStart_), settings->GridSize,
                      settings->GridAngle * kPiF / 180.0f, GetSnapEnvironment().GridOriginDepth(),
                      g)) {
        // On an unrotated grid of 12 with g at 24, an offset of 17 gives t = 41, which snaps to
        // 36, and 36 - 24 leaves an offset of 12. If no grid point is found, the unsnapped offset
        // stands.
        const DPoint3 t = g + ToDPoint3(stepOffset_);
        const DPoint3 s = snap_.SnapPoint(t, t, kSnapLockNone, kSnapGrid, true);
        stepOffset_ = ToPoint3(s - g);
      }
    }
  }
  // The smaller component is dropped after snapping, so the constraint holds even where a snap
  // pulled sideways. An offset of x = 5, z = -8 keeps only z; equal sizes keep x.
  if (axisConstraint_) {
    if (std::fabs(stepOffset_.x) < std::fabs(stepOffset_.z)) {
      stepOffset_.x = 0.0f;
    } else {
      stepOffset_.z = 0.0f;
    }
  }
  stepOffset_.y = 0.0f;
}

// The limit applies to where the pivot ends up, not to the offset. A pivot at x = 44990 with an
// offset of 20 stops at 45000, so its delta is 10.
void MoveTool::UpdateMove(TranslateObj& record) {
  if (&record == records_.front().get()) ComputeStep();
  const Point3 reference = record.pivot;
  const float x = std::clamp(reference.x + stepOffset_.x, kMinReach, kMaxReach);
  const float z = std::clamp(reference.z + stepOffset_.z, kMinReach, kMaxReach);
  record.delta = {x - reference.x, 0.0f, z - reference.z};
  record.flag = false;
}

bool MoveTool::OnLButtonUp(WindowPoint point) {
  point_ = point;
  // A press that ends within one pixel of its start on both axes, with no transform begun, is
  // passed to the base as a select drag that has not moved.
  if (!transforming_ && moved_ && !selectDragArmed_ && std::abs(point.x - dragOrigin_.x) < 2 &&
      std::abs(point.y - dragOrigin_.y) < 2) {
    selectDragArmed_ = true;
    moved_ = false;
  }
  hotHandle_ = ToolHandles::kNone;
  return TransformTool::OnLButtonUp(point);
}

void MoveTool::Cancel() {
  hotHandle_ = ToolHandles::kNone;
  stepOffset_ = {};
  ResetSnapping();
  TransformTool::Cancel();
}

bool MoveTool::OnKeyDown(int virtualKey) {
  const bool arrow = virtualKey == Vk::kLeft || virtualKey == Vk::kRight || virtualKey == Vk::kUp ||
                     virtualKey == Vk::kDown;
  const Settings* settings = ViewSettings();
  Scene* s = scene();
  const float distance = settings ? NudgeDistance(*settings) : 0.0f;
  // Nudging is refused during any drag or over a hot handle. That also guarantees that
  // CreateRecord returns move records, which the cast below relies on.
  if (arrow && s && distance >= kMinNudge && ShiftDown() && !captured_ && !transforming_ &&
      hotHandle_ == ToolHandles::kNone && !selectDragArmed_ && dragKind_ == kDragNone) {
    Point3 offset;
    if (virtualKey == Vk::kLeft) offset.x = -distance;
    if (virtualKey == Vk::kRight) offset.x = distance;
    if (virtualKey == Vk::kUp) offset.z = distance;
    if (virtualKey == Vk::kDown) offset.z = -distance;
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, false);
    // Records left from an earlier press must go first, or they would be committed along with the
    // nudge.
    DestroyRecords();
    for (Object* object : selected) {
      std::unique_ptr<TransformObj> record = CreateRecord(*object);
      auto& move = static_cast<TranslateObj&>(*record);
      move.delta = offset;
      move.flag = false;
      move.snap = false;
      records_.push_back(std::move(record));
    }
    // Nothing selected: nothing to record.
    if (!records_.empty()) CommitRecords(GetCommandId(), Cmd::kMergeNudge);
    return true;
  }
  return TransformTool::OnKeyDown(virtualKey);
}

bool MoveTool::EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int /*flags*/) {
  // With a hot handle the records are not move records, so the cast below would not hold.
  if (hotHandle_ != ToolHandles::kNone) return false;
  TranslateDlg dialog(heightAllowed_, false, TranslateDlg::kNoRadius, TranslateDlg::kNoMinimum);
  if (dialog.DoModal() != TranslateDlg::kOk) return false;
  Point3 offset;
  const bool height = dialog.mode == TranslateDlg::kModeHeight;
  if (height) {
    offset.y = dialog.GetHeight();
  } else {
    const Point2 position = dialog.GetPosition();
    // The dialog's position is two-dimensional; its y becomes z on the ground.
    offset = {position.x, 0.0f, position.y};
  }
  // The limit is on the squared length, so moves shorter than about 0.003 are dropped.
  if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < kMinTypedMoveSquared)
    return false;
  for (const std::unique_ptr<TransformObj>& record : records) {
    auto& move = static_cast<TranslateObj&>(*record);
    move.delta = offset;
    // The flag marks an offset in height; drags and nudges set it to false.
    move.flag = height;
    move.snap = false;
  }
  return true;
}

void MoveTool::Render() {
  TransformTool::Render();
  if (!SelectionRectEmpty()) {
    for (int kind : {ToolHandles::kScale, ToolHandles::kRotate}) {
      const bool offered = kind == ToolHandles::kScale ? scaleHandleAllowed_ : rotateHandleAllowed_;
      // While a transform runs, only the handle in use is drawn, and it stays on the frame saved
      // at the press. A plain move therefore hides both.
      if (!offered || (transforming_ && hotHandle_ != kind)) continue;
      handles_.Draw(kind, transforming_ ? handleFrame_ : selectionRect_, false);
    }
  }
  if (transforming_ && hotHandle_ == ToolHandles::kScale)
    ScaleTool::DrawScaleFeedback(centre_, handleFactor_);
  if (transforming_ && hotHandle_ == ToolHandles::kRotate)
    RotateTool::DrawAngleFeedback(centre_, handleAngle_);
  snap_.Render(point_.x, point_.y);
}

}  // namespace caldrix
