/*
 * Holds one program-wide host pointer, null until set; a host must be uninstalled before it is
 * destroyed.
 */
#include "panels/panelhost.h"

namespace caldrix {

namespace {
PanelHost* installedHost = nullptr;
}

PanelHost* GetPanelHost() { return installedHost; }
void SetPanelHost(PanelHost* host) { installedHost = host; }

}  // namespace caldrix
