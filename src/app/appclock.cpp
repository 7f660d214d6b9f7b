/*
 * Reads the time from the platform layer and blocks the calling thread for at least the
 * milliseconds given.
 */
#include "app/appclock.h"

#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace caldrix {

int64_t SystemClock::Microseconds() { return platform::TimeMicroseconds(); }

void SystemClock::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace caldrix
