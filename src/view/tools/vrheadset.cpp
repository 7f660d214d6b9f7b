#include "view/tools/vrheadset.h"

#include "foundation/log.h"
#include "platform/xrheadset.h"

namespace caldrix {

namespace {

std::unique_ptr<VrHeadset>& Session() {
  static std::unique_ptr<VrHeadset> session;
  return session;
}

}  // namespace

VrHeadset::VrHeadset() = default;

VrHeadset::~VrHeadset() { Release(); }

bool VrHeadset::Create() {
  Release();
  failure_.clear();
  std::unique_ptr<platform::XrHeadset> headset = platform::XrHeadset::Open("Caldrix", &failure_);
  if (!headset) {
    LogMessage("Unable to initialize Oculus Headset: %s", failure_.c_str());
    return false;
  }
  // The headset's eye images need the runtime's OpenGL session binding, which this build
  // does not make: the headset is named and let go, and the walkthrough stays on the screen.
  failure_ = "no headset session on this system";
  LogMessage("Unable to create Oculus Headset: %s (%s, %s)", failure_.c_str(),
             headset->runtimeName().c_str(), headset->systemName().c_str());
  return false;
}

void VrHeadset::Release() { headset_.reset(); }

bool StartVrSession() {
  std::unique_ptr<VrHeadset>& session = Session();
  if (session && session->IsRunning()) return true;
  session = std::make_unique<VrHeadset>();
  if (session->Create()) return true;
  session.reset();
  return false;
}

VrHeadset* GetVrSession() { return Session().get(); }

void EndVrSession() { Session().reset(); }

}  // namespace caldrix
