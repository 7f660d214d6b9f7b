#pragma once

#include "environment/envsettings3.h"
#include "environment/envsettings4.h"
#include "environment/envsettings5.h"
#include "panels/settingsframe.h"

namespace caldrix {

// "Nastavit prostředí" (command 1013): the design's environment on tabbed pages, the time of
// day with sky and moon, the distant skyline, and the weather. The pages show every change at once;
// Cancel puts the opening values back.
class EnvSettings : public SettingsFrame {
 public:
  static constexpr int kTemplateId = 4012;
  static constexpr int kCommandId = 1013;
  static constexpr int kFallbackTopic = 170;

  EnvSettings();

  EnvSettings3& timePage() { return time_; }
  EnvSettings4& skylinePage() { return skyline_; }
  EnvSettings5& weatherPage() { return weather_; }

 private:
  EnvSettings3 time_;
  EnvSettings4 skyline_;
  EnvSettings5 weather_;
};

// The main window's command: runs the dialog modally; true after OK (the caller marks the
// design changed).
bool RunEnvSettings();

}  // namespace caldrix
