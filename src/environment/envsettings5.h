#pragma once

#include <array>

#include "panels/livesettingspage.h"
#include "ui/slider.h"

namespace caldrix {

// What the weather page shows and applies.
struct EnvSettings5Values {
  bool addSnow = false;
  std::array<int, 4> levels{};  // level 1..100, patch size 0..100, density 0..100, fall 0..3
};

// Environment page "Počasí": snow cover (its level, the size and density of its patches) and
// falling snow. Every change shows at once; Cancel puts the opening values back.
class EnvSettings5 : public LiveSettingsPage<EnvSettings5Values> {
 public:
  static constexpr int kTemplateId = 10483;
  static constexpr int kSnowCheckId = 10484;
  // Level, patch size, patch density, snowfall: sliders and the edits of the first three.
  static constexpr std::array<int, 4> kSliderIds = {10492, 10488, 10489, 10490};
  static constexpr std::array<int, 3> kEditIds = {10497, 10494, 10495};
  static constexpr int kSnowfallLabelId = 10498;
  static constexpr std::array<int, 4> kLabelIds = {10485, 10486, 10487, 10491};
  static constexpr int kHelpTopic = 344;

  using Values = EnvSettings5Values;

  EnvSettings5();

  void Apply(const Values& v) override;

  Slider& slider(int index) { return sliders_[static_cast<size_t>(index)]; }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void UpdateLabels();
  std::array<Slider, 4> sliders_;
};

}  // namespace caldrix
