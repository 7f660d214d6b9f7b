#pragma once

namespace caldrix {

class RenderDevice;

// Keeps the render device's three output options for an off-screen job and puts them back
// when the job ends, on every way out: the output mode (`highQualityMode`), the single-pass
// flag (`noAccumulation`) and the output resolution in dots per inch (`outputResolution`,
// kept as 96 when the output mode was off). The job sets the options it needs after making
// the guard. UI thread.
class RenderDeviceStateGuard {
 public:
  explicit RenderDeviceStateGuard(RenderDevice& device);
  ~RenderDeviceStateGuard();
  RenderDeviceStateGuard(const RenderDeviceStateGuard&) = delete;
  RenderDeviceStateGuard& operator=(const RenderDeviceStateGuard&) = delete;

  // Writes the kept options back (again at the end).
  void Restore();

 private:
  RenderDevice& device_;
  bool outputMode_;
  bool singlePass_;
  int outputResolution_;
};

// Raises the device's image-export flag while a view other than the perspective is rendered
// into a picture file or for the printer, and lowers it on every way out. No device, or a
// perspective view, leaves the flag alone. UI thread.
class ImageExportScope {
 public:
  ImageExportScope(RenderDevice* device, bool perspective);
  ~ImageExportScope();
  ImageExportScope(const ImageExportScope&) = delete;
  ImageExportScope& operator=(const ImageExportScope&) = delete;

 private:
  RenderDevice* device_;
};

}  // namespace caldrix
