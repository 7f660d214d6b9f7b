/*
 * Drives the modal editor of a value range, where sliders, edit boxes and the curve window all act
 * on one working copy. DoDataExchange is the hub: UpdateData(true) takes the ends and the variance
 * from the sliders, UpdateData(false) takes them from the curve. Either way it writes them into
 * `working` and calls Refresh, which rewrites the boxes, enables the controls and reports to the
 * owner. A box edit first moves its slider and then takes the slider path.
 */
#include "panels/rangedlg.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/rangedlgwin.h"
#include "panels/uicontrol.h"
#include "platform/editbox.h"
#include "ui/button.h"
#include "ui/static.h"
#include "ui/toggle.h"
#include "ui/uifont.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr int kLockedIcon = 7;
// The scale labels from the bottom (minimum) to the top (maximum).
constexpr int kScaleLabelIds[] = {9406, 9407, 9408, 9409, 9410};

}  // namespace

RangeDlg::RangeDlg(UIControl* owner, const Range& range, std::string title, int unitKind,
                   int decimals)
    : BaseDialog(kTemplateId, 0),
      working(range),
      initial(range),
      owner_(owner),
      title_(std::move(title)),
      unitKind_(unitKind),
      decimals_(decimals),
      minimum_(range.minimum),
      maximum_(range.maximum) {
  // A range that is flat at opening starts locked, so its end follows its start until the user
  // unlocks it.
  locked = working.IsFlat();
}

RangeDlg::~RangeDlg() {
  // The curve window holds references to this dialog and to `working`, so it goes while both are
  // still whole.
  curve_.reset();
  lock_.reset();
}

std::string RangeDlg::Format(float value) const {
  // A negative count is raised to 0 first; casting -1 straight to unsigned would ask for billions
  // of decimals.
  return FormatUnitValue(unitKind_, value, static_cast<unsigned>(std::max(decimals_, 0)));
}

int RangeDlg::SelectedPoint() const { return curve_ ? curve_->selected : -1; }

bool RangeDlg::OnInitDialog() {
  SetText(title_);
  const platform::Rect curveRect = ItemRect(kCurveId);
  // The curve window gets `working` by reference and edits it in place.
  curve_ = std::make_unique<RangeDlgWin>(*this, working);
  curve_->Create(this, curveRect);
  const float span = maximum_ - minimum_;
  // Labels sit at quarters of the span: limits 0 and 200 give 0, 50, 100, 150 and 200.
  for (int i = 0; i < 5; ++i) {
    if (platform::Wnd* label = ItemWnd(kScaleLabelIds[i]))
      label->SetText(Format(minimum_ + 0.25f * static_cast<float>(i) * span));
  }
  lock_ = std::make_unique<Toggle>(false, true);
  lock_->Create(this, ItemRect(kLockId), kLockId, "Zamknout");
  lock_->iconIndex = kLockedIcon;
  lock_->downIconIndex = -1;
  lock_->down = locked;
  start_.CreateFromPlaceholder(*this, kStartSliderId, minimum_, maximum_);
  end_.CreateFromPlaceholder(*this, kEndSliderId, minimum_, maximum_);
  // Variance is an amount, not a position, so its slider starts at 0: limits -50 and 150 give 0 to
  // 200.
  variance_.CreateFromPlaceholder(*this, kVarianceSliderId, 0.0f, std::fabs(span));
  return BaseDialog::OnInitDialog();
}

void RangeDlg::DoDataExchange(bool save) {
  float start = 0;
  float end = 0;
  float variance = 0;
  if (save) {
    start = start_.value;
    end = end_.value;
    variance = variance_.value;
  } else {
    // The curve's own values: a slider's snapping to whole numbers must not move the ends
    // of a range whose span is small.
    start = working.Evaluate(0.0f, false, true);
    end = working.Evaluate(1.0f, false, true);
    variance = working.variance;
    start_.SetPos(start);
    end_.SetPos(end);
    variance_.SetPos(variance);
  }
  working.SetStartValue(start);
  // While locked, each exchange overwrites the end with the start, whatever the end slider holds.
  working.SetEndValue(locked ? start : end);
  working.variance = variance;
  working.MarkDirty();
  Refresh();
}

void RangeDlg::Refresh() {
  // The selection is read from the curve window, so nothing can be shown before OnInitDialog has
  // made it.
  if (!curve_) return;
  const float start = working.Evaluate(0.0f, false, true);
  const float end = working.Evaluate(1.0f, false, true);
  if (platform::Wnd* endEdit = ItemWnd(kEndEditId)) endEdit->Enable(!locked);
  end_.Enable(!locked);
  if (platform::Wnd* edit = ItemWnd(kStartEditId)) edit->SetText(Format(start));
  if (platform::Wnd* edit = ItemWnd(kEndEditId)) edit->SetText(Format(locked ? start : end));
  if (platform::Wnd* edit = ItemWnd(kVarianceEditId)) edit->SetText(Format(working.variance));
  const int selected = curve_->selected;
  const int count = static_cast<int>(working.curve.points.size());
  // Only inner points may go: of four points, 1 and 2 enable the button, 0 and 3 do not.
  if (platform::Wnd* button = ItemWnd(kDeleteId))
    button->Enable(!locked && selected >= 1 && selected < count - 1);
  if (platform::Wnd* button = ItemWnd(kResetId)) button->Enable(!locked && count > 2);
  working.MarkDirty();
  curve_->Invalidate();
  curve_->Update();
  // The flattening is done on a copy, so `working` keeps its inner points while the lock is on.
  Range report = working;
  if (locked) report.SetValue(start);
  if (owner_) owner_->SetText(report.ToString(), false, true);
}

void RangeDlg::AfterPointsChanged() {
  working.MarkDirty();
  // A removal shifts the later indices, so the old selection could name another point. It is
  // cleared before UpdateData because Refresh reads it for the Delete button.
  curve_->selected = -1;
  curve_->insertion = {-1, -1};
  UpdateData(false);
  curve_->Invalidate();
}

void RangeDlg::DeletePoint() {
  const int selected = SelectedPoint();
  const int count = static_cast<int>(working.curve.points.size());
  if (locked || selected < 1 || selected >= count - 1) return;
  working.curve.points.erase(working.curve.points.begin() + selected);
  AfterPointsChanged();
}

void RangeDlg::ResetPoints() {
  auto& points = working.curve.points;
  if (locked || points.size() < 3) return;
  // The size test above ensures there is something between the ends; of points 0 to 4, 0 and 4
  // remain.
  points.erase(points.begin() + 1, points.end() - 1);
  AfterPointsChanged();
}

void RangeDlg::ToggleLock() {
  // Only the flag changes here. Unlocking again before any data exchange therefore brings the old
  // end and curve back.
  locked = !locked;
  lock_->down = locked;
  lock_->Invalidate();
  Refresh();
}

void RangeDlg::OnOK() {
  // Until now the lock flattened only the reports; here the flat value goes into `working` itself.
  if (locked) working.SetValue(working.Evaluate(0.0f, false, true));
  BaseDialog::OnOK();
}

void RangeDlg::OnCancel() {
  BaseDialog::OnCancel();
  // The live reports changed the design: put back what it was.
  if (owner_) owner_->SetText(initial.ToString(), true, true);
}

void RangeDlg::OnEditKillFocus(int id) {
  platform::Wnd* edit = ItemWnd(id);
  if (!edit) return;
  float v = ParseUnitValue(unitKind_, edit->Text());
  if (id == kVarianceEditId) {
    const float span = std::fabs(maximum_ - minimum_);
    // The variance is held between 0 and the span: with a span of 200, 250 becomes 200 and -5
    // becomes 0.
    if (v >= span) v = span;
    if (v < 0) v = 0;
    edit->SetText(Format(v));
    variance_.SetPos(v);
  } else {
    v = std::clamp(v, minimum_, maximum_);
    edit->SetText(Format(v));
    if (id == kStartEditId) {
      start_.SetPos(v);
      working.SetStartValue(v);
    } else {
      end_.SetPos(v);
      working.SetEndValue(v);
    }
  }
  // This reads all three sliders, so the one that belongs to the edited box must already hold the
  // new value.
  UpdateData(true);
}

void RangeDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus &&
      (event.id == kStartEditId || event.id == kEndEditId || event.id == kVarianceEditId))
    return OnEditKillFocus(event.id);
  if (event.code == 0) {
    switch (event.id) {
      case kLockId:
        return ToggleLock();
      case kDeleteId:
        return DeletePoint();
      case kResetId:
        return ResetPoints();
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

// Whichever slider moved, all three are read again.
void RangeDlg::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

}  // namespace caldrix
