#pragma once

#include <cstdint>

namespace caldrix {

// Where the application's clocks come from. Tests give a clock they move by hand.
class AppClock {
 public:
  virtual ~AppClock() = default;
  // Microseconds on a monotonic clock.
  virtual int64_t Microseconds() = 0;
  // Waits `milliseconds` (an inactive program's pass).
  virtual void Sleep(int milliseconds) = 0;
};

// The system's monotonic clock.
class SystemClock final : public AppClock {
 public:
  int64_t Microseconds() override;
  void Sleep(int milliseconds) override;
};

}  // namespace caldrix
