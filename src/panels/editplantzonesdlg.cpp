#include "panels/editplantzonesdlg.h"

#include "ui/checkbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

std::function<void(platform::Wnd*)>& ZoneMapRunner() {
  static std::function<void(platform::Wnd*)> runner;
  return runner;
}

}  // namespace

void SetPlantZoneMapRunner(std::function<void(platform::Wnd*)> runner) {
  ZoneMapRunner() = std::move(runner);
}

void RunPlantZoneMap(platform::Wnd* parent) {
  if (ZoneMapRunner()) ZoneMapRunner()(parent);
}

EditPlantZonesDlg::EditPlantZonesDlg(std::string_view zoneList)
    : BaseDialog(kTemplateId), zones(ParsePlantZones(zoneList)) {}

void EditPlantZonesDlg::DoDataExchange(bool save) {
  for (int k = 0; k < kPlantZoneCount; ++k) {
    bool& flag = zones[static_cast<size_t>(k)];
    auto* box = Item<Checkbox>(kPlantZoneCheckIds[k]);
    if (!box) {
      flag = false;
      continue;
    }
    if (save) {
      flag = box->IsChecked();
    } else if (box->IsChecked() != flag) {
      box->SetChecked(flag);
      box->Invalidate();
    }
  }
}

void EditPlantZonesDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == 0) {
    switch (event.id) {
      case kAllId:
      case kNoneId:
        zones.fill(event.id == kAllId);
        UpdateData(false);
        return;
      case kPlantZoneMapButtonId:
        RunPlantZoneMap(this);
        return;
      case kHelpId:
        OnHelp();
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

bool EditPlantZonesDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

}  // namespace caldrix
