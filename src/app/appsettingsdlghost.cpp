#include "app/appsettingsdlghost.h"

#include "platform/wnd.h"
#include "scene/scenehost.h"
#include "ui/uihost.h"
#include "view/view.h"

namespace caldrix {

void AppSettingsDlgHost::DrawView() { view_.Draw(); }

// The reflection probes and the live global illumination capture the scene's light again.
void AppSettingsDlgHost::RestartLightCapture() {
  sceneHost_.InvalidateViewCaches();
}

void AppSettingsDlgHost::RepaintMainWindow() {
  UiHost* host = GetUiHost();
  platform::Wnd* main = host ? host->MainWindow() : nullptr;
  if (!main) return;
  main->Invalidate();
  main->Update();
}

}  // namespace caldrix
