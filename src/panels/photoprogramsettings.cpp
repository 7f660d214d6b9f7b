/*
 * Assembles the three pages into one tabbed frame and runs it as a local object, so pages and
 * unsaved values end with the call.
 */
#include "panels/photoprogramsettings.h"

namespace caldrix {

PhotoProgramSettings::PhotoProgramSettings()
    : SettingsFrame(kTemplateId, "PhotoProgSettingsTab", kFallbackTopic) {
  updateControlsAfterExchange = true;
  AddPage(backup_, 9669);
  AddPage(graphics_, 9670);
  AddPage(interface_, 9671);
}

bool RunPhotoProgramSettings() {
  PhotoProgramSettings dialog;
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
