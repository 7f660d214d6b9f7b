#pragma once

#include "environment/envsettings1.h"
#include "environment/envsettings2.h"
#include "environment/envsettings3.h"
#include "environment/envsettings4.h"
#include "environment/envsettings5.h"
#include "panels/settingsframe.h"

namespace caldrix {

// "Nastavit prostředí" (command 1013): the design's environment on tabbed pages, the time of
// day with sky and moon, the distant skyline, the season, the weather and the walkthrough.
// The time, skyline and weather pages show every change at once and Cancel puts their
// opening values back; the season and walkthrough pages apply on OK only.
class EnvSettings : public SettingsFrame {
 public:
  static constexpr int kTemplateId = 4012;
  static constexpr int kCommandId = 1013;
  static constexpr int kFallbackTopic = 170;

  EnvSettings();

  EnvSettings3& timePage() { return time_; }
  EnvSettings4& skylinePage() { return skyline_; }
  EnvSettings1& seasonPage() { return season_; }
  EnvSettings5& weatherPage() { return weather_; }
  EnvSettings2& walkthroughPage() { return walkthrough_; }

 private:
  EnvSettings3 time_;
  EnvSettings4 skyline_;
  EnvSettings1 season_;
  EnvSettings5 weather_;
  EnvSettings2 walkthrough_;
};

// Runs the dialog modally; after OK the design is marked changed and the answer is true.
// `parent`: the window the dialog opens over (the main window when null).
bool RunEnvSettings(platform::Wnd* parent = nullptr);

}  // namespace caldrix
