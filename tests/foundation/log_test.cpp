/*
 * Sends messages through the logging functions and checks what arrives at a recording sink and in
 * nested captures. The sink and the shutting-down flag outlive a single test, so the fixture sets
 * up the one and resets both around each test. The fatal path ends the process and is therefore
 * run in a child.
 */
#include "foundation/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/check.h"

namespace caldrix {
namespace {

struct SinkFixture : testing::Test {
  std::vector<std::pair<LogLevel, std::string>> received;
  void SetUp() override {
    // The sink holds this fixture's address, so TearDown must remove it before the fixture is
    // destroyed. The text arrives as a view and is copied to outlast the call.
    SetLogSink([this](LogLevel level, std::string_view text) {
      received.emplace_back(level, std::string(text));
    });
  }
  void TearDown() override {
    SetLogSink(nullptr);
    SetShuttingDown(false);
  }
};

TEST_F(SinkFixture, LevelsReachTheSink) {
  LogMessage("info %d", 1);
  LogWarning("warn %s", "x");
  LogError("error");
  LogDebug("debug");
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0], std::make_pair(LogLevel::kInfo, std::string("info 1")));
  EXPECT_EQ(received[1], std::make_pair(LogLevel::kWarning, std::string("warn x")));
  EXPECT_EQ(received[2].first, LogLevel::kError);
  EXPECT_EQ(received[3].first, LogLevel::kDebug);
}

TEST_F(SinkFixture, LongMessagesAreCutAt4096) {
  LogMessage("%s", std::string(10000, 'a').c_str());
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].second.size(), 4096u);
}

// The fatal report must return here as well; if it ended the program, the check below would not be
// reached.
TEST_F(SinkFixture, NothingIsLoggedWhileShuttingDown) {
  SetShuttingDown(true);
  LogMessage("ignored");
  ReportFatalError("not fatal while shutting down");
  EXPECT_TRUE(received.empty());
}

// A capture sees the lines logged during its own lifetime, and takes them from neither the outer
// capture nor the sink.
TEST_F(SinkFixture, CapturesNestAndSeeEveryLine) {
  LogCapture outer;
  LogMessage("one");
  {
    LogCapture inner;
    LogMessage("two");
    EXPECT_EQ(inner.Count(), 1u);
    EXPECT_TRUE(inner.Contains("two"));
    EXPECT_FALSE(inner.Contains("one"));
  }
  EXPECT_EQ(outer.Count(), 2u);
  EXPECT_EQ(received.size(), 2u);
}

// A named function, because the failed check's message is expected to contain both its name and
// the condition's text.
int Guarded(int value) {
  CALDRIX_CHECK_RETURN(value > 0, -1);
  return value;
}

TEST_F(SinkFixture, CheckLogsWhereItFailed) {
  EXPECT_EQ(Guarded(3), 3);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(Guarded(0), -1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_NE(received[0].second.find("Guarded"), std::string::npos);
  EXPECT_NE(received[0].second.find("value > 0"), std::string::npos);
}

TEST(FatalError, EndsTheProgramAfterTheHandler) {
  // The handler writes to stderr because the expected pattern is matched against the child's
  // stderr.
  EXPECT_EXIT(
      {
        SetFatalErrorHandler([](const std::string& text) { std::fprintf(stderr, "handled:%s", text.c_str()); });
        ReportFatalError("Control class %d not found", 999);
      },
      testing::ExitedWithCode(EXIT_FAILURE), "handled:Control class 999 not found");
}

TEST(StringPrintf, FormatsWithoutLimit) {
  EXPECT_EQ(StringPrintf("%s-%d", "a", 5), "a-5");
  // Longer than the 4096 characters at which a log message is cut, so that limit does not apply
  // here.
  EXPECT_EQ(StringPrintf("%s", std::string(5000, 'b').c_str()).size(), 5000u);
}

}  // namespace
}  // namespace caldrix
