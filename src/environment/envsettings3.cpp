/*
 * Keeps the time-of-day controls, the page's `values` and the global Settings in step while the
 * dialog is open. The constructor copies Settings into `values` and `opening`. The handlers then
 * either let the data exchange read the controls or set a field themselves, and both ways end in
 * Apply, which stores what differs and asks for a redraw. The hour has two controls, the list and
 * the slider; neither is read by the exchange, so their handlers must set values.hour before
 * calling UpdateData(true). The sunrise and sunset hours kept in the page tell Apply when the hour
 * list needs refilling.
 */
#include "environment/envsettings3.h"

#include <cmath>
#include <vector>

#include "environment/customtimedlg.h"
#include "environment/locationdlg.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/settingsdlghost.h"
#include "persist/settings.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/text.h"
#include "render/probemgr.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kCustomTimeTextId = 10814;  // "Uživatelský čas..."
constexpr uint32_t kMoonNamesId = 10030;       // "Žádný,1/8,1/4,1/2,3/4,Plný,Harvest"
constexpr uint32_t kNorthChanged = 5;          // scene notification: north moved

std::string AngleText(float degrees) { return FormatUnitValue(kUnitAngle, degrees, 1); }

}  // namespace

void GetSunHours(int& sunrise, int& sunset) {
  sunrise = 6;
  sunset = 18;
  Settings* settings = Settings::Global();
  if (!settings || !settings->Location.IsValid()) return;
  sunrise = static_cast<int>(std::round(settings->Location.sunrise));
  sunset = static_cast<int>(std::round(settings->Location.sunset));
}

void ShowEnvironmentChange() {
  // The probes captured the old environment.
  ReleaseEnvironmentProbes();
  // Drawn after the release, so that this picture cannot use the old probes.
  GetSettingsDlgHost().DrawView();
}

// Without Settings the struct's defaults stay. The sun hours are read here so that the first
// FillHours has them and the first Apply compares against real values.
EnvSettings3::EnvSettings3() : LiveSettingsPage(kTemplateId, kHelpTopic) {
  if (Settings* settings = Settings::Global()) {
    values.hour = settings->HourOfDay;
    values.moonStyle = static_cast<int>(settings->MoonStyle);
    values.skyStyle = settings->SkyStyle;
    values.north = settings->CompassAngle;
    values.locationEnabled = settings->Location.enabled;
  }
  GetSunHours(sunriseHour, sunsetHour);
  opening = values;
}

bool EnvSettings3::OnInitDialog() {
  hourSlider_.CreateFromPlaceholder(*this, kHourSliderId, 0.0f, 23.0f);
  northSlider_.CreateFromPlaceholder(*this, kNorthSliderId, -360.0f, 360.0f);
  if (auto* moon = Item<platform::DropList>(kMoonListId)) {
    std::vector<std::string> names;
    // One resource string holds the names, separated by commas. The position in the list is the
    // number stored as MoonStyle, so the order of the names matters.
    SplitString(GetResString(kMoonNamesId), names, ',');
    for (const std::string& name : names) moon->AddItem(name);
  }
  FillHours();
  skyStyle_ = MakeSkyStyleThumbnail(*this, kSkyStyleId);
  if (skyStyle_) skyStyle_->SetPath(values.skyStyle);
  const bool result = SettingsPage::OnInitDialog();
  EnableItem(kLocationButtonId, values.locationEnabled);
  return result;
}

// Builds one row for each hour and the custom entry after them. SyncHourControls and OnHourChosen
// rely on this layout: the row index is the hour, and the last row is the custom one. Clearing
// drops the selection, so the sync at the end sets it again.
void EnvSettings3::FillHours() {
  auto* list = Item<platform::DropList>(kHourListId);
  if (!list) return;
  std::vector<std::string> hours;
  FillHourList(hours, SunHours{static_cast<float>(sunriseHour), static_cast<float>(sunsetHour)});
  list->Clear();
  for (const std::string& text : hours) list->AddItem(text);
  list->AddItem(GetResString(kCustomTimeTextId));
  SyncHourControls();
}

// Shows values.hour in the list and the slider. 14.5 splits into 14 and 30 minutes: the last row
// reads as that time and is selected, and the slider stands at 14. 14.0 selects row 14. A
// remainder below half a minute rounds to 0 and is shown as the whole hour.
void EnvSettings3::SyncHourControls() {
  auto* list = Item<platform::DropList>(kHourListId);
  const float whole = std::trunc(values.hour);
  const int minutes = static_cast<int>(std::round((values.hour - whole) * 60.0f));
  if (list && list->Count() > 0) {
    const int last = list->Count() - 1;
    // The last entry shows an exact time while one is set, else its own words.
    const std::string text =
        minutes != 0 ? FormatTimeOfDay(values.hour) : GetResString(kCustomTimeTextId);
    // The replaced entry is added at the end again, so it stays the last row. The selection is set
    // after the swap, because deleting the selected row would lose it.
    if (list->ItemText(last) != text) {
      list->DeleteItem(last);
      list->AddItem(text);
    }
    list->SetCurSel(minutes != 0 ? last : static_cast<int>(whole));
  }
  hourSlider_.SetPos(whole);
}

// Exchanges moon, north, location switch and sky style; the hour is left to its own handlers.
// Showing the values does not apply them, reading them does.
void EnvSettings3::DoDataExchange(bool save) {
  int moon = values.moonStyle;
  ExchangeCombo(save, kMoonListId, moon);
  ExchangeCheck(save, kLocationCheckId, values.locationEnabled);
  if (save) {
    values.moonStyle = moon;
    values.north = northSlider_.value;
    if (skyStyle_) values.skyStyle = skyStyle_->path();
  } else {
    northSlider_.SetPos(values.north);
  }
  // Rewritten in both directions, so the text follows the slider after a drag.
  SetItemText(kNorthEditId, AngleText(values.north));
  EnableItem(kLocationButtonId, values.locationEnabled);
  if (save) Apply(values);
}

// Compares with the live Settings rather than with `opening`, so a repeated call with the same
// values stores nothing and draws nothing. However many fields differ, there is one redraw at the
// end.
void EnvSettings3::Apply(const Values& v) {
  Settings* settings = Settings::Global();
  if (!settings) return;
  bool changed = false;
  if (!platform::EqualsNoCase(v.skyStyle, settings->SkyStyle)) {
    settings->SkyStyle = v.skyStyle;
    changed = true;
  }
  if (static_cast<uint32_t>(v.moonStyle) != settings->MoonStyle) {
    settings->MoonStyle = static_cast<uint32_t>(v.moonStyle);
    changed = true;
  }
  if (v.hour != settings->HourOfDay) {
    settings->HourOfDay = v.hour;
    changed = true;
  }
  if (v.north != settings->CompassAngle) {
    settings->CompassAngle = v.north;
    changed = true;
    // Sent after the new angle is stored, so a scene that reads the setting sees the new north.
    if (Scene* scene = GetSettingsDlgHost().GetScene()) scene->OnNotify(kNorthChanged);
  }
  if (v.locationEnabled != settings->Location.enabled) {
    settings->Location.enabled = v.locationEnabled;
    settings->Location.recheck = true;
    changed = true;
  }
  int sunrise = 6, sunset = 18;
  // Read after the location switch is stored, since GetSunHours consults the location. The
  // comparison also catches what the location dialog changed: if sunrise moves from 6 to 5, the
  // list is refilled and the view redrawn even when no field of `v` differs.
  GetSunHours(sunrise, sunset);
  if (sunrise != sunriseHour || sunset != sunsetHour) {
    sunriseHour = sunrise;
    sunsetHour = sunset;
    // Without a window there is no list to fill; the new hours are just remembered.
    if (IsWindow()) FillHours();
    changed = true;
  }
  if (changed) ShowEnvironmentChange();
}

// The last row opens the dialog for an exact time, another row is the hour itself. When the dialog
// is cancelled values.hour is unchanged, and the sync moves the selection from the custom row back
// to the one that fits it.
void EnvSettings3::OnHourChosen() {
  auto* list = Item<platform::DropList>(kHourListId);
  if (!list) return;
  const int index = list->CurSel();
  if (index == list->Count() - 1) {
    const Settings* settings = Settings::Global();
    CustomTimeDlg dialog(values.hour, settings ? settings->Hour24 : true);
    if (dialog.DoModal(this) == platform::kIdOk) values.hour = dialog.GetHour();
  } else if (index >= 0) {
    values.hour = static_cast<float>(index);
  }
  SyncHourControls();
  UpdateData(true);
}

void EnvSettings3::OnLocationCheck() {
  UpdateData(true);
  Settings* settings = Settings::Global();
  // Lighting by the location needs a confirmed location with plausible sun times: the
  // location dialog asks for one, and without it the box goes off again.
  if (values.locationEnabled && settings && !settings->Location.IsValid()) {
    // A location the dialog stores is checked afresh.
    LocationDlg dialog;
    dialog.DoModal(this);
    if (!settings->Location.IsValid()) {
      values.locationEnabled = false;
      // Clears the tick in the control as well. Otherwise the UpdateData(true) below would read
      // the box as still ticked and switch the location on again.
      UpdateData(false);
    }
    UpdateData(true);
  }
}

void EnvSettings3::OnLocationButton() {
  LocationDlg dialog;
  dialog.DoModal(this);
  // The dialog changes no control of this page; the exchange is run so that Apply notices new sun
  // hours.
  UpdateData(true);
}

void EnvSettings3::OnSkyStyleChosen() {
  // Only the style is new: the other controls are not read again.
  if (skyStyle_) values.skyStyle = skyStyle_->path();
  SetItemText(kNorthEditId, AngleText(values.north));
  EnableItem(kLocationButtonId, values.locationEnabled);
  Apply(values);
}

void EnvSettings3::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kSkyStyleId && event.code == 0) return OnSkyStyleChosen();
  if (event.id == kHourListId && event.code == platform::DropList::kSelChange)
    return OnHourChosen();
  if (event.id == kMoonListId && event.code == platform::DropList::kSelChange) {
    UpdateData(true);
    return;
  }
  if (event.id == kNorthEditId && event.code == platform::EditBox::kKillFocus) {
    std::string text = ItemText(kNorthEditId);
    NormalizeNumberText(text);
    values.north = ParseAngle(text);
    northSlider_.SetPos(values.north);
    SetItemText(kNorthEditId, AngleText(values.north));
    // Applied directly, because an exchange would take north from the slider instead of the typed
    // value.
    Apply(values);
    return;
  }
  if (event.id == kLocationCheckId && event.code == 0) return OnLocationCheck();
  if (event.id == kLocationButtonId && event.code == 0) return OnLocationButton();
  SettingsPage::OnCommand(event);
}

void EnvSettings3::OnScroll(const platform::ScrollEvent& event) {
  if (event.source == &hourSlider_) {
    // Dragging gives whole hours: 14.7 becomes 14, and the minutes of an exact time are dropped.
    // The sync then puts the slider itself on the whole hour.
    values.hour = std::trunc(hourSlider_.value);
    if (auto* list = Item<platform::DropList>(kHourListId))
      list->SetCurSel(static_cast<int>(values.hour));
    SyncHourControls();
    UpdateData(true);
    return;
  }
  if (event.source == &northSlider_) {
    UpdateData(true);
    return;
  }
  SettingsPage::OnScroll(event);
}

}  // namespace caldrix
