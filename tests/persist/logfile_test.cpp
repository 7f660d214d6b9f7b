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

TEST_F(LogFileTest, ReopeningEmptiesTheFileAndFailureKeepsTheOldSink) {
  {
    LogFile log;
    ASSERT_TRUE(log.Open("Custom Data\\logs\\run.txt"));
    LogMessage("first run");
  }
  LogFile log;
  ASSERT_TRUE(log.Open("Custom Data\\logs\\run.txt"));
  LogMessage("second run");
  LogFile broken;
  LogCapture capture;
  EXPECT_FALSE(broken.Open("Q:\\no\\log.txt"));
  LogMessage("still here");
  log.Close();
  std::string text = test::TempDir::Read(userNative() / "Custom Data" / "logs" / "run.txt");
  EXPECT_EQ(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);
  EXPECT_NE(text.find("still here"), std::string::npos);
}

}  // namespace
}  // namespace caldrix
