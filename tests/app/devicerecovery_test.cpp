/*
 * Provokes GPU failures inside child processes and judges the handling by the child's exit code,
 * its stderr text and the files left behind. The fixture puts a shell script in place of the
 * program to restart; the script appends a line per start to a notes file, which the parent reads
 * once the child has ended. The first two tests report a lost context and look for a saved copy
 * and a restart. The last runs the cases in which a restart is ruled out and looks for a fatal
 * message instead.
 */
#include "app/devicerecovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/programsession.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/startupoptions.h"
#include "platform/folders.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "support/tempdir.h"
#include "support/forkedchild.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

class DeviceRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    // The stand-in for the restarted program notes its folder and arguments.
    standIn = dir.Write("restart.exe", "#!/bin/sh\necho \"$PWD|$1|$2\" >> \"" +
                                           (dir.path() / "started.txt").string() + "\"\n");
    // The execute bit is added to the permissions the file already has; without it the script
    // could not be started.
    fs::permissions(standIn, fs::perms::owner_exec, fs::perm_options::add);
  }
  void TearDown() override { platform::SetProgramFolder({}); }

  // The stand-in's notes; waits for the first (it runs on its own after we ended).
  std::string WaitForStart() const {
    const fs::path notes = dir.path() / "started.txt";
    // Polls for at most 400 x 25 ms = 10 seconds. If the script has not run by then, the caller
    // gets an empty string.
    for (int i = 0; i < 400 && !fs::exists(notes); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(notes) ? test::TempDir::Read(notes) : std::string();
  }

  test::TempDir dir;
  fs::path standIn;
};

// Counts the recovery copies in the custom data folder's temp folder. A folder that cannot be
// resolved or does not exist counts as 0, as the error_code form of is_directory returns false
// instead of throwing. Earlier runs may have left copies there, so callers should compare two
// counts rather than expect a fixed number.
size_t RecoveryFiles() {
  const std::optional<fs::path> temp = NativeFromPortable(GetCustomDataFolder() + "temp");
  size_t count = 0;
  std::error_code error;
  if (temp && fs::is_directory(*temp, error))
    for (const auto& entry : fs::directory_iterator(*temp))
      count += entry.path().extension() == ".recovery" ? 1 : 0;
  return count;
}

TEST_F(DeviceRecoveryTest, AResetWhileIdleSavesACopyAndStartsTheProgramAgain) {
  // The lambda runs in the child, so its changes to memory are lost to the parent and the checks
  // further down rely on files. Exit code 3 means the session did not start and 4 that
  // ReportDeviceError returned; both differ from the expected 1.
  EXPECT_EXIT(test::InOwnArena([&] {
        ProgramSession session;
        if (!session.Start(CALDRIX_SOURCE_DIR, false)) std::_Exit(3);
        SetRestartProgram(standIn);
        session.scene().modified = true;
        ReportDeviceError(platform::gpu::Status::kContextLost, "fake reset");
        std::_Exit(4);
      }),
      ::testing::ExitedWithCode(1), "GPU device lost: device removed \\(fake reset\\)");
  const std::string started = WaitForStart();
  // Started once, in the program folder, with the switch and the copy.
  const std::string prefix = std::string(CALDRIX_SOURCE_DIR) + "|-devicerecovery|";
  ASSERT_TRUE(started.starts_with(prefix)) << started;
  ASSERT_TRUE(started.ends_with(".recovery\n")) << started;
  // The first newline is also the last character, so the notes hold exactly one line.
  EXPECT_EQ(started.find('\n'), started.size() - 1) << started;
  // Cuts off the prefix in front and the one newline at the end, which leaves the path of the
  // copy.
  const fs::path copy = started.substr(prefix.size(), started.size() - prefix.size() - 1);
  EXPECT_EQ(copy.parent_path().filename(), "temp");
  EXPECT_EQ(copy.parent_path().parent_path().filename(), "Custom Data");
  // A whole design file: UTF-16LE, with its version.
  const std::string bytes = test::TempDir::Read(copy);
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(test::TempDir::ReadUtf16(copy).find("FileVersion"), std::string::npos);
}

TEST_F(DeviceRecoveryTest, ASecondReportWhileRestartingDoesNothing) {
  EXPECT_EXIT(test::InOwnArena([&] {
        ProgramSession session;
        if (!session.Start(CALDRIX_SOURCE_DIR, false)) std::_Exit(3);
        static int ends = 0;
        // This handler stands in for ending the process, so the child lives on to report again.
        // Code 1 adds 1 and any other code adds 100, so a total of 1 means a single end with code
        // 1; two such ends would give 2. The counter is static so that the lambda can reach it
        // without a capture.
        SetRestartProgram(standIn, [](int code) { ends += code == 1 ? 1 : 100; });
        const size_t before = RecoveryFiles();
        ReportDeviceError(platform::gpu::Status::kContextLost, "first");
        const size_t afterFirst = RecoveryFiles();
        ReportDeviceError(platform::gpu::Status::kContextLost, "second");
        ReportDeviceError(platform::gpu::Status::kInvalidOperation, "third");
        // The first report must add one copy and the two later ones none. The result leaves the
        // child as its exit code, 0 or 5.
        const bool once = ends == 1 && afterFirst == before + 1 && RecoveryFiles() == afterFirst;
        std::_Exit(once ? 0 : 5);
      }),
      ::testing::ExitedWithCode(0), "");
  const std::string started = WaitForStart();
  EXPECT_EQ(started.find('\n'), started.size() - 1) << started;  // started once
}

// Every case that cannot restart ends with the video card message (6173); nothing starts.
TEST_F(DeviceRecoveryTest, FailuresThatCannotRestartAreFatal) {
  const struct {
    const char* name;
    platform::gpu::Status status;
    bool saving;
    bool loading;
    bool editing;
    bool missingProgram;
  } cases[] = {
      {"saving", platform::gpu::Status::kContextLost, true, false, false, false},
      {"loading", platform::gpu::Status::kContextLost, false, true, false, false},
      {"editing an embedded design", platform::gpu::Status::kContextLost, false, false, true,
       false},
      {"invalid call", platform::gpu::Status::kInvalidOperation, false, false, false, false},
      {"no program to start", platform::gpu::Status::kContextLost, false, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(test::InOwnArena([&] {
          ProgramSession session;
          if (!session.Start(CALDRIX_SOURCE_DIR, false)) std::_Exit(3);
          // The missing path lies in the temporary folder, where nothing creates it, so the start
          // itself has to fail.
          SetRestartProgram(c.missingProgram ? dir.path() / "missing.exe" : standIn);
          if (c.editing) {
            // Set in the child only, so the options do not carry over into the next case.
            StartupOptions options;
            options.EditTempFile = "t";
            options.EditCallerName = "caller";
            options.EditDesignFile = "d.tvx";
            SetStartupOptions(options);
          }
          // A counter above zero marks a save or load in progress, the state in which the report
          // has to find the design.
          session.design().saveCounter = c.saving ? 1 : 0;
          session.design().loadCounter = c.loading ? 1 : 0;
          ReportDeviceError(c.status, "fake");
          std::_Exit(4);
        }),
        ::testing::ExitedWithCode(EXIT_FAILURE), "vlastnosti OpenGL 4.5")
        << c.name;
  }
  EXPECT_FALSE(fs::exists(dir.path() / "started.txt"));
}

}  // namespace
}  // namespace caldrix
