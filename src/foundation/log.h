#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The program's one logger. Lines are English and carry no frame or time stamp here: the
// sink that writes the log file adds those. Every function is thread-safe.

namespace caldrix {

enum class LogLevel { kError, kWarning, kInfo, kDebug };

// printf-style; the text is cut at 4096 characters. Ignored while the program shuts down.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogLine(LogLevel level, std::string_view text);

// printf-style formatting into a std::string (no length limit).
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Replaces where lines go (the log file, once it is open). Without a sink, warnings and
// errors go to standard error so that nothing is lost before the log file exists.
void SetLogSink(LogSink sink);

// While set, logging and fatal errors do nothing (the program is being torn down).
void SetShuttingDown(bool shuttingDown);
bool IsShuttingDown();

// Logs the text ("Terminating without message" when empty), runs the fatal-error handler
// (recovery copy, message box) and ends the program. Returns at once while shutting down.
void ReportFatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The application installs what a fatal error does besides logging: write a recovery copy
// of a modified design, show the text. It must not return normally if it ends the program.
using FatalErrorHandler = std::function<void(const std::string& text)>;
void SetFatalErrorHandler(FatalErrorHandler handler);

// Collects every line logged while it lives (for tests and for reporting a batch of
// problems at once). Captures nest; each sees all lines, and lines still reach the sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  // True when some captured line contains `text`.
  bool Contains(std::string_view text) const;
  size_t Count() const;
  void Clear();

 private:
  friend void LogLine(LogLevel, std::string_view);
  void Add(std::string_view text);
  struct Impl;
  Impl* impl_;
};

}  // namespace caldrix
