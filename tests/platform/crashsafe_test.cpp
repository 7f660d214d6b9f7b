#include "platform/crashsafe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "support/tempdir.h"

namespace caldrix::platform {
namespace {

namespace fs = std::filesystem;

// The child's work in each case: an answer, nothing, a hang, a fault, an answer longer than
// the buffer.
void Answer(int out) { SafeWriteText(out, "copy written"); }
void Silent(int) {}
void Hang(int out) {
  SafeWriteText(out, "started");
  for (;;) ::pause();
}
void Fault(int out) {
  SafeWriteText(out, "before");
  ::raise(SIGSEGV);
}
void Long(int out) {
  for (int i = 0; i < 1000; ++i) SafeWriteText(out, "0123456789");
}

// The work runs in a copy of this process that cannot hang or harm it: its answer comes
// back, and a child that hangs or faults is ended and said to have failed.
TEST(RunInChildProcess, GivesTheAnswerOrEndsAChildThatHangsOrFaults) {
  struct Case {
    const char* name;
    void (*work)(int);
    long expected;
    const char* answer;
  } cases[] = {
      {"answer", &Answer, 12, "copy written"},
      {"silent", &Silent, 0, ""},
      {"hang", &Hang, -1, "started"},
      {"fault", &Fault, -1, "before"},
  };
  for (const Case& c : cases) {
    char answer[64];
    EXPECT_EQ(RunInChildProcess(c.work, 1, answer, sizeof answer), c.expected) << c.name;
    EXPECT_STREQ(answer, c.answer) << c.name;
  }
  char small[8];
  EXPECT_EQ(RunInChildProcess(&Long, 5, small, sizeof small), 7);
  EXPECT_STREQ(small, "0123456");
}

TEST(SafeFiles, CreateWriteRenameAndMakeFolders) {
  test::TempDir dir;
  const fs::path folder = dir.path() / "a" / "b c" / "d";
  ASSERT_TRUE(SafeMakeFolders(folder.c_str()));
  EXPECT_TRUE(SafeMakeFolders(folder.c_str()));  // it exists: fine
  EXPECT_TRUE(fs::is_directory(folder));
  const fs::path file = folder / "report.txt";
  int out = SafeCreateFile(file.c_str(), true);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(SafeWriteText(out, "Crash: abort\n"));
  SafeClose(out);
  EXPECT_LT(SafeCreateFile(file.c_str(), true), 0);  // exclusive: taken
  EXPECT_EQ(test::TempDir::Read(file), "Crash: abort\n");
  ASSERT_TRUE(SafeRename(file.c_str(), (folder / "kept.txt").c_str()));
  EXPECT_TRUE(fs::exists(folder / "kept.txt"));
  EXPECT_FALSE(SafeMakeFolders((folder / "kept.txt").c_str()));  // a file stands there

  out = SafeCreateFile((folder / "stack.txt").c_str(), false);
  PrepareSafeBacktrace();
  SafeWriteBacktrace(out);
  SafeClose(out);
  EXPECT_GT(fs::file_size(folder / "stack.txt"), 0u);
}

// The local time without the time zone's rules, from the offset noted before: the same as
// the C library's local time. time() reads a coarser clock that may lag a tick behind, so the
// two may stand a second apart.
TEST(SafeLocalTimeNow, AgreesWithTheLocalTime) {
  PrepareSafeLocalTime();
  const std::time_t before = std::time(nullptr);
  const SafeDateTime safe = SafeLocalTimeNow();
  const std::time_t after = std::time(nullptr);
  std::tm parts{};
  parts.tm_year = safe.year - 1900;
  parts.tm_mon = safe.month - 1;
  parts.tm_mday = safe.day;
  parts.tm_hour = safe.hour;
  parts.tm_min = safe.minute;
  parts.tm_sec = safe.second;
  parts.tm_isdst = -1;
  const std::time_t shown = std::mktime(&parts);
  EXPECT_GE(shown, before - 1);
  EXPECT_LE(shown, after + 1);
}

}  // namespace
}  // namespace caldrix::platform
