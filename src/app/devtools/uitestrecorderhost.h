#pragma once

#include <functional>
#include <string>

namespace caldrix {

namespace platform {
struct InputRecord;
}

// What the UI-test recorder needs of the running program: its options dialogs, the design,
// the window layout, the input stream and the main frame's playback timer. The main frame
// provides the real one; tests provide their own. UI thread only.
class UITestRecorderHost {
 public:
  virtual ~UITestRecorderHost() = default;

  // The options dialogs; the values come in as remembered and go out as chosen (and are
  // remembered by the dialog). False on Cancel.
  virtual bool AskRecordOptions(bool& newFile) = 0;
  virtual bool AskPlayOptions(bool& loop, bool& randomDelay, bool& newFile) = 0;
  // Asks to save a modified design, then starts a new one; false when the user cancelled.
  virtual bool StartNewDesign() = 0;
  // Drops the design without asking and opens the sample design in its place.
  virtual void OpenSampleDesign() = 0;
  // False when the file manager says `path` cannot be written.
  virtual bool IsWritable(const std::string& path) = 0;
  // Puts the windows in the layout every recording and playback starts from.
  virtual void ResetUiState() = 0;
  // Sends every input record the program's windows get to `observer` (empty: none).
  virtual void WatchInput(std::function<void(const platform::InputRecord&)> observer) = 0;
  // Plays one record back; false when none of the program's windows took it.
  virtual bool InjectInput(const platform::InputRecord& record) = 0;
  // The main frame's 1 ms playback timer, which calls UITestRecorder::Step.
  virtual void StartPlaybackTimer() = 0;
  virtual void KillPlaybackTimer() = 0;
  // Blocks the UI thread for `ms` milliseconds (the random playback delay).
  virtual void Sleep(int ms) = 0;
};

}  // namespace caldrix
