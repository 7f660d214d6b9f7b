#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace caldrix {

// The program log file: every line the logger receives, as
// "[Frame %u] %02d:%02d:%02d.%02d %s\r\n" (frame number, local hour, minute and second, the
// milliseconds since start modulo 100, the text). Each line reaches the disk at once, so
// the log survives a crash. While open it is the logger's sink.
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
  // replacing the one before. False, with the logger left as it was, when the file cannot be
  // created.
  bool Open(std::string_view path = {});
  // Stops being the sink and closes the file.
  void Close();
  bool IsOpen() const;
  // The portable path of the open file.
  const std::string& path() const { return path_; }

  // Where frame numbers come from (the application's frame counter); 0 without one.
  using FrameProvider = std::function<uint32_t()>;
  void SetFrameProvider(FrameProvider provider);

  // Writes one line in the file's form (also used for lines that bypass the logger).
  void Write(std::string_view text);

 private:
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::string path_;
  FrameProvider frames_;
};

}  // namespace caldrix
