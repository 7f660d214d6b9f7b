/*
 * Saves device options and writes them back at the end of a scope, and raises the export flag for
 * the length of another. Both objects refer to the device without owning it, so it must outlive
 * them.
 */
#include "render/device/renderdevicestateguard.h"

#include "render/device/device.h"

namespace caldrix {

namespace {
// The resolution of the screen, which a device outside output mode draws at.
constexpr int kScreenResolution = 96;
}  // namespace

// With the output mode off and a device resolution of 300, 96 is kept and later written back.
RenderDeviceStateGuard::RenderDeviceStateGuard(RenderDevice& device)
    : device_(device),
      outputMode_(device.highQualityMode),
      singlePass_(device.noAccumulation),
      outputResolution_(device.highQualityMode ? device.outputResolution : kScreenResolution) {}

RenderDeviceStateGuard::~RenderDeviceStateGuard() { Restore(); }

void RenderDeviceStateGuard::Restore() {
  device_.highQualityMode = outputMode_;
  device_.noAccumulation = singlePass_;
  device_.outputResolution = outputResolution_;
}

// A null device_ makes both ends of the scope do nothing.
ImageExportScope::ImageExportScope(RenderDevice* device, bool perspective)
    : device_(perspective ? nullptr : device) {
  if (device_) device_->imageExport = true;
}

ImageExportScope::~ImageExportScope() {
  if (device_) device_->imageExport = false;
}

}  // namespace caldrix
