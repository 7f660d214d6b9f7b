/*
 * Shows the plan shadow settings in controls and applies each change to the view while the dialog
 * is still open. Check boxes, radio buttons and sliders reach `values` through DoDataExchange,
 * which ends in Refresh; Refresh rewrites the texts, sets what is enabled and hands changed values
 * to Write. The edit fields are read only when they lose the focus: their number is clamped, moved
 * to the slider and then takes the same path. `written_` holds what was last stored, and
 * `atOpening_` what Cancel puts back.
 */
#include "environment/planshadowsdlg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/settingsdlghost.h"
#include "panels/settingspage.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "scene/scene.h"
#include "ui/radiobutton.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr float kMinOffset = 1.0f;  // inches
constexpr float kMaxOffset = 24.0f;
constexpr int kMinDarkness = 10;  // percent
constexpr int kMaxDarkness = 100;
constexpr int kMaxDirection = 359;  // degrees

std::string DegreesText(int degrees) { return std::to_string(degrees) + "\u00B0"; }

}  // namespace

PlanShadowsDlg::PlanShadowsDlg(Settings& settings, Scene* scene)
    : BaseDialog(kTemplateId, kHelpTopic), settings_(settings), scene_(scene) {
  // All three copies start equal, so the first Refresh finds nothing to write and opening the
  // dialog does not redraw the view.
  values = ReadPlanShadowSettings(settings);
  atOpening_ = values;
  written_ = values;
}

PlanShadowsDlg::~PlanShadowsDlg() = default;

bool PlanShadowsDlg::OnInitDialog() {
  // The sliders are created before the base class initialises, so that an exchange run from there
  // finds real windows to position.
  offset_.CreateFromPlaceholder(*this, kOffsetSliderId, kMinOffset, kMaxOffset);
  darkness_.CreateFromPlaceholder(*this, kDarknessSliderId, static_cast<float>(kMinDarkness),
                                  static_cast<float>(kMaxDarkness));
  direction_.CreateFromPlaceholder(*this, kDirectionSliderId, 0.0f,
                                   static_cast<float>(kMaxDirection));
  return BaseDialog::OnInitDialog();
}

void PlanShadowsDlg::DoDataExchange(bool save) {
  ExchangeCheckItem(*this, save, kEnableId, values.enabled);
  // Index 0 is the sun's direction and 1 the custom one; a group with nothing selected gives a
  // negative index and counts as the sun's.
  if (auto* radio = Item<RadioButton>(kSunDirectionId)) {
    if (save)
      values.useCustomDir = radio->SelectedIndex() > 0;
    else
      radio->SelectIndex(values.useCustomDir ? 1 : 0);
  }
  if (save) {
    // A slider that was never created leaves its value as it was. Darkness and direction are
    // rounded to whole numbers, so 54.6 is stored as 55.
    if (darkness_.IsWindow()) values.darkness = static_cast<int32_t>(std::lround(darkness_.value));
    if (direction_.IsWindow())
      values.customDir = static_cast<int32_t>(std::lround(direction_.value));
    if (offset_.IsWindow()) values.offset = offset_.value;
  } else {
    if (darkness_.IsWindow()) darkness_.SetPos(static_cast<float>(values.darkness));
    if (direction_.IsWindow()) direction_.SetPos(static_cast<float>(values.customDir));
    // The slider moves in whole inches.
    if (offset_.IsWindow()) offset_.SetPos(std::trunc(values.offset));
  }
  // Runs in both directions, so values just read from the controls are also shown again in their
  // proper format.
  Refresh();
}

void PlanShadowsDlg::Refresh() {
  std::string offsetText = FormatUnitValue(kUnitLength, values.offset, 0);
  ExchangeTextItem(*this, false, kOffsetEditId, offsetText);
  std::string darknessText = std::to_string(values.darkness);
  ExchangeTextItem(*this, false, kDarknessEditId, darknessText);
  std::string directionText = DegreesText(values.customDir);
  ExchangeTextItem(*this, false, kDirectionEditId, directionText);

  const bool on = values.enabled;
  // The custom direction's field and slider are left out here because they also need the custom
  // choice, handled below.
  for (int id : {kOffsetEditId, kDarknessEditId, kSunDirectionId, kCustomDirectionId})
    if (platform::Wnd* item = ItemWnd(id)) item->Enable(on);
  offset_.Enable(on);
  darkness_.Enable(on);
  const bool custom = on && values.useCustomDir;
  if (platform::Wnd* item = ItemWnd(kDirectionEditId)) item->Enable(custom);
  direction_.Enable(custom);
  for (Slider* slider : {&offset_, &darkness_, &direction_})
    if (slider->IsWindow()) slider->Invalidate();

  // The comparison keeps a pass that changed nothing, such as leaving a field untouched, from
  // storing and redrawing again.
  if (values != written_) Write(values);
}

void PlanShadowsDlg::Write(const PlanShadowSettings& written) {
  // The settings are stored and the scene marked before DrawView, since the frame drawn there has
  // to find both.
  WritePlanShadowSettings(written, settings_);
  written_ = written;
  if (scene_) {
    scene_->planShadowRefresh = true;
    // Due at once and fully faded in: the view does not tick while the dialog is open, so
    // the one frame drawn below has to show the new shadows.
    scene_->planShadowRefreshTime = scene_->Host().FrameClock() - 1.0f;
  }
  GetSettingsDlgHost().DrawView();
}

void PlanShadowsDlg::CommitOffset() {
  std::string text;
  ExchangeTextItem(*this, true, kOffsetEditId, text);
  NormalizeNumberText(text);
  // Text that gives no finite length falls back to the minimum. The test has to come before the
  // clamp, because a NaN would pass through std::clamp unchanged.
  const float typed = ParseLength(text);
  const float inches =
      std::clamp(std::isfinite(typed) ? typed : kMinOffset, kMinOffset, kMaxOffset);
  std::string shown = FormatUnitValue(kUnitLength, inches, 0);
  ExchangeTextItem(*this, false, kOffsetEditId, shown);
  // The slider's position is what the exchange below reads back, so a typed 5.7 inches ends as 5.
  offset_.SetPos(std::trunc(inches));
  UpdateData(true);
}

// Clamps in 64 bits before narrowing, so a huge number ends at the limit instead of wrapping: 500
// typed as darkness gives 100. For the direction, the plain number shown here gets its degree sign
// back from Refresh.
void PlanShadowsDlg::CommitInteger(int editId, Slider& slider, int minimum, int maximum) {
  std::string text;
  ExchangeTextItem(*this, true, editId, text);
  const int64_t typed = ParseCInteger(text);
  const int value = static_cast<int>(std::clamp<int64_t>(typed, minimum, maximum));
  std::string shown = std::to_string(value);
  ExchangeTextItem(*this, false, editId, shown);
  slider.SetPos(static_cast<float>(value));
  UpdateData(true);
}

void PlanShadowsDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    switch (event.id) {
      case kOffsetEditId:
        return CommitOffset();
      case kDarknessEditId:
        return CommitInteger(kDarknessEditId, darkness_, kMinDarkness, kMaxDarkness);
      case kDirectionEditId:
        return CommitInteger(kDirectionEditId, direction_, 0, kMaxDirection);
      default:
        break;
    }
  }
  if (event.code == 0) {
    switch (event.id) {
      case kEnableId:
      case kSunDirectionId:
      case kCustomDirectionId:
        // Both radio buttons lead to the same full exchange, which reads the selection from the
        // group's first button.
        UpdateData(true);
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

// Which slider moved does not matter, as the exchange reads all three.
void PlanShadowsDlg::OnScroll(const platform::ScrollEvent& /*event*/) { UpdateData(true); }

// Calls Write directly, past the comparison in Refresh, so the opening values are stored and drawn
// even when nothing had changed. `values` follows, so that a reader after closing sees the
// restored state.
void PlanShadowsDlg::OnCancel() {
  BaseDialog::OnCancel();
  Write(atOpening_);
  values = atOpening_;
}

bool RunPlanShadowsDlg(Settings& settings, Scene* scene) {
  PlanShadowsDlg dialog(settings, scene);
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
