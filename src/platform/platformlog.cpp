/*
 * Formats one message at a time and hands it to a process-wide sink, or to standard error while
 * none is set.
 */
#include "platform/platformlog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace caldrix::platform {

namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
PlatformLogSink& Sink() {
  static PlatformLogSink sink;
  return sink;
}

}  // namespace

void SetPlatformLogSink(PlatformLogSink sink) {
  std::lock_guard lock(SinkMutex());
  Sink() = std::move(sink);
}

void PlatformLog(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  // The sink is copied under the lock and called outside it, so a sink that itself logs does not
  // deadlock.
  PlatformLogSink sink;
  {
    std::lock_guard lock(SinkMutex());
    sink = Sink();
  }
  if (sink) {
    sink(buffer);
  } else {
    std::fprintf(stderr, "%s\n", buffer);
  }
}

}  // namespace caldrix::platform
