/*
 * Runs the rounding and bevelling gestures on top of sub-object selection. A press picks corners
 * and records their outlines, moves apply a live size to those records, and the release hands them
 * to one FilletCmd; Enter takes the same records but gets the size from a dialog. While
 * filletDrag_ is set, each recorded object has an open BeginChange, which the release or Cancel
 * closes with EndChange. Handles exist only in rounding mode and are rebuilt on each tick and
 * render.
 */
#include "view/tools/fillettool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "objects/object.h"
#include "panels/chamferdlg.h"
#include "persist/settings.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "scene/scene.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "view/snap/snapenvironment.h"
#include "view/snap/snappasscanvas.h"
#include "view/tools/filletdlg.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace caldrix {

namespace {

using platform::Vk;

}  // namespace

FilletTool::FilletTool(int toolIndex)
    : SubSelectTool(toolIndex), bevel_(toolIndex == kBevelIndex) {}

FilletTool::~FilletTool() = default;

int FilletTool::GetCommandId() { return bevel_ ? FilletCmd::kBevelText : FilletCmd::kRoundText; }

int FilletTool::GetHelpTopic() { return bevel_ ? kBevelHelpTopic : kRoundHelpTopic; }

float FilletTool::DragSizeOf(int dx) {
  // Halves round away from zero: 3 pixels give 1.5 and so 2 inches, -3 pixels give -2, and a
  // single pixel already gives 1.
  return static_cast<float>(std::lround(static_cast<double>(dx) / kPixelsPerInch));
}

bool FilletTool::Activate() {
  radiusShown_ = false;
  Scene* s = scene();
  supported_ = true;
  if (s) {
    // Whole corners are rounded: only control points may be picked.
    s->SetShowTangentHandles(false);
    if (s->SubObjectMode() && s->InsertPointsMode()) s->SetInsertPointsMode(false);
    std::vector<Object*> selected;
    s->GetSelectedObjects(selected, false);
    for (Object* object : selected) {
      // One selected object that cannot take the operation turns the gestures off for the whole
      // selection. A press then still captures the mouse but picks nothing, and Enter opens no
      // dialog.
      if (bevel_ ? !object->CanBevelCorners() : !object->HasEditableOutline()) {
        supported_ = false;
        break;
      }
    }
  }
  RefreshHandles();
  bandHits_.clear();
  return SubSelectTool::Activate();
}

void FilletTool::Deactivate() {
  if (Scene* s = scene()) s->SetShowTangentHandles(true);
  EndCapture();
}

void FilletTool::RefreshHandles() {
  // Clearing comes first so that each early return leaves an empty list. In bevel mode this is
  // what keeps handles from being drawn or hit.
  handles_.Clear();
  Scene* s = scene();
  View* v = view();
  if (bevel_ || !supported_ || !s || !v) return;
  handles_.Refresh(*s, v->ViewKind());
}

void FilletTool::DestroyRecords() { records_.clear(); }

// Adds to records_ without clearing it, so callers empty it first. It has to run before any Apply
// of the gesture, because the outlines and transforms are saved as they are now.
void FilletTool::PrepareRecords() {
  Scene* s = scene();
  if (!s) return;
  std::vector<SubObjectEntry> selected;
  s->GetSelectedSubObjects(selected);
  for (const SubObjectEntry& entry : selected) {
    if (!entry.object) continue;
    // Several selected corners of one object arrive as several entries. The object gets a single
    // record, whose outline copy covers all of them.
    const bool listed = std::any_of(records_.begin(), records_.end(), [&](const FilletRecord& r) {
      return r.object == entry.object;
    });
    if (listed) continue;
    FilletRecord record = MakeFilletRecord(*entry.object);
    if (record.object) records_.push_back(std::move(record));
  }
  attached_.clear();
  CollectAttachedTransforms(records_, attached_);
}

void FilletTool::OnTick() {
  SubSelectTool::OnTick();
  RefreshHandles();
}

void FilletTool::Render() {
  SubSelectTool::Render();
  RefreshHandles();
  SnapPassCanvas canvas;
  RenderOn(canvas);
}

void FilletTool::RenderOn(SnapCanvas& canvas) {
  View* v = view();
  const Settings* settings = v ? v->host().GetSettings() : nullptr;
  handles_.Draw(canvas, settings, UiScaleFactor());
  float radius = 0.0f;
  // Outside a drag, or when the selected roundings differ in radius, show is false and the tool's
  // help text comes back.
  const bool show = filletDrag_ && handles_.CommonRadius(radius);
  ShowRadius(show, radius);
}

void FilletTool::ShowRadius(bool show, float radius) {
  View* v = view();
  if (!v) return;
  if (show) {
    v->host().SetHelpBarText(GetResString(kRadiusText) + " = " +
                             FormatUnitValue(kUnitLength, radius, 1));
    radiusShown_ = true;
  } else if (radiusShown_) {
    // radiusShown_ limits this to the first call after the radius was shown; otherwise every
    // render would set the help text again.
    v->host().ShowToolHelp();
    radiusShown_ = false;
  }
}

void FilletTool::SetCursorOverSelected() { SetCursorEntry(bevel_ ? kCursorBevel : kCursorRound); }

void FilletTool::SetCursorOverUnselected() { SetCursorEntry(bevel_ ? kCursorBevel : kCursorRound); }

bool FilletTool::OnMouseMove(WindowPoint point) {
  const bool handled = SubSelectTool::OnMouseMove(point);
  // Records exist only if the press grabbed a selected point. Without them the move stays with the
  // selection tool's own handling.
  if (dragging_ && !records_.empty()) {
    SetCursorOverSelected();
    // A drag of the corners is no rubber band.
    buttonDown_ = false;
    View* v = view();
    if (!filletDrag_) {
      // The first step measures from the press: it rounds nothing yet.
      point_ = dragOrigin_;
      // Opened once per drag, before the first Apply changes an outline.
      for (const FilletRecord& record : records_) record.object->BeginChange();
    }
    if (v && v->viewport()) {
      const WindowPoint jump = v->viewport()->WrapCursor(point_);
      // The origin takes the same jump as the cursor, so that a wrap at the edge does not count as
      // drag distance.
      dragOrigin_.x += jump.x;
      dragOrigin_.y += jump.y;
    }
    dragSize_ = DragSizeOf(point_.x - dragOrigin_.x);
    FilletCmd::Apply(records_, {}, dragSize_, true, bevel_);
    filletDrag_ = true;
    return true;
  }
  // Runs after the base handler so that the handle's cursor replaces the one chosen there.
  if (!captured_ && !ShiftDown() && !bevel_) {
    ScreenView screen;
    if (GetSnapEnvironment().GetScreenView(screen) &&
        handles_.HitTest(point, screen, UiScaleFactor())) {
      SetCursorOverSelected();
    }
  }
  return handled;
}

bool FilletTool::OnLButtonDown(WindowPoint point) {
  if (captured_) return true;
  // Calls Tool directly and not SubSelectTool, since the picking and selecting for this press are
  // done below.
  if (Tool::OnLButtonDown(point)) return true;
  point_ = point;
  BeginCapture();
  buttonDown_ = true;
  dragging_ = false;
  bandHits_.clear();
  DestroyRecords();
  Scene* s = scene();
  if (!supported_ || !s) return true;

  const bool shift = ShiftDown();
  const bool selectOnly = shift || (!s->InsertPointsMode() && !ControlDown());
  std::vector<SubObjectHit> hits;
  int selected = 0;
  int unselected = 0;
  bool segmentHit = false;
  ScreenView screen;
  const FilletHandle* handle = !bevel_ && GetSnapEnvironment().GetScreenView(screen)
                                   ? handles_.HitTest(point, screen, UiScaleFactor())
                                   : nullptr;
  if (handle) {
    for (int32_t id : handle->ids) {
      // Each point of the handle gets distance 0 and the arc's centre as its hit point, so the
      // handle acts as one target.
      hits.push_back({handle->object, id, 0.0f, handle->centre});
      if (handle->object->IsSubObjectSelected(id)) {
        ++selected;
      } else {
        ++unselected;
      }
    }
  } else if (!shift) {
    PickSubObjects(point, hits, &selected, &unselected, &segmentHit, selectOnly);
  }

  // Pressing on something already selected keeps the selection, so that several corners can be
  // dragged together. For a point hit one selected point is enough; a segment hit needs more than
  // one, so a segment with 1 selected and 1 unselected end is selected anew.
  if (unselected > 0 && !(segmentHit && selected > 1) && !(!segmentHit && selected > 0)) {
    std::vector<SubObjectEntry> before;
    // The snapshot has to be taken before the selection is cleared, as it is what the change is
    // recorded against.
    s->GetSelectedSubObjects(before);
    if (!shift) s->ClearSubSelection(nullptr);
    for (const SubObjectHit& hit : hits) hit.object->SelectSubObject(hit.id, true);
    s->RecordSubSelectionChange(before);
    buttonDown_ = false;
  }

  float nearest = std::numeric_limits<float>::max();
  bool grabbed = false;
  for (const SubObjectHit& hit : hits) {
    // Selection is asked again here because the block above may have just changed it. On equal
    // distances the earlier hit stays.
    if (!hit.object->IsSubObjectSelected(hit.id) || hit.distance >= nearest) continue;
    nearest = hit.distance;
    grabPoint_ = hit.point;
    grabbed = true;
  }
  if (grabbed) PrepareRecords();
  return true;
}

bool FilletTool::OnLButtonUp(WindowPoint point) {
  if (captured_ && !records_.empty() && filletDrag_) {
    // The changes are closed before the command runs, and the command then takes over the records
    // with their start outlines.
    for (const FilletRecord& record : records_) record.object->EndChange();
    filletDrag_ = false;
    ExecuteCommand(std::make_unique<FilletCmd>(std::move(records_), std::move(attached_), dragSize_,
                                               true, bevel_));
    records_.clear();
    attached_.clear();
  }
  return SubSelectTool::OnLButtonUp(point);
}

bool FilletTool::OnKeyDown(int virtualKey) {
  if (SubSelectTool::OnKeyDown(virtualKey)) return true;
  if (virtualKey != Vk::kReturn) return false;
  EnterSize();
  return true;
}

void FilletTool::EnterSize() {
  Scene* s = scene();
  if (captured_ || filletDrag_ || !supported_ || !s) return;
  // A press that grabbed a corner but was released without a drag leaves its records behind. They
  // hold older outlines and must not enter this command.
  DestroyRecords();
  std::vector<SubObjectEntry> selected;
  s->GetSelectedSubObjects(selected);
  if (selected.empty()) return;
  float size = 0.0f;
  if (bevel_) {
    if (!ChamferDlg::Ask(size)) return;
  } else {
    FilletDlg dialog;
    if (dialog.DoModal() != platform::kIdOk) return;
    size = dialog.GetRadius();
  }
  // Records are made only after the dialog is confirmed, so cancelling it leaves nothing to undo.
  // The false passed below marks the size as typed, not dragged.
  PrepareRecords();
  ExecuteCommand(
      std::make_unique<FilletCmd>(std::move(records_), std::move(attached_), size, false, bevel_));
  records_.clear();
  attached_.clear();
}

void FilletTool::Cancel() {
  if (captured_) {
    // Back to the outlines and placements of the press.
    FilletCmd::Apply(records_, attached_, 0.0f, true, bevel_);
    // BeginChange is called only at the first drag step, so a press cancelled before that has
    // nothing to close.
    if (filletDrag_) {
      for (const FilletRecord& record : records_) record.object->EndChange();
      filletDrag_ = false;
    }
  }
  DestroyRecords();
  attached_.clear();
  RefreshHandles();
  SubSelectTool::Cancel();
}

}  // namespace caldrix
