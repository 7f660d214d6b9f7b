#pragma once

#include "panels/programsettings5.h"
#include "panels/settingsframe.h"

namespace caldrix {

// The program settings dialog of the design edition: a tabbed frame like the photo
// edition's, holding the page "Ovládání" (tab 104). IDOK means the settings were applied.
class ProgramSettings : public SettingsFrame {
 public:
  static constexpr int kTemplateId = 4056;
  static constexpr int kControlTab = 104;

  ProgramSettings();

  ProgramSettings5& controlPage() { return control_; }

 private:
  ProgramSettings5 control_;
};

// The design edition's command: runs the dialog modally; true after OK.
bool RunProgramSettings();

}  // namespace caldrix
