/*
 * Measures elapsed time from an origin fixed at first use, and breaks epoch seconds into local
 * date and time.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace caldrix::platform {

int64_t TimeMicroseconds() {
  using Clock = std::chrono::steady_clock;
  // Initialised once, before the reading below, so the first call returns about 0.
  static const Clock::time_point origin = Clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin).count();
}

LocalTime LocalTimeNow() { return LocalTimeOf(static_cast<int64_t>(std::time(nullptr))); }

LocalTime LocalTimeOf(int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  localtime_r(&time, &parts);
  // tm counts years from 1900 and months from 0.
  return {parts.tm_hour,        parts.tm_min,     parts.tm_sec,
          parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

}  // namespace caldrix::platform
