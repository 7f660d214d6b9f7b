#pragma once

#include <cstdint>

namespace caldrix::platform {

// Microseconds on a monotonic clock, measured from the first call in the process (the
// program's clock origin). Never goes backwards; unaffected by changes of the wall clock.
int64_t TimeMicroseconds();

// Milliseconds on the clock that window timers run on: TimeMicroseconds, or the test clock
// while a test holds one, so that code which measures the time between its timer ticks
// sees what the timers see.
int64_t TimerClockMilliseconds();

// Local wall-clock time of day, for log stamps, and the date (month and day from 1).
struct LocalTime {
  int hour;
  int minute;
  int second;
  int year;
  int month;
  int day;
};
LocalTime LocalTimeNow();
// The local time of `seconds` since the epoch (a file's time).
LocalTime LocalTimeOf(int64_t seconds);

}  // namespace caldrix::platform
