// The program ended by a signal while it paints a window, and started again: the recovery
// copy, the problem report and the log it leaves, the offer at the next start and the copy
// it opens. The program runs as a child (the crash helper) in this test's private HOME; a
// watchdog ends it should it hang, and the test then fails.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/recoveryoffer.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Far more than a start, a change and a crash take on a loaded machine: it only ends a
// program that hangs.
constexpr auto kWatchdog = std::chrono::minutes(4);

class CrashRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    // The session finds the folders the program will use (same HOME, same installation).
    ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
    userData = *NativeFromPortable(GetUserDataFolder());
    settingsFile = GetAppProfile()->file();
    session.Stop();
  }
  void TearDown() override {
    // The programs run here list their designs, recovered copies among them, as recent in
    // the settings this process shares: later tests start from the default settings.
    std::error_code ignored;
    fs::remove(settingsFile, ignored);
    platform::SetProgramFolder({});
  }

  // Runs the crash helper; false when the watchdog had to end it.
  bool RunHelper(const std::vector<std::string>& arguments, int& exitCode) {
    platform::Process helper;
    EXPECT_TRUE(helper.Start(CALDRIX_CRASH_HELPER, arguments, dir.path())) << helper.errorText();
    const Clock::time_point deadline = Clock::now() + kWatchdog;
    bool killed = false;
    helper.Wait([&] {
      if (!killed && Clock::now() > deadline) killed = helper.Kill();
    });
    exitCode = helper.exitCode();
    return !killed;
  }
  std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().filename().string().starts_with(prefix)) files.push_back(entry.path());
    }
    return files;
  }

  ProgramSession session;
  TempDir dir;
  fs::path userData;
  fs::path settingsFile;
};

// The design: the library's sample (a photo design: an area, a mask and an embedded 3D
// garden) in a folder of the user's.
TEST_F(CrashRecovery, ASignalInAPaintLeavesACopyThatTheNextStartOffersAndOpens) {
  const fs::path design = dir.path() / "zahrada.oyp";
  fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp", design);
  const struct {
    const char* name;
    int signal;
    bool report;
  } cases[] = {
      {"fault", SIGSEGV, true},
      {"request to end", SIGTERM, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(userData / "Problem Reports");
    for (const fs::path& copy : FilesIn(dir.path(), "zahrada_recovery_")) fs::remove(copy);
    int exitCode = 0;
    ASSERT_TRUE(RunHelper({"crash", std::to_string(c.signal), design.string()}, exitCode))
        << "the program hung instead of ending";
    EXPECT_EQ(exitCode, 128 + c.signal);

    // The copy beside the design, noted for the next start.
    const std::vector<fs::path> copies = FilesIn(dir.path(), "zahrada_recovery_");
    ASSERT_EQ(copies.size(), 1u);
    // The log: beside the report after a fault, where the next start does not replace it;
    // in its place after a request to end (the next start keeps it as the previous run's).
    const std::vector<fs::path> reports = FilesIn(userData / "Problem Reports", "ProblemReport_");
    fs::path log = userData / "temp" / "log_photo.txt";
    if (c.report) {
      ASSERT_EQ(reports.size(), 2u);
      const fs::path report =
          reports[0].string().ends_with("_log_photo.txt") ? reports[1] : reports[0];
      log = reports[0].string().ends_with("_log_photo.txt") ? reports[0] : reports[1];
      const std::string text = TempDir::Read(report);
      EXPECT_TRUE(text.starts_with("Crash: segmentation fault\n")) << text;
      EXPECT_NE(text.find("Log: " + log.string() + "\n"), std::string::npos) << text;
      EXPECT_NE(text.find("Recovery copy: Kopie vašeho aktuálního projektu byla uložena do " +
                          copies[0].string()),
                std::string::npos)
          << text;
      EXPECT_FALSE(fs::exists(userData / "temp" / "log_photo.txt"));
    } else {
      EXPECT_TRUE(reports.empty());
    }
    const std::string logText = TempDir::ReadUtf16(log);
    EXPECT_NE(logText.find(c.report ? "Crash: segmentation fault"
                                    : "Ending on a request from outside: terminate"),
              std::string::npos)
        << logText;
    EXPECT_NE(
        logText.find("Kopie vašeho aktuálního projektu byla uložena do " + copies[0].string()),
        std::string::npos);

    // The next start offers the copy; the user takes it, and the design is as it was: the
    // terrain, the three photo objects and the new layer.
    const fs::path out = dir.path() / "restart.txt";
    ASSERT_TRUE(RunHelper({"restart", "y", out.string()}, exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string restart = TempDir::Read(out);
    EXPECT_NE(restart.find("Kopie vašeho aktuálního projektu byla uložena do " +
                           copies[0].string() + "."),
              std::string::npos)
        << restart;
    EXPECT_NE(restart.find("Chcete tuto kopii nyní otevřít?"), std::string::npos) << restart;
    EXPECT_NE(restart.find("=== design: " + PortableFromNative(copies[0])), std::string::npos)
        << restart;
    EXPECT_NE(restart.find("=== objects: 5\n"), std::string::npos) << restart;
    EXPECT_NE(restart.find("=== layers: Vrstva 1;Výsadba;Po změně;\n"), std::string::npos)
        << restart;
    // Offered once: the start after that asks nothing.
    ASSERT_TRUE(RunHelper({"restart", "-", out.string()}, exitCode));
    EXPECT_EQ(TempDir::Read(out).find("Chcete tuto kopii"), std::string::npos);
  }
}

// A crash or a request to end while a save of the design runs, and a kill (no handler runs)
// after an automatic backup: each leaves a copy with the change, and the next start offers it
// with its time and opens it.
TEST_F(CrashRecovery, AnEndDuringASaveOrAKillAfterABackupIsOfferedAtTheNextStart) {
  const fs::path design = dir.path() / "zahrada.oyp";
  fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp", design);
  const std::string original = TempDir::Read(design);
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* offer;  // how the offer begins
  } cases[] = {
      {"a fault during a save",
       {"save", std::to_string(SIGSEGV), design.string()},
       128 + SIGSEGV,
       "Kopie vašeho aktuálního projektu byla uložena do "},
      {"a hang-up during a save",
       {"save", std::to_string(SIGHUP), design.string()},
       128 + SIGHUP,
       "Kopie vašeho aktuálního projektu byla uložena do "},
      {"a kill after a backup",
       {"backup", design.string()},
       128 + SIGKILL,
       "Program se minule neukončil správně. Poslední automatická záloha vašeho návrhu je "
       "uložena v souboru "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& copy : FilesIn(dir.path(), "zahrada_recovery_")) fs::remove(copy);
    int exitCode = 0;
    ASSERT_TRUE(RunHelper(c.arguments, exitCode)) << "the program hung instead of ending";
    EXPECT_EQ(exitCode, c.exitCode);
    // The save never got to replace the design.
    EXPECT_EQ(TempDir::Read(design), original);

    const fs::path out = dir.path() / "restart.txt";
    ASSERT_TRUE(RunHelper({"restart", "y", out.string()}, exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string restart = TempDir::Read(out);
    EXPECT_TRUE(restart.starts_with(c.offer)) << restart;
    EXPECT_NE(restart.find("\n\nKopie je z "), std::string::npos) << restart;
    EXPECT_NE(restart.find("Chcete tuto kopii nyní otevřít?"), std::string::npos) << restart;
    EXPECT_NE(restart.find("=== objects: 5\n"), std::string::npos) << restart;
    EXPECT_NE(restart.find("=== layers: Vrstva 1;Výsadba;Po změně;\n"), std::string::npos)
        << restart;
    // Offered once.
    ASSERT_TRUE(RunHelper({"restart", "-", out.string()}, exitCode));
    EXPECT_EQ(TempDir::Read(out).find("Chcete tuto kopii"), std::string::npos);
  }
}

}  // namespace
}  // namespace caldrix::test
