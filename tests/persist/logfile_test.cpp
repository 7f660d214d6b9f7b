/*
 * Runs LogFile against a private user-data folder and compares the text it leaves on disk. Open
 * installs the log as the sink behind LogMessage and LogWarning, the frame and clock providers
 * supply the stamp put before a line, and Close or destruction ends the output. Because that sink
 * is shared by the whole program, a test closes its log or lets it go out of scope before the next
 * one depends on it. The file names are part of the checks: opening anew moves the old log aside,
 * while appending leaves it in place.
 */
#include "persist/logfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundation/log.h"
#include "persistfolders.h"
#include "support/unprivileged.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public test::PersistFolders {};

TEST_F(LogFileTest, LinesCarryFrameAndTime) {
  LogFile log;
  ASSERT_TRUE(log.Open());
  EXPECT_EQ(log.path(), userData() + "temp\\log_photo.txt");
  // The provider increments before it returns, so the first message gets 42 and the second 43. A
  // second call for one line would shift the numbers and fail the match.
  uint32_t frame = 41;
  log.SetFrameProvider([&] { return ++frame; });
  LogMessage("Welcome to %s", "Caldrix");
  LogWarning("100%% sure");
  log.Close();
  LogMessage("after closing");

  // regex_match must cover the whole text, so a line written after Close would fail it as well.
  std::string text = test::TempDir::ReadUtf16(userNative() / "temp" / "log_photo.txt");
  std::regex expected(
      "\\[Frame 42\\] \\d\\d:\\d\\d:\\d\\d\\.\\d\\d Welcome to Caldrix\r\n"
      "\\[Frame 43\\] \\d\\d:\\d\\d:\\d\\d\\.\\d\\d 100% sure\r\n");
  EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

// A new run starts an empty log; the previous run's log (which may name its recovery copy)
// stays beside it until the run after.
TEST_F(LogFileTest, ReopeningKeepsThePreviousRunsLogAndFailureKeepsTheOldSink) {
  // The set-aside log takes "_previous" before its extension, in the folder of the log itself.
  const std::filesystem::path previous = userNative() / "Custom Data" / "logs" / "run_previous.txt";
  for (const char* run : {"first run", "second run"}) {
    LogFile log;
    ASSERT_TRUE(log.Open("Custom Data\\logs\\run.txt"));
    LogMessage("%s", run);
  }
  EXPECT_NE(test::TempDir::ReadUtf16(previous).find("first run"), std::string::npos);
  LogFile log;
  ASSERT_TRUE(log.Open("Custom Data\\logs\\run.txt"));
  LogMessage("third run");
  EXPECT_EQ(test::TempDir::ReadUtf16(previous).find("first run"), std::string::npos);
  EXPECT_NE(test::TempDir::ReadUtf16(previous).find("second run"), std::string::npos);
  // The failed Open must not take the sink away from log, so "still here" is expected in run.txt
  // below.
  LogFile broken;
  LogCapture capture;
  EXPECT_FALSE(broken.Open("Q:\\no\\log.txt"));
  LogMessage("still here");
  log.Close();
  std::string text = test::TempDir::ReadUtf16(userNative() / "Custom Data" / "logs" / "run.txt");
  EXPECT_EQ(text.find("second run"), std::string::npos);
  EXPECT_NE(text.find("third run"), std::string::npos);
  EXPECT_NE(text.find("still here"), std::string::npos);
}

TEST_F(LogFileTest, TheStampComesFromTheFrameAndTheClocks) {
  LogFile log;
  ASSERT_TRUE(log.Open());
  log.SetFrameProvider([] { return 7u; });
  // The last stamp field is reduced to its final two decimal digits: 123456 gives 56, 4294967295
  // gives 95, and 0 is padded to 00.
  const struct {
    LogFile::Stamp stamp;
    const char* line;
  } cases[] = {
      {{14, 3, 9, 123456}, "[Frame 7] 14:03:09.56 Saving x\r\n"},
      {{0, 0, 0, 0}, "[Frame 7] 00:00:00.00 Saving x\r\n"},
      {{23, 59, 59, 4294967295u}, "[Frame 7] 23:59:59.95 Saving x\r\n"},
  };
  std::string expected;
  for (const auto& c : cases) {
    // The lambda refers to the loop's c, so it is replaced on the next pass and once more after
    // the loop.
    log.SetClockProvider([&] { return c.stamp; });
    LogMessage("Saving %s", "x");
    expected += c.line;
  }
  log.SetClockProvider([] { return LogFile::Stamp{1, 2, 3, 4}; });
  LogMessage("Uloženo: %s", "Bezejmenný");
  expected += "[Frame 7] 01:02:03.04 Uloženo: Bezejmenný\r\n";
  log.Close();
  // UTF-16LE after its byte-order mark, two bytes a character.
  const std::string bytes = test::TempDir::Read(userNative() / "temp" / "log_photo.txt");
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE[\0F\0r\0"));
  EXPECT_NE(bytes.find("\xFD\0\r\0\n\0"), std::string::npos);  // "ý" and the line end
  EXPECT_EQ(test::TempDir::ReadUtf16(userNative() / "temp" / "log_photo.txt"), expected);
}

// After a lost graphics device the restarted program goes on in the same log.
TEST_F(LogFileTest, AppendingKeepsTheEarlierLines) {
  {
    // The scope destroys the first log before the second opens the same file.
    LogFile log;
    ASSERT_TRUE(log.Open());
    LogMessage("before the restart");
  }
  LogFile log;
  // The empty path selects the default log file and true asks for appending.
  ASSERT_TRUE(log.Open({}, true));
  EXPECT_TRUE(log.TryWrite("after the restart"));
  log.Close();
  EXPECT_FALSE(log.TryWrite("closed"));
  const std::string text = test::TempDir::ReadUtf16(userNative() / "temp" / "log_photo.txt");
  EXPECT_LT(text.find("before the restart"), text.find("after the restart"));
  // One byte-order mark, at the start.
  const std::string bytes = test::TempDir::Read(userNative() / "temp" / "log_photo.txt");
  // A last occurrence at position 0 means that no second mark was written where the appended text
  // begins.
  EXPECT_EQ(bytes.rfind("\xFF\xFE"), 0u);
  EXPECT_FALSE(fs::exists(userNative() / "temp" / "log_photo_previous.txt"));
}

// A log folder the program may not write to: no log, and the program goes on.
TEST_F(LogFileTest, AnUnwritableFolderMeansNoLog) {
  fs::create_directories(userNative() / "temp");
  // Without owner_write the folder can be listed and entered, but no file can be created in it.
  fs::permissions(userNative() / "temp", fs::perms::owner_read | fs::perms::owner_exec);
  // The checks inside are folded into one result, 0 for success and 1 for failure; 77 means the
  // write right could not be dropped.
  const int result = test::RunUnprivileged([] {
    LogFile log;
    const bool opened = log.Open();
    LogMessage("goes nowhere");
    return !opened && !log.IsOpen() && !log.TryWrite("nothing") ? 0 : 1;
  });
  // The rights come back before the checks and the skip, so the temporary folder can be cleaned up
  // on either path.
  fs::permissions(userNative() / "temp", fs::perms::owner_all);
  if (result == 77) GTEST_SKIP() << "cannot drop the right to write anywhere";
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists(userNative() / "temp" / "log_photo.txt"));
}

}  // namespace
}  // namespace caldrix
