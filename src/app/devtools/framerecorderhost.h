#pragma once

#include "app/devtools/uitestrecorderhost.h"

namespace caldrix {

class AppWin;

// The UI-test recorder's host in the running program: its dialogs, the open design, the
// palette, the toolkit's input stream and the main frame's playback timer.
class FrameRecorderHost final : public UITestRecorderHost {
 public:
  // `frame` must outlive the host.
  explicit FrameRecorderHost(AppWin& frame) : frame_(frame) {}

  bool AskRecordOptions(bool& newFile) override;
  bool AskPlayOptions(bool& loop, bool& randomDelay, bool& newFile) override;
  bool StartNewDesign() override;
  void OpenSampleDesign() override;
  bool IsWritable(const std::string& path) override;
  void ResetUiState() override;
  void WatchInput(std::function<void(const platform::InputRecord&)> observer) override;
  bool InjectInput(const platform::InputRecord& record) override;
  void StartPlaybackTimer() override;
  void KillPlaybackTimer() override;
  void Sleep(int ms) override;

 private:
  AppWin& frame_;
};

}  // namespace caldrix
