#include "app/appuihost.h"

#include "app/app.h"
#include "app/helptopics.h"
#include "foundation/log.h"
#include "objects/cmd.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "persist/opendocument.h"
#include "platform/cursor.h"
#include "scene/scene.h"
#include "scene/scenehost.h"
#include "scene/soundsystem.h"

namespace caldrix {

namespace {

// "No program to show %s" and "This installation has no help".
constexpr uint32_t kNoViewerText = 9644;
constexpr uint32_t kNoHelpText = 19100;

// The page of `topic` in the local help folder `folder`: the topic's own, else the start
// page when the folder has no page for that topic (a help button then still opens the help),
// as a native path; the address as formed when neither is there (the desktop then says so).
std::string LocalHelpPage(int topic, const std::string& folder) {
  for (int shown : {topic, 0}) {
    const std::string full = GetFullDataPath(GetHelpTopicPage(shown, folder));
    if (!full.empty() && PortablePathKind(full) == platform::PathKind::kFile)
      return NativeDisplayPath(full);
  }
  return GetHelpTopicPage(topic, folder);
}

}  // namespace

void AppUiHost::ShowCursor(bool show) { platform::ShowCursor(show); }

void AppUiHost::OpenHelpLink(int topic) {
  const InstallationConstants& installation = GetInstallation();
  // The installed help file first; a ".chm" file too goes to the desktop's handler.
  if (!installation.PhotoHelpFile.empty()) {
    const std::string full = GetFullDataPath(installation.PhotoHelpFile);
    if (PortablePathKind(full) == platform::PathKind::kFile) {
      const std::string native = NativeDisplayPath(full);
      LogMessage("Opening help %s", native.c_str());
      const DesktopHandlers handlers = GetDesktopHandlers();
      if (!handlers.open || !handlers.open(native)) ShowErrorById(kNoViewerText, native);
      return;
    }
  }
  // A web address opens as it is; a local folder (the program's own help, relative to the
  // program folder) opens the topic's page in it. Without either the user learns that this
  // installation has no help.
  const std::string& website = installation.PhotoHelpWebsite;
  const std::string page = website.empty() || website.compare(0, 4, "http") == 0
                               ? website
                               : LocalHelpPage(topic, website);
  if (!page.empty()) LogMessage("Opening help %s", page.c_str());
  OpenConfiguredPage(page, kNoHelpText);
}

bool AppUiHost::IsWalkthroughRunning() const { return scene_.walkthrough; }

void AppUiHost::MuteAll() {
  if (SoundSystem* sound = SoundSystem::Current()) sound->MuteAll();
}

void AppUiHost::UnmuteAll() {
  if (SoundSystem* sound = SoundSystem::Current()) sound->UnmuteAll();
}

void AppUiHost::RaiseAnimationPause() {
  if (App* app = GetApp()) app->RaiseAnimationPause();
}

void AppUiHost::LowerAnimationPause() {
  if (App* app = GetApp()) app->LowerAnimationPause();
}

void AppUiHost::ShowContextHelp() { scene_.ShowContextHelp(); }

void AppUiHost::ExecuteCommand(std::unique_ptr<Cmd> command) {
  scene_.Host().ExecuteCommand(std::move(command));
}

bool AppUiHost::OnUnhandledKey(uint32_t virtualKey) {
  App* app = GetApp();
  return app && app->OnKeyDown(virtualKey);
}

}  // namespace caldrix
