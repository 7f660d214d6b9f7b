#include "persist/crashreport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/text/stringtable.h"
#include "persist/fatalerror.h"
#include "persist/logfile.h"
#include "persistfolders.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class CrashReportTest : public test::PersistFolders {
 protected:
  void SetUp() override {
    PersistFolders::SetUp();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
  }
  // The one report in the problem-report folder; empty when there is none or several.
  std::string OnlyReport() {
    const fs::path folder = userNative() / "Problem Reports";
    std::string report;
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      EXPECT_TRUE(entry.path().filename().string().starts_with("ProblemReport_"));
      EXPECT_EQ(entry.path().extension(), ".txt");
      report = test::TempDir::Read(entry.path());
      ++count;
    }
    return count == 1 ? report : std::string();
  }
};

// A real fault (not a checked one, in the sanitizer builds).
__attribute__((no_sanitize("undefined"))) void NullWrite() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

// Does not return before the stack is gone: each call takes another 4 KiB of it.
int Recurse(int depth) {
  if (depth < 0) return 0;
  volatile char frame[4096];
  frame[depth % sizeof frame] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

void OverflowTheStack() { Recurse(0); }

// Each fatal signal leaves the log line, the recovery copy and a report, and still ends the
// program as the signal would have.
TEST_F(CrashReportTest, LeavesTheLogLineTheRecoveryCopyAndAReport) {
  const struct {
    const char* name;
    int signal;
    void (*crash)();
    const char* description;
  } cases[] = {
      {"fault", SIGSEGV, &NullWrite, "segmentation fault"},
      {"abort", SIGABRT, [] { std::abort(); }, "abort"},
      {"arithmetic", SIGFPE, [] { std::raise(SIGFPE); }, "arithmetic error"},
      {"stack overflow", SIGSEGV, &OverflowTheStack, "segmentation fault"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path recovery = temp().path() / (std::string(c.name) + "_recovery.oyp");
    EXPECT_EXIT(
        {
          LogFile log;
          log.Open();
          InstallFatalErrorPath([&] {
            if (std::FILE* out = std::fopen(recovery.c_str(), "wb")) std::fclose(out);
            return PortableFromNative(recovery);
          });
          InstallCrashReporting(&log, "Caldrix test");
          c.crash();
        },
        ::testing::KilledBySignal(c.signal), "");
    EXPECT_TRUE(fs::exists(recovery));
    const std::string copied =
        "Kopie vašeho aktuálního projektu byla uložena do " + recovery.string() + ".";
    const std::string log = test::TempDir::ReadUtf16(userNative() / "temp" / "log_photo.txt");
    EXPECT_NE(log.find(std::string("Crash: ") + c.description), std::string::npos) << log;
    EXPECT_NE(log.find(copied), std::string::npos);
    EXPECT_NE(log.find("Problem report written to "), std::string::npos);
    const std::string report = OnlyReport();
    EXPECT_TRUE(report.starts_with(std::string("Crash: ") + c.description + "\n")) << report;
    EXPECT_NE(report.find("Program: Caldrix test\n"), std::string::npos);
    EXPECT_NE(report.find("Log: " + (userNative() / "temp" / "log_photo.txt").string()),
              std::string::npos);
    EXPECT_NE(report.find("Recovery copy: " + copied), std::string::npos);
    EXPECT_NE(report.find("Stack:\n"), std::string::npos);
    fs::remove_all(userNative() / "Problem Reports");
  }
}

// Without a modified design there is no copy; the report says so.
TEST_F(CrashReportTest, WithoutACopyTheReportSaysNone) {
  EXPECT_EXIT(
      {
        InstallFatalErrorPath([] { return std::string(); });
        InstallCrashReporting(nullptr, "Caldrix test");
        NullWrite();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_NE(OnlyReport().find("Recovery copy: none\n"), std::string::npos);
  EXPECT_EQ(ProblemReportFolder(), userData() + "Problem Reports\\");
}

}  // namespace
}  // namespace caldrix
