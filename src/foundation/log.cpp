/*
 * Formats printf-style messages and hands each line, under one mutex, first to the live captures
 * and then to the sink or standard error. The printf-style logging functions go through VLog,
 * which cuts the text, to LogLine, which delivers it. A capture stays in a shared list for its
 * lifetime and guards its own lines with a second mutex, taken after the log mutex and not before
 * it.
 */
#include "foundation/log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace caldrix {

namespace {

constexpr size_t kMaxMessage = 4096;

// Function-local statics are built at first use, so code that logs during static initialization
// finds them ready.
std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
FatalErrorHandler& FatalHandler() {
  static FatalErrorHandler handler;
  return handler;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
std::atomic<bool> shuttingDown{false};

std::string VFormat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The measuring pass uses up the copy, since a va_list cannot be walked twice; args is kept for
  // the real pass.
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string text(static_cast<size_t>(needed), '\0');
  // The extra byte is the terminator, which lands on the string's own.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

void VLog(LogLevel level, const char* format, va_list args) {
  if (shuttingDown) return;
  std::string text = VFormat(format, args);
  if (text.size() > kMaxMessage) text.resize(kMaxMessage);
  LogLine(level, text);
}

}  // namespace

struct LogCapture::Impl {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : impl_(new Impl) {
  std::lock_guard lock(LogMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  {
    // Unregistering waits for a LogLine in progress, so no Add can still be using impl_ when it is
    // deleted.
    std::lock_guard lock(LogMutex());
    auto& list = Captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  delete impl_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lines;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(impl_->mutex);
  return std::any_of(impl_->lines.begin(), impl_->lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

size_t LogCapture::Count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lines.size();
}

void LogCapture::Clear() {
  std::lock_guard lock(impl_->mutex);
  impl_->lines.clear();
}

void LogCapture::Add(std::string_view text) {
  std::lock_guard lock(impl_->mutex);
  impl_->lines.emplace_back(text);
}

void LogLine(LogLevel level, std::string_view text) {
  if (shuttingDown) return;
  // Held while the sink runs and not recursive, so a sink must not log, replace the sink, or
  // create or destroy a capture.
  std::lock_guard lock(LogMutex());
  for (LogCapture* capture : Captures()) capture->Add(text);
  if (Sink()) {
    Sink()(level, text);
  } else if (level <= LogLevel::kWarning) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
}

#define CALDRIX_LOG_FUNCTION(name, level) \
  void name(const char* format, ...) {    \
    va_list args;                         \
    va_start(args, format);               \
    VLog(level, format, args);            \
    va_end(args);                         \
  }
CALDRIX_LOG_FUNCTION(LogMessage, LogLevel::kInfo)
CALDRIX_LOG_FUNCTION(LogWarning, LogLevel::kWarning)
CALDRIX_LOG_FUNCTION(LogError, LogLevel::kError)
CALDRIX_LOG_FUNCTION(LogDebug, LogLevel::kDebug)
#undef CALDRIX_LOG_FUNCTION

std::string StringPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  return text;
}

void SetLogSink(LogSink sink) {
  std::lock_guard lock(LogMutex());
  Sink() = std::move(sink);
}

void SetShuttingDown(bool value) { shuttingDown = value; }
bool IsShuttingDown() { return shuttingDown; }

void SetFatalErrorHandler(FatalErrorHandler handler) { FatalHandler() = std::move(handler); }

void ReportFatalError(const char* format, ...) {
  if (shuttingDown) return;
  va_list args;
  va_start(args, format);
  std::string text = VFormat(format, args);
  va_end(args);
  if (text.size() > kMaxMessage) text.resize(kMaxMessage);
  LogLine(LogLevel::kError, text.empty() ? "Terminating without message" : text);
  // The handler gets the text as formatted, possibly empty, not the substitute logged above.
  if (FatalHandler()) FatalHandler()(text);
  // _Exit runs no destructors or atexit handlers, so the handler must have finished its own saving
  // by now.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace caldrix
