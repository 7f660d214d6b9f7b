/*
 * Checks that the microsecond clock does not run backwards, that the local time's parts lie in
 * their ranges, and that the timers' clock follows a test clock for as long as one exists.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

TEST(Clock, MicrosecondsNeverGoBackwards) {
  int64_t last = TimeMicroseconds();
  EXPECT_GE(last, 0);
  for (int i = 0; i < 10000; ++i) {
    int64_t now = TimeMicroseconds();
    // Equal readings are fine, as two calls can fall within the same microsecond.
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(Clock, LocalTimeIsInRange) {
  LocalTime t = LocalTimeNow();
  EXPECT_GE(t.hour, 0);
  EXPECT_LT(t.hour, 24);
  EXPECT_GE(t.minute, 0);
  EXPECT_LT(t.minute, 60);
  EXPECT_GE(t.second, 0);
  // 60 is allowed for a leap second.
  EXPECT_LE(t.second, 60);
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
}

}  // namespace
}  // namespace caldrix::platform

namespace caldrix::platform {
namespace {

TEST(Clock, TheTimersClockIsTheTestClockWhileATestHoldsOne) {
  testkit::App();
  const int64_t before = TimerClockMilliseconds();
  {
    // The clock is in force until the end of this block, so AdvanceClock moves the time by exactly
    // 250.
    testkit::TestClock clock;
    const int64_t start = TimerClockMilliseconds();
    testkit::AdvanceClock(250);
    EXPECT_EQ(TimerClockMilliseconds() - start, 250);
  }
  EXPECT_GE(TimerClockMilliseconds(), before);
}

}  // namespace
}  // namespace caldrix::platform
