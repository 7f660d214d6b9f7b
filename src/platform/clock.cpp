#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace caldrix::platform {

int64_t TimeMicroseconds() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point origin = Clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin).count();
}

LocalTime LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_hour,        parts.tm_min,     parts.tm_sec,
          parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

}  // namespace caldrix::platform
