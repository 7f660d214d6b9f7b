#pragma once

#include "panels/photoprogramsettings1.h"
#include "panels/photoprogramsettings2.h"
#include "panels/photoprogramsettings3.h"
#include "panels/settingsframe.h"

namespace caldrix {

// The program settings dialog of the photo edition (command 1031 "Nastavení programu"):
// the tabs "Zálohování", "Grafika" and "Uživatelské prostředí". IDOK means the settings were
// applied; the caller then refreshes its menus, bars and panels.
class PhotoProgramSettings : public SettingsFrame {
 public:
  static constexpr int kTemplateId = 10516;
  static constexpr int kFallbackTopic = 264;

  PhotoProgramSettings();

  PhotoProgramSettings1& graphicsPage() { return graphics_; }
  PhotoProgramSettings2& backupPage() { return backup_; }
  PhotoProgramSettings3& interfacePage() { return interface_; }

 private:
  PhotoProgramSettings1 graphics_;
  PhotoProgramSettings2 backup_;
  PhotoProgramSettings3 interface_;
};

// The main window's command: runs the dialog modally; true after OK.
bool RunPhotoProgramSettings();

}  // namespace caldrix
