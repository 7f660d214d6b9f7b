#pragma once

#include <memory>
#include <string>

namespace caldrix::platform {

// A VR headset reached through the system's OpenXR loader and runtime, with the OpenGL
// binding (XR_KHR_opengl_enable). Without a runtime, or a runtime without a headset, opening
// fails with a reason for the log. UI thread only.
class XrHeadset {
 public:
  ~XrHeadset();
  XrHeadset(const XrHeadset&) = delete;
  XrHeadset& operator=(const XrHeadset&) = delete;

  // The headset of the installed runtime, or null with `why` set: "no OpenXR runtime" (the
  // loader finds none), "no headset" (the runtime has no head-mounted display), or the
  // runtime's own refusal.
  static std::unique_ptr<XrHeadset> Open(const std::string& applicationName, std::string* why);

  // The runtime's name and the headset's, as the runtime reports them.
  const std::string& runtimeName() const { return runtimeName_; }
  const std::string& systemName() const { return systemName_; }

 private:
  XrHeadset() = default;

  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string runtimeName_;
  std::string systemName_;
};

}  // namespace caldrix::platform
