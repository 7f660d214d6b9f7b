#pragma once

#include <memory>
#include <string>

#include "environment/skystylethumbnail.h"
#include "panels/settingspage.h"
#include "ui/slider.h"

namespace caldrix {

// Environment page "Denní období": the hour of day (whole hours from the list and the slider,
// exact times through the custom time dialog), the moon, the direction of north and whether
// the location lights the design. Every change shows at once; Cancel puts the opening values
// back.
class EnvSettings3 : public SettingsPage {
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

  struct Values {
    float hour = 12.0f;
    int moonStyle = 0;
    std::string skyStyle;
    float north = 0.0f;  // degrees
    bool locationEnabled = false;
  };

  EnvSettings3();

  // Writes what differs from the design settings and shows it in the view.
  void Apply(const Values& v);
  void OnOK() override { Apply(values); }
  void OnCancel() override { Apply(opening); }
  int GetHelpTopic() override { return kHelpTopic; }

  Values values;
  Values opening;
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
