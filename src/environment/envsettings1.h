#pragma once

#include <array>
#include <cstdint>

#include "panels/settingspage.h"
#include "ui/toggle.h"

namespace caldrix {

// Environment page "Roční období": the season the plants show, one of four toggles pressed.
// The season is applied on OK only (the plants rebuild for it); Cancel has nothing to undo.
class EnvSettings1 : public SettingsPage {
 public:
  static constexpr int kTemplateId = 9609;
  // Winter, spring, summer, fall.
  static constexpr std::array<int, 4> kToggleIds = {9449, 9450, 9451, 9452};
  static constexpr std::array<uint32_t, 4> kSeasons = {1, 2, 4, 8};
  static constexpr int kFourthNameId = 9448;
  static constexpr int kHelpTopic = 300;
  // The scene's change code for a new season.
  static constexpr uint32_t kSeasonChanged = 4;

  EnvSettings1();

  // Stores the season when it differs from the design's and tells the scene.
  void OnOK() override;

  uint32_t season = 4;
  Toggle& toggle(int index) { return toggles_[static_cast<size_t>(index)]; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ShowSeason();
  std::array<Toggle, 4> toggles_;
};

}  // namespace caldrix
