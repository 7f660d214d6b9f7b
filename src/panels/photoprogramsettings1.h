#pragma once

#include "panels/settingspage.h"

namespace caldrix {

// Program settings page "Grafika": the kind of graphics device (used from the next start),
// anti-aliasing and vertical sync (applied while the dialog is open).
class PhotoProgramSettings1 : public SettingsPage {
 public:
  static constexpr int kTemplateId = 10519;
  static constexpr int kDeviceComboId = 10435;
  static constexpr int kAntiAliasId = 3067;
  static constexpr int kVsyncId = 10442;
  static constexpr int kAdapterTextId = 3148;
  static constexpr int kHelpTopic = 237;
  static constexpr int kDeviceItemsText = 10512;
  static constexpr int kRestartMessage = 10513;

  PhotoProgramSettings1();

  void OnOK() override;
  void OnCancel() override;
  void UpdateControls() override;

  // 0 software, 1 DirectX 10 class, 2 DirectX 11 class.
  int deviceItem = 2;
  bool antiAlias = true;
  bool vsync = false;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  // What was last put into the settings, and what was there at opening.
  bool appliedAntiAlias_ = true;
  bool appliedVsync_ = false;
  bool openAntiAlias_ = true;
  bool openVsync_ = false;
  void Apply();
};

}  // namespace caldrix
