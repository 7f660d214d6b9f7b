#pragma once

#include <memory>
#include <string>

namespace caldrix {

namespace platform {
class XrHeadset;
}

// The walkthrough shown in a VR headset, through the platform's OpenXR layer. The program
// holds at most one session (StartVrSession); the walkthrough, the walkthrough's settings
// dialog and the program's exit end it. Where no runtime or no headset is present, Create
// fails and logs why; the walkthrough goes on on the screen. UI thread only.
class VrHeadset {
 public:
  VrHeadset();
  ~VrHeadset();

  // Starts the session: false, with the reason logged, when it cannot start.
  bool Create();
  // Frees everything and lets the runtime go.
  void Release();
  bool IsRunning() const { return headset_ != nullptr; }
  // Why the last Create failed ("no OpenXR runtime", "no headset", ...).
  const std::string& failure() const { return failure_; }

 private:
  std::unique_ptr<platform::XrHeadset> headset_;
  std::string failure_;
};

// The program's headset session: started on demand (true when one runs afterwards), the
// running one (null for none), and its end.
bool StartVrSession();
VrHeadset* GetVrSession();
void EndVrSession();

}  // namespace caldrix
