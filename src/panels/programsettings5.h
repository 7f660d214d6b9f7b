#pragma once

#include <string>

#include "panels/settingspage.h"

namespace caldrix {

class Settings;

// Program settings page "Ovládání" of the design edition: how the wheel zooms, how far the
// arrow keys move a selection, how fast the views scroll at their edges, and four switches
// of the tools and the walkthrough. Nothing applies before OK; Cancel changes nothing.
class ProgramSettings5 : public SettingsPage {
 public:
  static constexpr int kTemplateId = 10843;
  static constexpr int kHelpTopic = 329;
  static constexpr int kZoomIntoOrthoId = 3144;
  static constexpr int kZoomIntoPerspId = 3145;
  static constexpr int kReverseZoomId = 3143;
  static constexpr int kWheelStepId = 3076;
  static constexpr int kNudgeId = 10058;
  static constexpr int kPlanPanSpeedId = 10059;
  static constexpr int kPerspPanSpeedId = 10060;
  static constexpr int kPasteToLayerId = 9945;
  static constexpr int kMoveToolId = 9702;
  static constexpr int kLegacySnapId = 10611;
  static constexpr int kFishFoodId = 4382;
  static constexpr int kTopDownViewName = 5101;
  static constexpr float kMaxNudge = 600.0f;

  ProgramSettings5();

  void OnOK() override;
  // Shows the step text again, read, clamped to 0..600 inches and formatted.
  void UpdateControls() override;

  // The keyboard step in use: the stored one, or 2.54 with metric units and 1 otherwise
  // while none is stored (a negative value).
  static float EffectiveNudge(const Settings& settings);

  bool zoomIntoOrtho = false;
  bool zoomIntoPersp = false;
  bool reverseZoom = false;
  int wheelStep = 20;
  std::string nudgeText;
  std::string planPanText = "100%";
  std::string perspPanText = "100%";
  bool pasteToCurrentLayer = false;
  bool showMoveTool = true;
  bool legacySnap = false;
  bool fishFood = true;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

}  // namespace caldrix
