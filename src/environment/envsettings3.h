#pragma once

#include <memory>
#include <string>

#include "environment/skystylethumbnail.h"
#include "panels/livesettingspage.h"
#include "ui/slider.h"

namespace caldrix {

// What the time-of-day page shows and applies.
struct EnvSettings3Values {
  float hour = 12.0f;
  int moonStyle = 0;
  std::string skyStyle;
  float north = 0.0f;  // degrees
  bool locationEnabled = false;
};

// Environment page "Denní období": the hour of day (whole hours from the list and the slider,
// exact times through the custom time dialog), the moon, the direction of north and whether
// the location lights the design. Every change shows at once; Cancel puts the opening values
// back.
class EnvSettings3 : public LiveSettingsPage<EnvSettings3Values> {
 public:
  static constexpr int kTemplateId = 9611;
  static constexpr int kHourListId = 9594;
  static constexpr int kMoonListId = 10029;
  static constexpr int kHourSliderId = 10610;
  static constexpr int kNorthSliderId = 10514;
  static constexpr int kNorthEditId = 10515;
  static constexpr int kLocationCheckId = 10798;
  static constexpr int kLocationButtonId = 10799;
  static constexpr int kSkyStyleId = 10021;
  static constexpr int kHelpTopic = 305;

  using Values = EnvSettings3Values;

  EnvSettings3();

  void Apply(const Values& v) override;

  int sunriseHour = 6;
  int sunsetHour = 18;
  Slider& hourSlider() { return hourSlider_; }
  Slider& northSlider() { return northSlider_; }
  // Null when the library installed no thumbnail maker.
  SkyStyleThumbnail* skyStyle() { return skyStyle_.get(); }

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void FillHours();
  void SyncHourControls();
  void OnHourChosen();
  void OnLocationCheck();
  void OnLocationButton();
  void OnSkyStyleChosen();

  Slider hourSlider_;
  Slider northSlider_;
  std::unique_ptr<SkyStyleThumbnail> skyStyle_;
};

// The design's sunrise and sunset as whole hours: the location's, rounded, while it is
// active; 6 and 18 otherwise.
void GetSunHours(int& sunrise, int& sunset);

// Shows changed environment settings: the view draws again with them.
void ShowEnvironmentChange();

}  // namespace caldrix
