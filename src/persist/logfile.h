#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace caldrix {

// The program log file: every line the logger receives, as
// "[Frame %u] %02d:%02d:%02d.%02d %s\r\n" (frame number, local hour, minute and second, the
// milliseconds since start modulo 100, the text), in UTF-16LE after a byte-order mark. Each
// line reaches the disk at once, so the log survives a crash. While open it is the logger's
// sink.
class LogFile {
 public:
  // "temp\log_photo.txt" in the user-data folder.
  static constexpr std::string_view kDefaultPath = "temp\\log_photo.txt";

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Creates the file at a portable path (empty: the user-data folder's
  // "temp\log_photo.txt", its folder created when missing) and makes it the logger's sink.
  // A log already there (the previous run's) becomes "<name>_previous<extension>" beside it,
  // replacing the one before; with `append` (the restart after a lost graphics device) the
  // new lines go on after the old ones instead. False, with the logger left as it was, when
  // the file cannot be created: the program then runs without a log.
  bool Open(std::string_view path = {}, bool append = false);
  // Stops being the sink and closes the file.
  void Close();
  bool IsOpen() const;
  // The portable path of the open file.
  const std::string& path() const { return path_; }

  // Where frame numbers come from (the application's frame counter); 0 without one.
  using FrameProvider = std::function<uint32_t()>;
  void SetFrameProvider(FrameProvider provider);

  // Where the stamp's time comes from: the local time of day and the program's millisecond
  // clock. Without one, the system's local time and platform::TimeMicroseconds.
  struct Stamp {
    int hour = 0;
    int minute = 0;
    int second = 0;
    uint32_t milliseconds = 0;
  };
  using ClockProvider = std::function<Stamp()>;
  void SetClockProvider(ClockProvider provider);

  // Writes one line in the file's form (also used for lines that bypass the logger).
  void Write(std::string_view text);
  // The same from a thread that must not wait for the log (a write under way drops the
  // line: false).
  bool TryWrite(std::string_view text);

  // For the crash handler, which may write the file no other way: the open file's
  // descriptor (−1 while none is open) and the frame number of the last line written.
  int descriptor() const { return descriptor_.load(); }
  uint32_t lastFrame() const { return lastFrame_.load(); }

 private:
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::atomic<int> descriptor_{-1};
  std::atomic<uint32_t> lastFrame_{0};
  std::string path_;
  FrameProvider frames_;
  ClockProvider clock_;

  // Writes the line; the caller holds mutex_.
  void WriteLocked(std::string_view text);
};

}  // namespace caldrix
