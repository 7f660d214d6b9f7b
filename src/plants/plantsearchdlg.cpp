/*
 * Moves a plant filter between the settings, the dialog controls and the test of a single plant.
 * Both dialogs run the same code on the one filter held by the settings, differing in template,
 * help topic and whether the all and none buttons read the controls first. Data exchange writes
 * straight into that filter, and OK then tidies and saves it. The match function needs no dialog
 * and can be called with any filter.
 */
#include "plants/plantsearchdlg.h"

#include "foundation/text/textutils.h"
#include "panels/editplantzonesdlg.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "plants/plant.h"
#include "plants/plantinfo.h"
#include "plants/plantmodelref.h"
#include "plants/plantvariants.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only ends here, since substr would throw on npos. Otherwise " rose " gives
  // first 1 and last 4, so 4 characters are kept.
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

PlantSearchDlg::PlantSearchDlg(PlantSearchFilter& filter)
    : PlantSearchDlg(filter, kTemplateId, kHelpTopic, true) {}

PlantSearchDlg::PlantSearchDlg(PlantSearchFilter& filter, int templateId, int helpTopic,
                               bool allTakesControls)
    : BaseDialog(templateId),
      filter_(filter),
      helpTopic_(helpTopic),
      allTakesControls_(allTakesControls) {}

PlantSelectDlg::PlantSelectDlg(PlantSearchFilter& filter)
    : PlantSearchDlg(filter, kTemplateId, kHelpTopic, false) {}

void PlantSearchDlg::DoDataExchange(bool save) {
  for (int i = 0; i < PlantSearchFilter::kKindCount; ++i)
    ExchangeCheckItem(*this, save, kKindCheckIds[i], filter_.kinds[static_cast<size_t>(i)]);
  for (int k = 0; k < kPlantZoneCount; ++k)
    ExchangeCheckItem(*this, save, kPlantZoneCheckIds[k], filter_.zones[static_cast<size_t>(k)]);
  ExchangeTextItem(*this, save, kCommonEditId, filter_.name);
  ExchangeTextItem(*this, save, kBotanicalEditId, filter_.botanicalName);
}

void PlantSearchDlg::OnOK() {
  BaseDialog::OnOK();
  // Trimming comes before Save, so the saved filter and the one the caller reads agree, and a name
  // of blanks only counts as empty.
  filter_.name = Trimmed(filter_.name);
  filter_.botanicalName = Trimmed(filter_.botanicalName);
  filter_.Save(GetAppProfile());
}

void PlantSearchDlg::SetAll(bool on) {
  // The closing UpdateData(false) rewrites the name boxes too, so typed names survive only if they
  // are read into the filter here.
  if (allTakesControls_) UpdateData(true);
  filter_.kinds.fill(on);
  filter_.zones.fill(on);
  filter_.allKinds = true;
  filter_.allZones = true;
  UpdateData(false);
}

void PlantSearchDlg::OnCommand(const platform::CommandEvent& event) {
  if (HandlePlantZoneButtons(*this, event, helpTopic_, [this](bool all) { SetAll(all); })) return;
  BaseDialog::OnCommand(event);
}

bool PlantSearchDlg::OnHelp() {
  OpenHelpLink(helpTopic_);
  return true;
}

bool RunPlantSearchDialog(bool select) {
  Settings* settings = Settings::Global();
  if (!settings || !settings->PlantSearchFilter) return false;
  PlantSearchFilter& filter = *settings->PlantSearchFilter;
  if (select) {
    PlantSelectDlg dialog(filter);
    return dialog.DoModal() == platform::kIdOk;
  }
  PlantSearchDlg dialog(filter);
  return dialog.DoModal() == platform::kIdOk;
}

bool PlantObjectMatchesFilter(Object& object, const PlantSearchFilter& filter) {
  auto* plant = dynamic_cast<Plant*>(&object);
  if (!plant) return false;
  const PlantInfo* info =
      plant->model && plant->model->entry() ? &plant->model->entry()->info : nullptr;
  // A plant without a model or library entry is still tested, by its own names and the default
  // zones and category.
  static const PlantInfo kNoInfo;
  if (!info) info = &kNoInfo;
  // Each name falls back separately: a plant with only its own common name is matched by that and
  // the library's botanical name.
  const std::string& common = plant->CustCommon.empty() ? info->commonName : plant->CustCommon;
  const std::string& botanical = plant->CustBot.empty() ? info->botanicalName : plant->CustBot;
  return filter.Matches(common, botanical, info->zones, info->category);
}

}  // namespace caldrix
