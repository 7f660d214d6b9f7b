/*
 * Shows the hardiness zones as check boxes and keeps them as flags in step with the boxes. The
 * button handling and the zone map hook are free functions, so other zone dialogs can share them.
 */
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
  // Does nothing while no runner is installed.
  if (ZoneMapRunner()) ZoneMapRunner()(parent);
}

bool HandlePlantZoneButtons(platform::Wnd& dialog, const platform::CommandEvent& event,
                            int helpTopic, const std::function<void(bool all)>& setAll) {
  // Only clicks, which carry code 0, are handled; other notifications go back to the caller.
  if (event.code != 0) return false;
  switch (event.id) {
    case EditPlantZonesDlg::kAllId:
    case EditPlantZonesDlg::kNoneId:
      setAll(event.id == EditPlantZonesDlg::kAllId);
      return true;
    case kPlantZoneMapButtonId:
      RunPlantZoneMap(&dialog);
      return true;
    case EditPlantZonesDlg::kHelpId:
      OpenHelpLink(helpTopic);
      return true;
    default:
      return false;
  }
}

EditPlantZonesDlg::EditPlantZonesDlg(std::string_view zoneList)
    : BaseDialog(kTemplateId, kHelpTopic), zones(ParsePlantZones(zoneList)) {}

void EditPlantZonesDlg::DoDataExchange(bool save) {
  for (int k = 0; k < kPlantZoneCount; ++k) {
    bool& flag = zones[static_cast<size_t>(k)];
    auto* box = Item<Checkbox>(kPlantZoneCheckIds[k]);
    if (!box) {
      // A zone without a box in the template counts as not chosen, in both directions.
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
  const auto setAll = [this](bool all) {
    // The flags change first, because the update copies them into the boxes.
    zones.fill(all);
    UpdateData(false);
  };
  if (HandlePlantZoneButtons(*this, event, kHelpTopic, setAll)) return;
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
