/*
 * Edits the graphics choices: vertical sync and anti-aliasing go into the settings as soon as they
 * are clicked, the device kind only on OK. A click makes OnCommand read the controls;
 * DoDataExchange then ends in UpdateControls, which calls Apply when a value differs from the one
 * last applied.
 */
#include "panels/photoprogramsettings1.h"

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "panels/settingsdlghost.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "platform/glviewport.h"
#include "ui/combobox.h"

namespace caldrix {

PhotoProgramSettings1::PhotoProgramSettings1() : SettingsPage(kTemplateId, kHelpTopic) {
  if (const Settings* settings = Settings::Global()) {
    antiAlias = settings->AA;
    vsync = settings->Vsync;
  }
  // Shown, applied and opening values start equal, so the first exchange finds no difference and
  // applies nothing.
  appliedAntiAlias_ = openAntiAlias_ = antiAlias;
  appliedVsync_ = openVsync_ = vsync;
  deviceItem = GetSettingsDlgHost().RunningDeviceType();
}

bool PhotoProgramSettings1::OnInitDialog() {
  SetItemText(kAdapterTextId, GetSettingsDlgHost().AdapterDescription());
  if (auto* combo = Item<ComboBox>(kDeviceComboId)) {
    std::vector<std::string> items;
    SplitString(GetResString(kDeviceItemsText), items, ',');
    combo->SetItems(items, deviceItem);
  }
  return SettingsPage::OnInitDialog();
}

void PhotoProgramSettings1::DoDataExchange(bool save) {
  ExchangeCombo(save, kDeviceComboId, deviceItem);
  ExchangeCheck(save, kVsyncId, vsync);
  ExchangeCheck(save, kAntiAliasId, antiAlias);
  UpdateControls();
}

void PhotoProgramSettings1::Apply() {
  Settings* settings = Settings::Global();
  // Without settings the applied copies stay as they were, so the difference remains and the next
  // UpdateControls tries again.
  if (!settings) return;
  StoreProgramValue(*settings, &Settings::Vsync, vsync, "Vsync");
  // Windows made from now on wait for the screen as asked.
  platform::SetSwapInterval(vsync ? 1 : 0);
  StoreProgramValue(*settings, &Settings::AA, antiAlias, "AA");
  GetSettingsDlgHost().DrawView();
  appliedVsync_ = vsync;
  appliedAntiAlias_ = antiAlias;
}

void PhotoProgramSettings1::UpdateControls() {
  if (vsync != appliedVsync_ || antiAlias != appliedAntiAlias_) Apply();
}

void PhotoProgramSettings1::OnOK() {
  // The two check boxes are already applied by now, so only the device is left. A negative item
  // means no choice, and the device already running needs neither saving nor the restart message.
  if (deviceItem < 0 || deviceItem == GetSettingsDlgHost().RunningDeviceType()) return;
  if (const Settings* settings = Settings::Global()) settings->SaveDeviceType(deviceItem);
  ShowMessageById(kRestartMessage, MessageKind::kInformation);
}

// Restores both opening values and applies them directly. The device needs no undoing, as only
// OnOK saves it.
void PhotoProgramSettings1::OnCancel() {
  vsync = openVsync_;
  antiAlias = openAntiAlias_;
  Apply();
}

void PhotoProgramSettings1::OnCommand(const platform::CommandEvent& event) {
  if ((event.id == kAntiAliasId || event.id == kVsyncId) && event.code == 0) {
    UpdateData(true);
    return;
  }
  SettingsPage::OnCommand(event);
}

}  // namespace caldrix
