#include "environment/envsettings.h"

namespace caldrix {

namespace {

constexpr uint32_t kTimeTabText = 9608;      // "Denní období"
constexpr uint32_t kSkylineTabText = 9780;   // "Panorama"
constexpr uint32_t kWeatherTabText = 10493;  // "Počasí"

}  // namespace

EnvSettings::EnvSettings() : SettingsFrame(kTemplateId, "EnvSettingsTab", kFallbackTopic) {
  AddPage(time_, kTimeTabText, 100);
  AddPage(skyline_, kSkylineTabText, 101);
  AddPage(weather_, kWeatherTabText, 103);
}

bool RunEnvSettings() {
  EnvSettings dialog;
  return dialog.DoModal() == platform::kIdOk;
}

}  // namespace caldrix
