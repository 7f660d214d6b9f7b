#include "app/appuihost.h"

#include "app/helptopics.h"
#include "foundation/log.h"
#include "persist/installation.h"
#include "persist/opendocument.h"
#include "platform/cursor.h"
#include "scene/scene.h"

namespace caldrix {

void AppUiHost::ShowCursor(bool show) { platform::ShowCursor(show); }

void AppUiHost::OpenHelpLink(int topic) {
  const std::string page = GetHelpTopicPage(topic, GetInstallation().PhotoHelpWebsite);
  LogMessage("Opening help %s", page.c_str());
  OpenDocumentOrPost(page);
}

bool AppUiHost::IsWalkthroughRunning() const { return scene_.walkthrough; }

}  // namespace caldrix
