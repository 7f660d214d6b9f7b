/*
 * Edits the control settings in member copies that the constructor loads and OnOK stores. The
 * nudge distance and both pan speeds are kept as text and become numbers again only for correction
 * and on OK. Each edit is corrected when it loses the focus; the nudge distance is also corrected
 * in UpdateControls, after every exchange.
 */
#include "panels/programsettings5.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "panels/lengthrange.h"
#include "persist/settings.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

// Used both to format the nudge distance and to correct it. Its limits are in inches, so a text
// typed in other units is clamped after conversion.
constexpr LengthRange kNudgeRange{kUnitLength, 3, 0.0f, ProgramSettings5::kMaxNudge};

}  // namespace

// A negative stored distance means unset and gives a default chosen by the units: 2.54 with metric
// ones, 1 otherwise. Zero counts as set.
float ProgramSettings5::EffectiveNudge(const Settings& settings) {
  if (settings.NudgeDistance >= 0) return settings.NudgeDistance;
  return settings.Metric ? 2.54f : 1.0f;
}

ProgramSettings5::ProgramSettings5() : SettingsPage(kTemplateId, kHelpTopic) {
  const Settings* settings = Settings::Global();
  if (!settings) {
    nudgeText = kNudgeRange.Format(1.0f);
    return;
  }
  zoomIntoOrtho = settings->ZoomIntoOrtho;
  zoomIntoPersp = settings->ZoomIntoPersp;
  reverseZoom = settings->ReverseZoom;
  wheelStep = settings->MWZoomDelta;
  nudgeText = kNudgeRange.Format(EffectiveNudge(*settings));
  planPanText = PercentText(settings->AutoPanSpeed2);
  perspPanText = PercentText(settings->AutoPanSpeed3);
  pasteToCurrentLayer = settings->PasteToCurLayer;
  showMoveTool = settings->ShowMoveTool;
  legacySnap = settings->LegacySnap;
  fishFood = settings->FishFood;
}

bool ProgramSettings5::OnInitDialog() {
  // The top-down view's name is the first line of its command text.
  std::string view = GetResString(kTopDownViewName);
  // Without a line break, find returns npos and substr keeps the whole text.
  view = view.substr(0, view.find('\n'));
  SetItemText(kZoomIntoOrthoId, FillTextPlaceholder(ItemText(kZoomIntoOrthoId), view));
  // DoDataExchange leaves the wheel step out, so it is shown here and read back in OnCommand.
  SetItemText(kWheelStepId, std::to_string(wheelStep));
  return SettingsPage::OnInitDialog();
}

void ProgramSettings5::DoDataExchange(bool save) {
  ExchangeCheck(save, kReverseZoomId, reverseZoom);
  ExchangeCheck(save, kZoomIntoOrthoId, zoomIntoOrtho);
  ExchangeCheck(save, kPasteToLayerId, pasteToCurrentLayer);
  ExchangeCheck(save, kZoomIntoPerspId, zoomIntoPersp);
  ExchangeText(save, kNudgeId, nudgeText);
  ExchangeText(save, kPlanPanSpeedId, planPanText);
  ExchangeText(save, kPerspPanSpeedId, perspPanText);
  ExchangeCheck(save, kFishFoodId, fishFood);
  ExchangeCheck(save, kLegacySnapId, legacySnap);
  ExchangeCheck(save, kMoveToolId, showMoveTool);
  UpdateControls();
}

void ProgramSettings5::UpdateControls() {
  // Without the edit there is no typed text to correct, and nudgeText would be overwritten with a
  // length read from nothing.
  if (!ItemWnd(kNudgeId)) return;
  // Member and edit both get the corrected text, so they agree after every exchange; a negative
  // length, for instance, comes back as zero.
  nudgeText = kNudgeRange.Correct(ItemText(kNudgeId));
  SetItemText(kNudgeId, nudgeText);
}

void ProgramSettings5::OnOK() {
  Settings* settings = Settings::Global();
  if (!settings) return;
  StoreProgramValue(*settings, &Settings::ReverseZoom, reverseZoom, "ReverseZoom");
  StoreProgramValue(*settings, &Settings::MWZoomDelta, wheelStep, "MWZoomDelta");
  StoreProgramValue(*settings, &Settings::ZoomIntoOrtho, zoomIntoOrtho, "ZoomIntoOrtho");
  StoreProgramValue(*settings, &Settings::PasteToCurLayer, pasteToCurrentLayer, "PasteToCurLayer");
  StoreProgramValue(*settings, &Settings::ZoomIntoPersp, zoomIntoPersp, "ZoomIntoPersp");
  // A step the user did not touch stays unset, so it keeps following the units.
  const float nudge = ReadLengthText(nudgeText);
  // The text is rounded to three decimals, so an exact comparison could take an untouched step for
  // a new one. Against a default of 2.54, a reading of 2.545 counts as unchanged, while 2.6 is
  // saved.
  if (std::fabs(nudge - EffectiveNudge(*settings)) >= 0.01f) {
    // ReadLengthText sets no limits, so the range is enforced once more before storing.
    settings->NudgeDistance = std::clamp(nudge, 0.0f, kMaxNudge);
    settings->SaveProgramValue("NudgeDistance");
  }
  // Both pan speeds take the same path: each entry pairs the page's text with the settings field
  // and the name it is saved under.
  for (auto [text, field, name] :
       {std::tuple{&planPanText, &Settings::AutoPanSpeed2, "AutoPanSpeed2"},
        std::tuple{&perspPanText, &Settings::AutoPanSpeed3, "AutoPanSpeed3"}}) {
    const int speed = LeadingInt(*text);
    // An unchanged speed is neither written nor saved.
    if (speed == settings->*field) continue;
    settings->*field = ClampInt(speed, 0, 1000);
    settings->SaveProgramValue(name);
  }
  StoreProgramValue(*settings, &Settings::FishFood, fishFood, "FishFood");
  StoreProgramValue(*settings, &Settings::LegacySnap, legacySnap, "LegacySnap");
  StoreProgramValue(*settings, &Settings::ShowMoveTool, showMoveTool, "ShowMoveTool");
}

void ProgramSettings5::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    switch (event.id) {
      case kWheelStepId:
        wheelStep = ClampInt(LeadingInt(ItemText(kWheelStepId)), 1, 50);
        SetItemText(kWheelStepId, std::to_string(wheelStep));
        return;
      case kNudgeId:
        // The edit is corrected first, so that UpdateData then reads the corrected text and not
        // the typed one.
        UpdateControls();
        UpdateData(true);
        return;
      case kPlanPanSpeedId:
      case kPerspPanSpeedId:
        // Both speed edits share this branch through event.id. A typed 1500 is cut to 1000 and
        // shown as a percentage, which UpdateData then copies into the member.
        SetItemText(event.id, PercentText(ClampInt(LeadingInt(ItemText(event.id)), 0, 1000)));
        UpdateData(true);
        return;
      default:
        break;
    }
  }
  if (event.code == 0 && event.id == kReverseZoomId) {
    UpdateData(true);
    return;
  }
  SettingsPage::OnCommand(event);
}

}  // namespace caldrix
