/*
 * Edits the garden's growth in months through a slider and a text field that mirror each other.
 * Slider moves and finished typing both end in DoDataExchange, which writes the setting at once
 * and, when the value moved, marks the handed-over objects dirty and runs the refresh callback.
 * OnInitDialog opens a change on those objects; OK, Cancel or the destructor closes it, and
 * bracketed_ keeps the closing from happening twice.
 */
#include "plants/growthdlg.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/text/timetext.h"
#include "objects/object.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "ui/slider.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

void SetGrowthSetting(int months) {
  if (Settings* settings = Settings::Global()) settings->PlantGrowth = months;
}

}  // namespace

GrowthDlg::GrowthDlg(std::vector<Object*> grown, std::function<void()> refresh)
    : BaseDialog(kTemplateId), grown_(std::move(grown)), refresh_(std::move(refresh)) {
  if (const Settings* settings = Settings::Global())
    growth = std::clamp(static_cast<int>(settings->PlantGrowth), 0, kMaxMonths);
  // Equal starting values keep the first data exchange from counting as a change; initialGrowth is
  // what Cancel restores.
  initialGrowth = growth;
  lastApplied = growth;
}

GrowthDlg::~GrowthDlg() {
  // A dialog torn down without OK or Cancel still releases what it held.
  if (bracketed_) TouchGrown(true);
}

void GrowthDlg::TouchGrown(bool close) {
  constexpr uint32_t kGrowthDirty = 8;
  for (Object* object : grown_) {
    object->MarkDirty(kGrowthDirty);
    if (close && bracketed_) object->EndChange();
  }
  if (close) bracketed_ = false;
}

bool GrowthDlg::OnInitDialog() {
  if (!bracketed_) {
    for (Object* object : grown_) object->BeginChange();
    bracketed_ = true;
  }
  slider_ = std::make_unique<Slider>();
  slider_->CreateFromPlaceholder(*this, kSliderId, 0.0f, static_cast<float>(kMaxMonths));
  return BaseDialog::OnInitDialog();
}

void GrowthDlg::DoDataExchange(bool save) {
  if (slider_) {
    // Whole months only: a slider at 12.6 gives 13.
    if (save)
      growth = std::clamp(static_cast<int>(std::lround(slider_->value)), 0, kMaxMonths);
    else
      slider_->SetPos(static_cast<float>(growth));
  }
  if (auto* edit = Item<platform::EditBox>(kEditId)) {
    const std::string text =
        FormatAgeRange(static_cast<float>(growth), static_cast<float>(kMaxMonths), true);
    if (edit->Text() != text) edit->SetText(text);
  }
  SetGrowthSetting(growth);
  if (growth != lastApplied) {
    lastApplied = growth;
    // Stays set when the growth returns to its start: 10, 12, 10 still counts as changed.
    changed = true;
    if (!grown_.empty()) {
      TouchGrown(false);
      if (refresh_) refresh_();
    }
  }
}

void GrowthDlg::OnGrowthEdited() {
  auto* edit = Item<platform::EditBox>(kEditId);
  if (!edit || !slider_ || cancelled_) return;
  const float months = ParseAge(edit->Text());
  // Rounding alone would turn 0.7 into 1, so ages under a month are set to 0 first. An age of 300
  // months ends at 240.
  const int whole = months < 1.0f ? 0 : static_cast<int>(std::lround(months));
  slider_->SetPos(static_cast<float>(std::clamp(whole, 0, kMaxMonths)));
  UpdateData(true);
}

void GrowthDlg::OnOK() {
  BaseDialog::OnOK();
  if (growth != initialGrowth || changed) SetGrowthSetting(growth);
  TouchGrown(true);
}

void GrowthDlg::OnCancel() {
  // The edit losing the focus as the dialog closes must not apply its text again.
  cancelled_ = true;
  // The old value is restored before TouchGrown marks the objects for a new update.
  SetGrowthSetting(initialGrowth);
  TouchGrown(true);
  BaseDialog::OnCancel();
}

void GrowthDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kEditId && event.code == platform::EditBox::kKillFocus) {
    OnGrowthEdited();
    return;
  }
  if (event.id == kHelpId && event.code == 0) {
    OnHelp();
    return;
  }
  BaseDialog::OnCommand(event);
}

void GrowthDlg::OnScroll(const platform::ScrollEvent& event) {
  if (slider_ && event.source == slider_.get()) {
    UpdateData(true);
    return;
  }
  BaseDialog::OnScroll(event);
}

bool GrowthDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

bool RunGrowthDlg(std::vector<Object*> grown, std::function<void()> refresh) {
  GrowthDlg dialog(std::move(grown), std::move(refresh));
  // OnCancel leaves changed as it is, so the dialog's answer has to be tested as well.
  return dialog.DoModal() == platform::kIdOk && dialog.changed;
}

}  // namespace caldrix
