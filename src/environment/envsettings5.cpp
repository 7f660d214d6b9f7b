/*
 * Keeps the snow settings on the page and in the global Settings equal. The four levels travel as
 * one array, and the range tables, the settings fields, the sliders and their labels share its
 * index order. The sliders are what the data exchange reads: a typed number is first clamped and
 * put on its slider, then read back from there. Reading ends in Apply, which stores the levels
 * that differ and asks for one redraw.
 */
#include "environment/envsettings5.h"

#include <cmath>

#include "environment/envsettings3.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "persist/settings.h"
#include "platform/editbox.h"

namespace caldrix {

namespace {

// Indexed as level, patch size, patch density, snowfall. The same limits serve the sliders and the
// typed numbers.
constexpr std::array<int, 4> kSnowMinimum = {1, 0, 0, 0};
constexpr std::array<int, 4> kSnowMaximum = {100, 100, 100, 3};
// "Žádné", "Nízká", "Střední", "Vysoká".
constexpr std::array<uint32_t, 4> kSnowLevelNames = {6678, 9602, 9603, 9604};

// Pointers into `s` in the order of Values::levels, so that the constructor can read and Apply can
// write in a loop. They are valid as long as `s` is.
std::array<int32_t*, 4> Fields(Settings& s) {
  return {&s.SnowLevel, &s.SnowPatchSize, &s.SnowPatchDensity, &s.Snowfall};
}

}  // namespace

EnvSettings5::EnvSettings5() : LiveSettingsPage(kTemplateId, kHelpTopic) {
  if (Settings* settings = Settings::Global()) {
    values.addSnow = settings->AddSnow;
    const std::array<int32_t*, 4> fields = Fields(*settings);
    for (size_t i = 0; i < 4; ++i) values.levels[i] = *fields[i];
  }
  opening = values;
}

bool EnvSettings5::OnInitDialog() {
  for (size_t i = 0; i < 4; ++i)
    sliders_[i].CreateFromPlaceholder(*this, kSliderIds[i], static_cast<float>(kSnowMinimum[i]),
                                      static_cast<float>(kSnowMaximum[i]));
  return SettingsPage::OnInitDialog();
}

// Labels are refreshed in both directions, but Settings are written only after reading the
// controls.
void EnvSettings5::DoDataExchange(bool save) {
  ExchangeCheck(save, kSnowCheckId, values.addSnow);
  for (size_t i = 0; i < 4; ++i) {
    if (save)
      values.levels[i] = static_cast<int>(std::lround(sliders_[i].value));
    else
      sliders_[i].SetPos(static_cast<float>(values.levels[i]));
  }
  UpdateLabels();
  if (save) Apply(values);
}

void EnvSettings5::UpdateLabels() {
  // Runs over the three edits; the fourth level, snowfall, has no edit and is shown as a word
  // below.
  for (size_t i = 0; i < kEditIds.size(); ++i)
    SetItemText(kEditIds[i], std::to_string(values.levels[i]));
  // The constructor takes the stored level as it is, so it is clamped before it indexes the four
  // names: a 7 would show the name for 3.
  const int fall = ClampInt(values.levels[3], 0, 3);
  SetItemText(kSnowfallLabelId, GetResString(kSnowLevelNames[static_cast<size_t>(fall)]));
  for (size_t i = 0; i < 4; ++i) {
    EnableItem(kLabelIds[i], values.addSnow);
    sliders_[i].Enable(values.addSnow);
  }
  for (int id : kEditIds) EnableItem(id, values.addSnow);
  EnableItem(kSnowfallLabelId, values.addSnow);
}

void EnvSettings5::Apply(const Values& v) {
  Settings* settings = Settings::Global();
  if (!settings) return;
  bool changed = false;
  if (v.addSnow != settings->AddSnow) {
    settings->AddSnow = v.addSnow;
    changed = true;
  }
  const std::array<int32_t*, 4> fields = Fields(*settings);
  for (size_t i = 0; i < 4; ++i) {
    if (*fields[i] == v.levels[i]) continue;
    *fields[i] = v.levels[i];
    changed = true;
  }
  if (changed) ShowEnvironmentChange();
}

void EnvSettings5::OnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::EditBox::kKillFocus) {
    for (size_t i = 0; i < kEditIds.size(); ++i) {
      if (event.id != kEditIds[i]) continue;
      // A typed 250 becomes 100; a 0 becomes 1 for the level but stays 0 for the patches.
      const int value =
          ClampInt(LeadingInt(ItemText(kEditIds[i])), kSnowMinimum[i], kSnowMaximum[i]);
      SetItemText(kEditIds[i], std::to_string(value));
      // Set before the exchange, which would otherwise read the old position and undo the typed
      // number.
      sliders_[i].SetPos(static_cast<float>(value));
      UpdateData(true);
      return;
    }
  }
  if (event.code == 0 && event.id == kSnowCheckId) {
    UpdateData(true);
    return;
  }
  SettingsPage::OnCommand(event);
}

void EnvSettings5::OnScroll(const platform::ScrollEvent& event) {
  for (Slider& slider : sliders_) {
    if (event.source == &slider) {
      UpdateData(true);
      return;
    }
  }
  SettingsPage::OnScroll(event);
}

}  // namespace caldrix
