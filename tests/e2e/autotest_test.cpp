// The end-to-end check: the built program runs its automatic test on Qt's offscreen platform
// (the device on EGL's surfaceless platform, no X server) inside the private HOME and XDG
// folders that the test main made, and leaves a saved copy that this build opens again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "app/programsession.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "scene/designfile.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program needs its full run of one design (open, random views, a thousand walkthrough
// frames drawn in perspective with five 1920 x 1080 screenshots, and the save on the 400th idle
// tick): about nineteen minutes on the software renderer with two processors. Every tick of the
// random views and the walkthrough draws a new hour, so each captures the environment probes
// whole (six faces) besides its own frame. The wait only guards against a program that never
// gets there.
constexpr auto kLongestWait = std::chrono::minutes(40);

fs::path Native(const std::string& portable) {
  std::optional<fs::path> native = NativeFromPortable(portable);
  EXPECT_TRUE(native) << portable;
  return native.value_or(fs::path());
}

class AutoTestEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false)); }
  void TearDown() override { session.Stop(); }

  ProgramSession session;
};

TEST_F(AutoTestEndToEnd, ThePassRunsOffscreenAndItsSavedCopyOpensAgain) {
  const fs::path testFolder = Native(GetUserDataFolder() + "autotest\\");
  const fs::path outputFolder = testFolder / "temp";
  const fs::path log = Native(GetUserDataFolder() + "temp\\log_photo.txt");

  // A user who has answered the video-card question once is not asked again; the software
  // renderer here would ask at every start.
  ASSERT_TRUE(GetAppProfile()->WriteInt("Settings", "HWChecked", 1));

  // The data library's sample as this build keeps it: its settings, layers and price list,
  // and the objects whose libraries are not in this build (plants, fences, decks) as they were
  // read; the program's own opens name those only in the log, so no message waits for an
  // answer.
  DesignFile& design = session.design();
  ASSERT_TRUE(design.OpenDesign(
      PortableFromNative(fs::path(CALDRIX_SOURCE_DIR) / "data" / "samples" / "sample.oyp"), false,
      false));
  fs::create_directories(testFolder);
  ASSERT_TRUE(
      design.SaveDesign(PortableFromNative(testFolder / "sample.tvx"), false, true, false, false));

  const fs::path copy = outputFolder / "autotest_sample.tvx";
  const fs::path screenshot = outputFolder / "screenshot.dds";
  platform::Process program;
  ASSERT_TRUE(program.Start(CALDRIX_PROGRAM, {"-autotest", "-author=640x480"}, TestRoot()))
      << program.errorText();
  const Clock::time_point deadline = Clock::now() + kLongestWait;
  bool done = false;
  bool late = false;
  ASSERT_TRUE(program.Wait([&] {
    if (done || late) return;
    if (fs::exists(copy) && fs::exists(screenshot)) {
      done = program.Kill();
    } else if (Clock::now() > deadline) {
      late = program.Kill();
    }
  }));
  ASSERT_TRUE(done) << (late ? "no saved copy and screenshot within " +
                                   std::to_string(kLongestWait.count()) + " minutes"
                             : "the program ended by itself with code " +
                                   std::to_string(program.exitCode()));

  const std::string logText = TempDir::ReadUtf16(log);
  EXPECT_NE(logText.find("Starting auto test"), std::string::npos) << logText;
  EXPECT_NE(logText.find("AutoTest: Starting pass 0"), std::string::npos) << logText;

  // The copy was written beside the target and renamed into place, so it is whole.
  ASSERT_TRUE(design.OpenDesign(PortableFromNative(copy), false, false));
  const Settings& settings = session.settings();
  EXPECT_EQ(settings.RP_Design, 0xFFFFFFFFu);
  EXPECT_GE(settings.HourOfDay, 0.0f);
  EXPECT_LE(settings.HourOfDay, 23.99f);
}

}  // namespace
}  // namespace caldrix::test
