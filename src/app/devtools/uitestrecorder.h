#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inputrecord.h"

namespace caldrix {

class UITestRecorderHost;

// A developer tool for repeatable interface tests: records the mouse and key input that the
// program's windows get into a recording file, and plays such a file back later, one record
// per tick of the main frame's playback timer. At most one exists at a time (the current
// one, below). UI thread only.
//
// Recording file: UTF-16LE text with the mark FF FE, one record a line, CR LF line ends;
// "M,dx,dy,data,flags" for a mouse record, "K,vk,scan,flags" for a key record, every number
// the unsigned decimal of the stored 32-bit value (a wheel delta of -120 is 4294967176).
// Reading also takes 8-bit text, and stops at the first line that is neither form.
class UITestRecorder {
 public:
  enum State : int32_t {
    kIdle = 0,
    kPlaying = 1,
    kRecording = 2,
    kPlaybackStopped = 3,
    kRecordingStopped = 4,
  };

  // Shows the options dialog for recording (`record`) or playback of `path` and starts, as
  // far as the user and the file let it; it stays idle otherwise (a cancelled dialog, an
  // unwritable recording path, an unreadable recording). `host` must outlive the recorder.
  UITestRecorder(UITestRecorderHost& host, std::string path, bool record);
  ~UITestRecorder();
  UITestRecorder(const UITestRecorder&) = delete;
  UITestRecorder& operator=(const UITestRecorder&) = delete;

  // One playback step, on a tick of the playback timer while playing: plays the next
  // record, or at the end starts the next loop. False when playback has ended (stopped).
  bool Step();
  // Ends recording (writing the file) or playback, with a message; stops watching the input
  // and kills the playback timer. Nothing but the timer for a recorder that is not running.
  void Stop();

  State state() const { return state_; }
  const std::string& path() const { return path_; }
  const std::vector<platform::InputRecord>& events() const { return events_; }
  int iteration() const { return iteration_; }

  // One line of a recording file (without its line end), and the record a line gives
  // (nothing for a line that is neither a mouse nor a key line).
  static std::string FormatLine(const platform::InputRecord& record);
  static std::optional<platform::InputRecord> ParseLine(std::string_view line);
  // Reads the records of the recording file `path` up to its first malformed line; false
  // when the file cannot be opened.
  static bool ReadFile(const std::string& path, std::vector<platform::InputRecord>& records);
  // Writes a recording file in place of `path`; false when any of it could not be written
  // (the old file, if any, then stays).
  static bool WriteFile(const std::string& path, const std::vector<platform::InputRecord>& records);

 private:
  void StartRecording();
  void StartPlayback();
  void OnInput(const platform::InputRecord& record);
  void SaveRecording();

  UITestRecorderHost& host_;
  std::string path_;
  std::vector<platform::InputRecord> events_;
  size_t nextEvent_ = 0;
  State state_ = kIdle;
  bool watching_ = false;
  bool loop_ = false;
  bool randomDelay_ = false;
  bool newFile_ = false;
  int iteration_ = 0;
};

// The current recorder (null when none): the overlay text, the viewports' cursor handling
// and the Esc hot key ask it.
UITestRecorder* CurrentUITestRecorder();
// Stops and deletes the current recorder, if any.
void EndUITestRecorder();
// Commands 1257 and 1258: end the current recorder, ask for the recording file and make a
// recorder for it the current one (whatever it then decides).
void StartUIRecording(UITestRecorderHost& host);
void StartUIPlayback(UITestRecorderHost& host);

}  // namespace caldrix
