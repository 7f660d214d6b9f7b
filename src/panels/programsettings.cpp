/*
 * Builds a settings frame with a single page and runs it as a local object, so unsaved values end
 * with the call.
 */
#include "panels/programsettings.h"

namespace caldrix {

ProgramSettings::ProgramSettings() : SettingsFrame(kTemplateId, "ProgSettingsTab", 0) {
  updateControlsAfterExchange = true;
  AddPage(control_, std::string("Ovládání"), kControlTab);
}

bool RunProgramSettings() {
  ProgramSettings dialog;
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
