/*
 * Holds the installed settings host and answers device queries from the render device where a host
 * does not override them.
 */
#include "panels/settingsdlghost.h"

#include "render/device/device.h"

namespace caldrix {

namespace {
SettingsDlgHost* gHost = nullptr;
}  // namespace

int SettingsDlgHost::RunningDeviceType() const {
  const RenderDevice* device = Device();
  return device ? device->deviceType : kDeviceDx11Class;
}

std::string SettingsDlgHost::AdapterDescription() const {
  const RenderDevice* device = Device();
  return device ? device->adapterText : std::string();
}

SettingsDlgHost& GetSettingsDlgHost() {
  // Built on first use, it gives callers a valid reference even when no host is installed.
  static SettingsDlgHost neutral;
  return gHost ? *gHost : neutral;
}

void SetSettingsDlgHost(SettingsDlgHost* host) { gHost = host; }

}  // namespace caldrix
