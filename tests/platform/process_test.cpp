#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace caldrix::platform {
namespace {

namespace fs = std::filesystem;

// What the helper program wrote about its start.
struct Report {
  std::string folder;
  std::string openFds;
  std::vector<std::string> arguments;  // from its first argument on
};

Report ReadReport(const fs::path& file) {
  std::istringstream text(test::TempDir::Read(file));
  Report report;
  std::getline(text, report.folder);
  std::getline(text, report.openFds);
  for (std::string line; std::getline(text, line);) report.arguments.push_back(line);
  return report;
}

TEST(ProcessTest, ArgumentsReachTheChildWholeInItsFolder) {
  test::TempDir dir;
  const fs::path report = dir.path() / "report.txt";
  const fs::path folder = dir.path() / "work folder";
  fs::create_directories(folder);
  const fs::path ours = fs::current_path();
  // A descriptor the program holds open without close-on-exec must not reach the child.
  const int leaked = open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);
  const std::vector<std::string> arguments = {
      report.string(), "0", "0", "a b", "\"quoted\" name", "x; rm -rf y", "$HOME", "", "*"};
  Process process;
  ASSERT_TRUE(process.Start(CALDRIX_PROCESS_HELPER, arguments, folder)) << process.errorText();
  ASSERT_TRUE(process.Wait());
  close(leaked);
  EXPECT_EQ(process.exitCode(), 0);
  const Report seen = ReadReport(report);
  EXPECT_EQ(seen.folder, folder.string());
  EXPECT_EQ(seen.openFds, "fds: ");
  EXPECT_EQ(seen.arguments, arguments);
  EXPECT_EQ(fs::current_path(), ours);  // our own working folder never changes
}

TEST(ProcessTest, WaitGivesTheExitCodeAndRunsBetweenSlices) {
  test::TempDir dir;
  const struct {
    const char* code;
    const char* sleepMs;
    int expected;
    int minSlices;
  } cases[] = {{"0", "0", 0, 0}, {"1", "0", 1, 0}, {"42", "0", 42, 0}, {"3", "250", 3, 2}};
  for (const auto& c : cases) {
    Process process;
    ASSERT_TRUE(process.Start(CALDRIX_PROCESS_HELPER,
                              {(dir.path() / "r.txt").string(), c.code, c.sleepMs}, dir.path()));
    int slices = 0;
    ASSERT_TRUE(process.Wait([&] { ++slices; })) << c.code;
    EXPECT_EQ(process.exitCode(), c.expected) << c.code;
    EXPECT_GE(slices, c.minSlices) << c.code;
    EXPECT_TRUE(process.Wait());  // a second wait reports the same end
    EXPECT_EQ(process.exitCode(), c.expected);
  }
}

TEST(ProcessTest, KillEndsARunningChildOnlyOnce) {
  test::TempDir dir;
  Process process;
  EXPECT_FALSE(process.Kill());  // nothing started
  ASSERT_TRUE(process.Start(CALDRIX_PROCESS_HELPER, {(dir.path() / "r.txt").string(), "0", "60000"},
                            dir.path()));
  EXPECT_TRUE(process.Kill());
  ASSERT_TRUE(process.Wait());
  EXPECT_EQ(process.exitCode(), 128 + 9);
  EXPECT_FALSE(process.Kill());  // its end was observed
}

TEST(ProcessTest, AFailedStartGivesTheSystemsErrorText) {
  test::TempDir dir;
  const fs::path notExecutable = dir.Write("plain.exe", "#!/bin/sh\nexit 0\n");
  const fs::path folder = dir.path() / "folder";
  fs::create_directories(folder);
  const struct {
    fs::path program;
    fs::path folder;
    int code;
    const char* text;
  } cases[] = {
      {dir.path() / "missing.exe", dir.path(), ENOENT, "No such file or directory"},
      {notExecutable, dir.path(), EACCES, "Permission denied"},
      {folder, dir.path(), EACCES, "Permission denied"},
      {CALDRIX_PROCESS_HELPER, dir.path() / "no folder", ENOENT, "No such file or directory"},
      // A bare name is never looked up on the search path.
      {"sh", dir.path(), ENOENT, "No such file or directory"},
  };
  for (const auto& c : cases) {
    Process process;
    EXPECT_FALSE(process.Start(c.program, {"x"}, c.folder)) << c.program;
    EXPECT_EQ(process.errorCode(), c.code) << c.program;
    EXPECT_EQ(process.errorText(), c.text) << c.program;
    EXPECT_FALSE(process.IsStarted());
    EXPECT_FALSE(process.Wait());
  }
}

TEST(ProcessTest, AShellScriptRunsThroughItsInterpreterLine) {
  test::TempDir dir;
  const fs::path script = dir.Write("stand in.exe", "#!/bin/sh\necho \"$1\" > \"$2\"\nexit 5\n");
  fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
  Process process;
  ASSERT_TRUE(process.Start(script, {"it's", (dir.path() / "out.txt").string()}, dir.path()));
  ASSERT_TRUE(process.Wait());
  EXPECT_EQ(process.exitCode(), 5);
  EXPECT_EQ(test::TempDir::Read(dir.path() / "out.txt"), "it's\n");
}

// The program's end after its files are written: what it printed reaches its output, its exit
// code is the one given; a sanitized build returns for the full teardown instead.
TEST(ProcessTest, EndingWithoutTeardownFlushesOutputAndGivesTheCode) {
  test::TempDir dir;
  const std::filesystem::path out = dir.path() / "out.txt";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::FILE* file = std::freopen(out.c_str(), "w", stdout);
    if (!file) ::_exit(90);
    std::fputs("written", stdout);  // still in the stream's buffer here
    EndProcessWithoutTeardown(7);
    std::fflush(stdout);
    ::_exit(8);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
#ifdef CALDRIX_SANITIZED
  EXPECT_EQ(WEXITSTATUS(status), 8);
#else
  EXPECT_EQ(WEXITSTATUS(status), 7);
#endif
  std::ifstream in(out);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "written");
}

}  // namespace
}  // namespace caldrix::platform
