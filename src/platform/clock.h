#pragma once

#include <cstdint>

namespace caldrix::platform {

// Microseconds on a monotonic clock, measured from the first call in the process (the
// program's clock origin). Never goes backwards; unaffected by changes of the wall clock.
int64_t TimeMicroseconds();

// Local wall-clock time of day, for log stamps.
struct LocalTime {
  int hour;
  int minute;
  int second;
};
LocalTime LocalTimeNow();

}  // namespace caldrix::platform
