#pragma once

namespace caldrix {

// The render device as start-up and shut-down see it. The viewports make the device; the
// frame hands it to the application through this interface. UI thread only.
class AppDevice {
 public:
  virtual ~AppDevice() = default;

  // 0 software, 1 a device of the older class, 2 a full hardware device (kDeviceDx11Class).
  virtual int DeviceClass() = 0;
  // The system's basic display driver stands in for a real one.
  virtual bool IsBasicDisplayDriver() = 0;
  // Builds the shader table (after the settings are loaded).
  virtual void CreateShaders() = 0;
  // Releases everything on the GPU; the last step of shut-down before the log closes.
  virtual void Release() = 0;

  // What of the last frame's picture changes with time alone, so that the loop draws again
  // although nothing else changed.
  struct PictureMotion {
    bool animated = false;  // it showed items that move with the animation clock
    bool settling = false;  // it is still converging (an exposure adapting to the picture)
  };
  virtual PictureMotion LastPictureMotion() { return {}; }
};

}  // namespace caldrix
