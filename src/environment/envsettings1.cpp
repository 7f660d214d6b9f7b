/*
 * Lets the user pick one of four seasons and writes the pick to the settings on OK. The member
 * `season` carries the choice: the constructor copies it from the settings, OnCommand changes it,
 * and ShowSeason presses the toggle that matches.
 */
#include "environment/envsettings1.h"

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "objects/prop.h"
#include "panels/settingsdlghost.h"
#include "persist/settings.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// "Winter,Spring,Summer,Fall" and, with metric units, "...,Autumn".
constexpr uint32_t kSeasonNames = 9440;
constexpr uint32_t kSeasonNamesMetric = 9441;

}  // namespace

EnvSettings1::EnvSettings1() : SettingsPage(kTemplateId, kHelpTopic) {
  if (Settings* settings = Settings::Global()) season = settings->Season;
}

bool EnvSettings1::OnInitDialog() {
  const Settings* settings = Settings::Global();
  const std::vector<std::string> names = Prop::ParseList(
      GetResString(settings && settings->Metric ? kSeasonNamesMetric : kSeasonNames));
  for (size_t i = 0; i < toggles_.size(); ++i) {
    // A list with too few names leaves the remaining toggles without text instead of reading past
    // its end.
    const std::string name = i < names.size() ? names[i] : std::string();
    toggles_[i].canRelease = false;
    toggles_[i].Create(this, ItemRect(kToggleIds[i]), kToggleIds[i], name);
    toggles_[i].toolTip.Set(name, {}, 0);
  }
  if (names.size() >= 4) SetItemText(kFourthNameId, names[3]);
  ShowSeason();
  return SettingsPage::OnInitDialog();
}

void EnvSettings1::ShowSeason() {
  for (size_t i = 0; i < toggles_.size(); ++i) {
    // kSeasons and kToggleIds run in parallel: season 4 presses the third toggle. A stored value
    // that is not in kSeasons presses none.
    const bool down = kSeasons[i] == season;
    if (toggles_[i].down == down) continue;
    toggles_[i].down = down;
    toggles_[i].Invalidate();
  }
}

void EnvSettings1::OnCommand(const platform::CommandEvent& event) {
  for (size_t i = 0; i < kToggleIds.size(); ++i) {
    if (event.id != kToggleIds[i]) continue;
    season = kSeasons[i];
    ShowSeason();
    return;
  }
  SettingsPage::OnCommand(event);
}

void EnvSettings1::OnOK() {
  Settings* settings = Settings::Global();
  if (!settings || settings->Season == season) return;
  // Stored before the scene is told, so that the new season is in place when the notification is
  // handled.
  settings->Season = season;
  if (Scene* scene = GetSettingsDlgHost().GetScene()) scene->OnNotify(kSeasonChanged);
}

}  // namespace caldrix
