#pragma once

#include <memory>

#include "app/appdevice.h"

namespace caldrix {

class RenderDevice;

// The program's render device as the application drives it: made with the main frame (on a
// context that shares with the windows when there is a display, else a headless one), its
// shader table built after the settings, everything released last at shut-down.
class RenderAppDevice final : public AppDevice {
 public:
  // Makes the device with a back buffer of `width` x `height`; the display size goes to the
  // log. Without an OpenGL 4.5 device the program ends through the fatal-error report.
  RenderAppDevice(int width, int height, int displayWidth, int displayHeight);
  ~RenderAppDevice() override;

  int DeviceClass() override;
  bool IsBasicDisplayDriver() override { return false; }
  void CreateShaders() override;
  void Release() override;
  PictureMotion LastPictureMotion() override;

  RenderDevice& device() { return *device_; }

 private:
  std::unique_ptr<RenderDevice> device_;
  bool shaders_ = false;
};

}  // namespace caldrix
