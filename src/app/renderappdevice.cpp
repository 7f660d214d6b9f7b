#include "app/renderappdevice.h"

#include "render/device/device.h"
#include "render/shaders/shaderprogram.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

RenderAppDevice::RenderAppDevice(int width, int height, int displayWidth, int displayHeight)
    : device_(std::make_unique<RenderDevice>()) {
  device_->Create(nullptr, width, height, displayWidth, displayHeight);
}

RenderAppDevice::~RenderAppDevice() { Release(); }

int RenderAppDevice::DeviceClass() { return device_->deviceType; }

void RenderAppDevice::CreateShaders() {
  // The first frame waits only for the programs it draws with; the rest are read from the
  // program cache or compiled when first drawn with.
  SetShaderProgramsOnFirstUse(true);
  caldrix::CreateShaders();
  shaders_ = true;
}

AppDevice::PictureMotion RenderAppDevice::LastPictureMotion() {
  return {device_->pictureAnimated, device_->pictureSettling};
}

void RenderAppDevice::Release() {
  if (shaders_) ReleaseShaders();
  shaders_ = false;
  if (device_->IsCreated()) device_->Release();
}

}  // namespace caldrix
