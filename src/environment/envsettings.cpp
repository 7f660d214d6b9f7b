/*
 * Builds the environment dialog from five member pages and runs it modally. The pages live as long
 * as the frame they are added to, and RunEnvSettings creates a new frame for each run, so the
 * pages start from fresh members each time.
 */
#include "environment/envsettings.h"

#include "objects/cmd.h"

namespace caldrix {

namespace {

constexpr uint32_t kTimeTabText = 9608;      // "Denní období"
constexpr uint32_t kSkylineTabText = 9780;   // "Panorama"
constexpr uint32_t kSeasonTabText = 9606;    // "Roční období"
constexpr uint32_t kWeatherTabText = 10493;  // "Počasí"
constexpr uint32_t kWalkTabText = 9607;      // "Průchod"

}  // namespace

EnvSettings::EnvSettings() : SettingsFrame(kTemplateId, "EnvSettingsTab", kFallbackTopic) {
  AddPage(time_, kTimeTabText, 100);
  AddPage(skyline_, kSkylineTabText, 101);
  AddPage(season_, kSeasonTabText, 102);
  AddPage(weather_, kWeatherTabText, 103);
  AddPage(walkthrough_, kWalkTabText, 104);
}

bool RunEnvSettings(platform::Wnd* parent) {
  EnvSettings dialog;
  const int result = parent ? dialog.DoModal(parent) : dialog.DoModal();
  if (result != platform::kIdOk) return false;
  GetCmdServices().NoteChange();
  return true;
}

}  // namespace caldrix
