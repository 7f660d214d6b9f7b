/*
 * Moves selected points through records that keep each point's state at the press. The press fills
 * records_, each move beyond the dead zone applies ComputeTransform to them, and the release
 * commits them as one command or Cancel restores them. transforming_ marks the span between
 * BeginChange and EndChange, so release and Cancel close a change only after a first step opened
 * it. Enter takes a shorter path: it builds records from the selection, lets the derived tool fill
 * them and commits them the same way.
 */
#include "view/tools/subtransformtool.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/curves/subobjectid.h"
#include "foundation/math/box3.h"
#include "foundation/math/pickrecord.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "ui/uihost.h"
#include "view/tools/transformsubobjcmd.h"

namespace caldrix {

namespace {

using platform::Vk;

// The point move tool's slot: there a grabbed handle moves alone.
constexpr int kSubMoveToolIndex = 8;

}  // namespace

SubTransformTool::SubTransformTool(int toolIndex) : SubSelectTool(toolIndex) {}

SubTransformTool::~SubTransformTool() = default;

void SubTransformTool::UpdateTransformEnabled() {
  // Starts from true, so an empty selection leaves transforms enabled, while one refusing object
  // disables them for all.
  transformEnabled_ = true;
  Scene* s = scene();
  if (!s) return;
  std::vector<Object*> selected;
  s->GetSelectedObjects(selected, true);
  for (Object* object : selected) {
    if (!CanTransformSubObjects(*object)) {
      transformEnabled_ = false;
      return;
    }
  }
}

bool SubTransformTool::Activate() {
  UpdateTransformEnabled();
  return SubSelectTool::Activate();
}

void SubTransformTool::OnSceneChanged() { UpdateTransformEnabled(); }

bool SubTransformTool::OnLButtonDown(WindowPoint point) {
  if (captured_) return true;
  point_ = point;
  if (!Tool::OnLButtonDown(point) && !captured_) {
    BeginCapture();
    buttonDown_ = true;
    dragging_ = false;
    bandHits_.clear();
  }
  Scene* s = scene();
  if (!s || !s->SubObjectMode()) return true;
  // A press released without a drag leaves its records behind, so they are dropped here.
  records_.clear();
  const bool shift = ShiftDown();
  std::vector<SubObjectHit> hits;
  int selected = 0;
  int unselected = 0;
  bool segment = false;
  // With Shift the pick is skipped and both counts stay 0. No record is made, and a drag remains a
  // rubber band.
  if (!shift) PickSubObjects(point, hits, &selected, &unselected, &segment, !InsertMode());
  // A segment keeps the selection only if both its ends are selected; for points one selected hit
  // is enough. One selected and one unselected hit thus reselect on a segment but not on points.
  const bool reselect =
      transformEnabled_ && !shift && unselected > 0 && (segment ? selected < 2 : selected == 0);
  if (reselect) {
    // The press takes what lies under it alone and drags it at once.
    std::vector<SubObjectEntry> before;
    s->GetSelectedSubObjects(before);
    s->ClearSubSelection(nullptr);
    const size_t count = std::min<size_t>(segment ? 2 : 1, hits.size());
    for (size_t i = 0; i < count; ++i) hits[i].object->SelectSubObject(hits[i].id, true);
    // This may count a point twice, as 1 + 2 = 3 for a half-selected segment, but only the test
    // against 0 below reads it.
    selected += static_cast<int>(count);
    s->RecordSubSelectionChange(before);
    // The selection change is already recorded, so the release must not run the click selection
    // again.
    buttonDown_ = false;
  }
  if (selected == 0 || !transformEnabled_) return true;

  float best = PickRecord::kNoValue;
  std::vector<SubObjectEntry> handles;
  for (const SubObjectHit& hit : hits) {
    if (!hit.object->IsSubObjectSelected(hit.id) || !(hit.distance < best)) continue;
    best = hit.distance;
    anchorPos_ = hit.point;
    if (SubObjectId::IsHandle(hit.id)) handles.push_back({hit.object, hit.id});
  }
  const bool handlesOnly = !handles.empty() && toolIndex_ != kSubMoveToolIndex;
  std::vector<SubObjectEntry> entries;
  if (toolIndex_ == kSubMoveToolIndex && !handles.empty()) {
    entries = handles;
  } else {
    s->GetSelectedSubObjects(entries);
  }
  Box3 box;
  for (const SubObjectEntry& entry : entries) {
    records_.push_back(std::make_unique<SubObjectUndo>(entry, handlesOnly));
    box.AddPoint(records_.back()->Position());
  }
  // The pivot is the middle of the box, not the mean: x values 0, 1 and 4 give 2. With no records
  // it keeps its old value.
  if (records_.size() == 1) {
    pivot_ = records_.front()->Position();
  } else if (!box.IsEmpty()) {
    pivot_ = (box.Min() + box.Max()) * 0.5f;
  }
  return true;
}

bool SubTransformTool::OnMouseMove(WindowPoint point) {
  SubSelectTool::OnMouseMove(point);
  if (!dragging_ || records_.empty()) return true;
  SetCursorOverSelected();
  // From now on the drag moves points; no band follows.
  buttonDown_ = false;
  bandHits_.clear();
  if (!transforming_) OnTransformBegin();
  ++dragStep_;
  std::vector<Object*> begun;
  for (const std::unique_ptr<SubObjectUndo>& record : records_) {
    Object* object = record->entry.object;
    if (!object) continue;
    if (!transforming_ && std::find(begun.begin(), begun.end(), object) == begun.end()) {
      begun.push_back(object);
      // The first step starts from the press, so it moves nothing.
      point_ = dragOrigin_;
      object->BeginChange();
    }
    record->Apply(ComputeTransform(*object));
  }
  // Set after the loop, because BeginChange depends on it being false: set after the first record,
  // it would leave a second object without its BeginChange.
  transforming_ = true;
  OnTransformUpdated();
  return true;
}

void SubTransformTool::CommitRecords() {
  auto command = std::make_unique<TransformSubObjCmd>(GetCommandId(), std::move(records_));
  // A moved-from list has no guaranteed content; clearing makes it surely empty.
  records_.clear();
  if (UiHost* host = GetUiHost()) {
    host->ExecuteCommand(std::move(command));
  } else {
    command->Do();
  }
}

bool SubTransformTool::OnLButtonUp(WindowPoint point) {
  if (captured_ && !records_.empty() && transforming_) {
    // The objects are gathered first, since CommitRecords empties records_ and EndChange must
    // follow the commit.
    const std::vector<Object*> objects = ObjectsOf(records_);
    OnTransformEnd();
    CommitRecords();
    for (Object* object : objects) object->EndChange();
    transforming_ = false;
  }
  return SubSelectTool::OnLButtonUp(point);
}

void SubTransformTool::Cancel() {
  if (captured_ && !records_.empty() && transforming_) {
    // The points go back before EndChange, so each object closes its change in the state it had at
    // the press.
    for (const std::unique_ptr<SubObjectUndo>& record : records_) record->Restore(true);
    for (Object* object : ObjectsOf(records_)) object->EndChange();
    transforming_ = false;
    OnTransformEnd();
  }
  records_.clear();
  SubSelectTool::Cancel();
}

// With the centre at x 10 and a core that doubles, a point at 12 goes to 2, then 4, then 14. A
// centre at the origin needs no shifts.
void SubTransformTool::PrepareAboutCentre(SubObjectUndoList& records, const Matrix& core) {
  const Point3 centre = CentreOf(records);
  const bool shifted = centre.x != 0.0f || centre.y != 0.0f || centre.z != 0.0f;
  Matrix move = Matrix::Identity;
  if (shifted) move.Translate(-centre);
  move.Multiply(core);
  if (shifted) move.Translate(centre);
  for (const std::unique_ptr<SubObjectUndo>& record : records) {
    record->Apply(move);
    record->Restore(true);
  }
}

bool SubTransformTool::OnKeyDown(int virtualKey) {
  if (Tool::OnKeyDown(virtualKey)) return true;
  if (toolIndex_ == kSubMoveToolIndex || virtualKey != Vk::kReturn) return false;
  // During a drag Enter is swallowed, because records_ then belongs to the drag and must not be
  // rebuilt.
  if (captured_ || transforming_) return true;
  Scene* s = scene();
  if (!s) return true;
  std::vector<SubObjectEntry> selection;
  s->GetSelectedSubObjects(selection);
  if (selection.empty()) return true;
  records_.clear();
  for (const SubObjectEntry& entry : selection)
    records_.push_back(std::make_unique<SubObjectUndo>(entry, false));
  if (EditRecordsNumerically(records_)) CommitRecords();
  return true;
}

}  // namespace caldrix
