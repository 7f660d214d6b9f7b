#include "persist/logfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundation/log.h"
#include "persistfolders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public test::PersistFolders {};

TEST_F(LogFileTest, LinesCarryFrameAndTime) {
  LogFile log;
  ASSERT_TRUE(log.Open());
  EXPECT_EQ(log.path(), userData() + "temp\\log_photo.txt");
  uint32_t frame = 41;
  log.SetFrameProvider([&] { return ++frame; });
  LogMessage("Welcome to %s", "Caldrix");
  LogWarning("100%% sure");
  log.Close();
  LogMessage("after closing");

  std::string text = test::TempDir::Read(userNative() / "temp" / "log_photo.txt");
  std::regex expected(
      "\\[Frame 42\\] \\d\\d:\\d\\d:\\d\\d\\.\\d\\d Welcome to Caldrix\r\n"
      "\\[Frame 43\\] \\d\\d:\\d\\d:\\d\\d\\.\\d\\d 100% sure\r\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

// A new run starts an empty log; the previous run's log (which may name its recovery copy)
// stays beside it until the run after.
TEST_F(LogFileTest, ReopeningKeepsThePreviousRunsLogAndFailureKeepsTheOldSink) {
  const std::filesystem::path previous = userNative() / "Custom Data" / "logs" / "run_previous.txt";
  for (const char* run : {"first run", "second run"}) {
    LogFile log;
    ASSERT_TRUE(log.Open("Custom Data\\logs\\run.txt"));
    LogMessage("%s", run);
  }
  EXPECT_NE(test::TempDir::Read(previous).find("first run"), std::string::npos);
  LogFile log;
  ASSERT_TRUE(log.Open("Custom Data\\logs\\run.txt"));
  LogMessage("third run");
  EXPECT_EQ(test::TempDir::Read(previous).find("first run"), std::string::npos);
  EXPECT_NE(test::TempDir::Read(previous).find("second run"), std::string::npos);
  LogFile broken;
  LogCapture capture;
  EXPECT_FALSE(broken.Open("Q:\\no\\log.txt"));
  LogMessage("still here");
  log.Close();
  std::string text = test::TempDir::Read(userNative() / "Custom Data" / "logs" / "run.txt");
  EXPECT_EQ(text.find("second run"), std::string::npos);
  EXPECT_NE(text.find("third run"), std::string::npos);
  EXPECT_NE(text.find("still here"), std::string::npos);
}

}  // namespace
}  // namespace caldrix
