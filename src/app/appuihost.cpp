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

namespace caldrix {

void AppUiHost::ShowCursor(bool show) { platform::ShowCursor(show); }

void AppUiHost::OpenHelpLink(int topic) {
  const InstallationConstants& installation = GetInstallation();
  const DesktopHandlers handlers = GetDesktopHandlers();
  if (!handlers.open) return;
  // The installed help file first; a ".chm" file too goes to the desktop's handler.
  if (!installation.PhotoHelpFile.empty()) {
    const std::string full = GetFullDataPath(installation.PhotoHelpFile);
    if (PortablePathKind(full) == platform::PathKind::kFile) {
      const std::string native = NativeDisplayPath(full);
      LogMessage("Opening help %s", native.c_str());
      handlers.open(native);
      return;
    }
  }
  const std::string& website = installation.PhotoHelpWebsite;
  if (website.empty()) return;
  // A web address opens as it is; a local folder opens the topic's page in it.
  const std::string page =
      website.compare(0, 4, "http") == 0 ? website : GetHelpTopicPage(topic, website);
  if (page.empty()) return;
  LogMessage("Opening help %s", page.c_str());
  OpenDocumentOrPost(page);
}

bool AppUiHost::IsWalkthroughRunning() const { return scene_.walkthrough; }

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
