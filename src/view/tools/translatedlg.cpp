/*
 * Runs a dialog that takes a typed offset, height change or arc radius in one of three modes. The
 * field texts are the stored values; the getters parse them on demand. The mode and the radio
 * button index are kept in step by a pair of mapping functions, because the index counts offered
 * buttons while the mode number is fixed. Radio clicks, arrow keys and OK all go through the data
 * exchange, which derives the mode from the index and then shows that mode's controls.
 */
#include "view/tools/translatedlg.h"

#include <algorithm>

#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "ui/radiobutton.h"

namespace caldrix {

namespace {

constexpr unsigned kLengthDecimals = 3;
constexpr int kTranslateModes = 3;
// The controls of each mode, shown only in it.
constexpr int kPositionControls[] = {4429, 4430, 4431, TranslateDlg::kXId, TranslateDlg::kYId};
constexpr int kHeightControls[] = {4427, 4428, TranslateDlg::kHeightId};
constexpr int kRadiusControls[] = {4433, 4434, TranslateDlg::kRadiusId, 4437,
                                   TranslateDlg::kMinimumId};

std::string FormatLength(float inches) {
  return FormatUnitValue(kUnitLength, inches, kLengthDecimals);
}

}  // namespace

int TranslateDlg::lastMode = TranslateDlg::kModePosition;

TranslateDlg::TranslateDlg(bool heightOffered, bool arcOffered, float currentRadius, float minimum)
    : BaseDialog(kTemplateId),
      offered{true, heightOffered, arcOffered},
      xText(FormatLength(0.0f)),
      yText(FormatLength(0.0f)),
      heightText(FormatLength(0.0f)) {
  // With the kNoRadius sentinel the radius text stays empty and minimumRadius keeps kNoMinimum,
  // even when the arc mode is offered.
  if (arcOffered && currentRadius != kNoRadius) {
    radiusText = FormatLength(currentRadius);
    minimumRadius = minimum;
  }
  // The remembered mode may not be offered this time; position is offered in every case, so it is
  // the fallback. lastMode itself stays unchanged here.
  mode = offered[lastMode] ? lastMode : kModePosition;
  radioIndex = RadioIndexOf(mode);
}

// Without the height mode, radius moves up to index 1; with it, radius is 2. ModeOfRadio must
// remain the inverse for offered modes.
int TranslateDlg::RadioIndexOf(int m) const {
  if (m == kModeRadius) return offered[kModeHeight] ? 2 : 1;
  return m;
}

int TranslateDlg::ModeOfRadio(int index) const {
  if (index == 1) return offered[kModeHeight] ? kModeHeight : kModeRadius;
  return index == 2 ? kModeRadius : kModePosition;
}

// Reads the stored texts, not the controls, so a value typed since the last save is not seen.
Point2 TranslateDlg::GetPosition() const { return {ReadLengthText(xText), ReadLengthText(yText)}; }

float TranslateDlg::GetHeight() const { return ReadLengthText(heightText); }

float TranslateDlg::GetRadius() const { return ReadLengthText(radiusText); }

bool TranslateDlg::OnInitDialog() {
  if (minimumRadius != kNoMinimum) {
    // The minimum label takes no part in DoDataExchange, so its text is set here.
    if (platform::Wnd* label = ItemWnd(kMinimumId)) label->SetText(FormatLength(minimumRadius));
  }
  if (platform::Wnd* height = ItemWnd(kHeightRadioId)) height->Enable(offered[kModeHeight]);
  if (!offered[kModeRadius]) {
    if (platform::Wnd* radio = ItemWnd(kRadiusRadioId)) {
      radio->Enable(false);
      radio->Show(false);
    }
    for (int id : kRadiusControls) {
      if (platform::Wnd* wnd = ItemWnd(id)) wnd->Show(false);
    }
  }
  return BaseDialog::OnInitDialog();
}

void TranslateDlg::ShowModeControls() {
  auto show = [this](const auto& ids, bool shown) {
    for (int id : ids) {
      if (platform::Wnd* wnd = ItemWnd(id)) wnd->Show(shown);
    }
  };
  show(kPositionControls, mode == kModePosition);
  show(kHeightControls, mode == kModeHeight);
  show(kRadiusControls, mode == kModeRadius && offered[kModeRadius]);
}

void TranslateDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kXId, xText);
  ExchangeTextItem(*this, save, kYId, yText);
  ExchangeTextItem(*this, save, kHeightId, heightText);
  ExchangeTextItem(*this, save, kRadiusId, radiusText);
  const int radios[kTranslateModes] = {kPositionRadioId, kHeightRadioId, kRadiusRadioId};
  if (save) {
    for (int m = 0; m < kTranslateModes; ++m) {
      auto* radio = Item<RadioButton>(radios[m]);
      if (radio && radio->checkState == 0 && offered[m]) radioIndex = RadioIndexOf(m);
    }
  } else if (auto* radio = Item<RadioButton>(radios[ModeOfRadio(radioIndex)])) {
    radio->CheckIndex();
  }
  // Derived again in both directions, so code that changes the mode must set radioIndex too, or
  // the change is lost here.
  mode = ModeOfRadio(radioIndex);
  ShowModeControls();
}

void TranslateDlg::OnFieldKillFocus(int id) {
  auto* edit = Item<platform::EditBox>(id);
  if (!edit) return;
  LengthRange range{kUnitLength, kLengthDecimals, -kMaxPosition, kMaxPosition};
  if (id == kHeightId) range = {kUnitLength, kLengthDecimals, -kMaxHeight, kMaxHeight};
  // The lower bound is the caller's minimum, or kNoMinimum when none was given.
  if (id == kRadiusId) range = {kUnitLength, kLengthDecimals, minimumRadius, kMaxPosition};
  const std::string corrected = range.Correct(edit->Text());
  if (edit->Text() != corrected) edit->SetText(corrected);
  // Saves after the correction, so that the stored text is the clamped one.
  UpdateData(true);
}

bool TranslateDlg::OnModeKey(int virtualKey) {
  using platform::Vk;
  const bool back = virtualKey == Vk::kLeft || virtualKey == Vk::kUp;
  const bool forward = virtualKey == Vk::kRight || virtualKey == Vk::kDown;
  if (!back && !forward) return false;
  int next = mode;
  // Skips modes not offered. With height missing, Right from 0 tries 1, then stops at 2; Left from
  // 0 gives (0 + 2) % 3 = 2. If position alone is offered, three steps lead back to it and nothing
  // changes, yet the key still counts as handled.
  for (int step = 0; step < kTranslateModes; ++step) {
    next = back ? (next + kTranslateModes - 1) % kTranslateModes : (next + 1) % kTranslateModes;
    if (offered[next]) break;
  }
  if (next != mode) {
    mode = next;
    radioIndex = RadioIndexOf(mode);
    UpdateData(false);
    const int radio = mode == kModePosition
                          ? kPositionRadioId
                          : (mode == kModeHeight ? kHeightRadioId : kRadiusRadioId);
    if (platform::Wnd* wnd = ItemWnd(radio)) wnd->SetFocus();
  }
  return true;
}

void TranslateDlg::OnKeyDown(const platform::KeyEvent& event) {
  if (!OnModeKey(event.vk)) BaseDialog::OnKeyDown(event);
}

void TranslateDlg::OnOK() {
  // Must come before lastMode is set, since the save may change mode.
  UpdateData(true);
  lastMode = mode;
  BaseDialog::OnOK();
}

void TranslateDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus &&
      (event.id == kXId || event.id == kYId || event.id == kHeightId || event.id == kRadiusId)) {
    OnFieldKillFocus(event.id);
    return;
  }
  if (event.code == 0 &&
      (event.id == kPositionRadioId || event.id == kHeightRadioId || event.id == kRadiusRadioId)) {
    // Saving picks up the clicked button and switches the visible controls.
    UpdateData(true);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
