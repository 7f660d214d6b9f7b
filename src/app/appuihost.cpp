#include "app/appuihost.h"

#include "app/app.h"
#include "app/helptopics.h"
#include "foundation/log.h"
#include "objects/cmd.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "platform/cursor.h"
#include "scene/scene.h"
#include "scene/scenehost.h"

namespace caldrix {

void AppUiHost::ShowCursor(bool show) { platform::ShowCursor(show); }

void AppUiHost::OpenHelpLink(int topic) {
  const std::string page = GetHelpTopicPage(topic, GetInstallation().PhotoHelpWebsite);
  LogMessage("Opening help %s", page.c_str());
  if (const DesktopHandlers handlers = GetDesktopHandlers(); handlers.open) handlers.open(page);
}

bool AppUiHost::IsWalkthroughRunning() const { return scene_.walkthrough; }

void AppUiHost::ShowContextHelp() { scene_.ShowContextHelp(); }

void AppUiHost::ExecuteCommand(std::unique_ptr<Cmd> command) {
  scene_.Host().ExecuteCommand(std::move(command));
}

bool AppUiHost::OnUnhandledKey(uint32_t virtualKey) {
  App* app = GetApp();
  return app && app->OnKeyDown(virtualKey);
}

}  // namespace caldrix
