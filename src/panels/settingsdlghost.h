#pragma once

#include <string>

namespace caldrix {

class Scene;

// What the settings dialogs need of the application above them: the view they redraw while
// the user changes a value, the running render device, and the open design. The
// application implements it and installs it; without one (tests of single pages) nothing is
// redrawn and the device is read from the render library. UI thread only.
class SettingsDlgHost {
 public:
  virtual ~SettingsDlgHost() = default;

  // Draws one frame of the view at once, so a change shows while the dialog is open.
  virtual void DrawView() {}
  // The running device's type (kDeviceSoftware, kDeviceDx10Class, kDeviceDx11Class) and the
  // description of its graphics adapter; by default those of the render library's device
  // (a full device when there is none).
  virtual int RunningDeviceType() const;
  virtual std::string AdapterDescription() const;
  // The open design; null without one.
  virtual Scene* GetScene() { return nullptr; }
  // The live global illumination and the environment probes start their capture again (a
  // change of the white balance changes every captured light).
  virtual void RestartLightCapture() {}
  // Repaints the main window and everything in it at once.
  virtual void RepaintMainWindow() {}
};

// The installed host, or a neutral one. Not owned; null uninstalls.
SettingsDlgHost& GetSettingsDlgHost();
void SetSettingsDlgHost(SettingsDlgHost* host);

}  // namespace caldrix
