#include "persist/crashreport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/text/stringtable.h"
#include "persist/fatalerror.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "persist/recoveryoffer.h"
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
  // The one report in the problem-report folder (beside the log kept with it); empty when
  // there is none or several. `keptLog` (may be null) receives the kept log's path.
  std::string OnlyReport(fs::path* keptLog = nullptr) {
    const fs::path folder = userNative() / "Problem Reports";
    std::string report;
    int count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.starts_with("ProblemReport_")) << name;
      EXPECT_EQ(entry.path().extension(), ".txt");
      if (name.ends_with("_log_photo.txt")) {
        if (keptLog) *keptLog = entry.path();
        continue;
      }
      report = test::TempDir::Read(entry.path());
      ++count;
    }
    return count == 1 ? report : std::string();
  }
};

// A real fault (not a checked one, in the sanitizer builds).
__attribute__((no_sanitize("undefined"))) void NullWrite() {
  // The pointer itself is volatile: a compiler that could see the null store would be free
  // to drop it (and the crash with it).
  volatile int* volatile nowhere = nullptr;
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

// Each fatal signal leaves the log line, the recovery copy (noted for the next start) and a
// report with the log beside it, and still ends the program as the signal would have; a
// request to end from outside leaves the line and the copy.
TEST_F(CrashReportTest, LeavesTheLogLineTheRecoveryCopyAndAReport) {
  const struct {
    const char* name;
    int signal;
    void (*crash)();
    const char* line;
  } cases[] = {
      {"fault", SIGSEGV, &NullWrite, "Crash: segmentation fault"},
      {"abort", SIGABRT, [] { std::abort(); }, "Crash: abort"},
      {"arithmetic", SIGFPE, [] { std::raise(SIGFPE); }, "Crash: arithmetic error"},
      {"stack overflow", SIGSEGV, &OverflowTheStack, "Crash: segmentation fault"},
      {"terminate", SIGTERM, [] { std::raise(SIGTERM); },
       "Ending on a request from outside: terminate"},
      {"hang-up", SIGHUP, [] { std::raise(SIGHUP); }, "Ending on a request from outside: hang-up"},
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
    EXPECT_EQ(TakeRecoveryCopies(), std::vector<std::string>{PortableFromNative(recovery)});
    const std::string copied =
        "Kopie vašeho aktuálního projektu byla uložena do " + recovery.string() + ".";
    const bool fault = c.signal != SIGTERM && c.signal != SIGHUP;
    fs::path keptLog;
    const std::string report = OnlyReport(&keptLog);
    // After a crash the log goes with the report: the next start would replace it.
    const fs::path logFile = fault ? keptLog : userNative() / "temp" / "log_photo.txt";
    EXPECT_EQ(fs::exists(userNative() / "temp" / "log_photo.txt"), !fault);
    const std::string log = test::TempDir::ReadUtf16(logFile);
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_NE(log.find(copied), std::string::npos);
    EXPECT_EQ(log.find("Problem report written to ") != std::string::npos, fault);
    if (fault) {
      EXPECT_TRUE(report.starts_with(std::string(c.line) + "\n")) << report;
      EXPECT_NE(report.find("Program: Caldrix test\n"), std::string::npos);
      EXPECT_NE(report.find("Log: " + keptLog.string() + "\n"), std::string::npos) << report;
      EXPECT_NE(report.find("Recovery copy: " + copied), std::string::npos);
      EXPECT_NE(report.find("Stack:\n"), std::string::npos);
    } else {
      EXPECT_TRUE(report.empty());
    }
    fs::remove_all(userNative() / "Problem Reports");
    fs::remove(userNative() / "temp" / "log_photo.txt");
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

// Writing the copy may meet what the crash left behind: a lock it will wait for forever, a
// second fault. The program still ends, says there is no copy and writes its report.
TEST_F(CrashReportTest, ACopyThatHangsOrFaultsStillEndsTheProgram) {
  const struct {
    const char* name;
    std::string (*writer)();
  } cases[] = {
      {"hang",
       [] {
         for (;;) pause();
         return std::string();
       }},
      {"fault",
       [] {
         NullWrite();
         return std::string();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          LogFile log;
          log.Open();
          InstallFatalErrorPath(c.writer);
          InstallCrashReporting(&log, "Caldrix test", 1);
          NullWrite();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    fs::path keptLog;
    EXPECT_NE(OnlyReport(&keptLog).find("Recovery copy: none\n"), std::string::npos);
    EXPECT_NE(test::TempDir::ReadUtf16(keptLog).find("No recovery copy"), std::string::npos);
    EXPECT_TRUE(TakeRecoveryCopies().empty());
    fs::remove_all(userNative() / "Problem Reports");
  }
}

}  // namespace
}  // namespace caldrix
