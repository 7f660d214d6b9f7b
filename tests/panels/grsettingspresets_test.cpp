/*
 * Saves and loads graphics presets from inside the open dialog, and checks the files, the settings
 * and the messages shown. The last argument of SavePresetFile and LoadPresetFile chooses between
 * all pages (true) and the page shown (false), so SelectTab before a call decides what is saved or
 * loaded. The tests build and read preset files with KeyValueFile. Replies to questions are put
 * into `answers` beforehand, and messages are collected in `shown`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "objects/cmd.h"
#include "panels/grsettings.h"
#include "persist/keyvaluefile.h"
#include "persist/nativepath.h"
#include "platform/filedialog.h"
#include "platform/testing/testkit.h"
#include "settingstestkit.h"
#include "ui/toggle.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The graphics presets: the options menu, and the files its commands save and load.
class GrSettingsPresetsTest : public test::GrSettingsDialogTest {
 protected:
  // The dialog and KeyValueFile are given portable paths, while the checks through std::filesystem
  // use native ones.
  std::string Portable(const std::string& name) { return PortableFromNative(temp_.path() / name); }
  // Counts line ends, not lines: "a\r\nb\r\n" gives 2, but "a\r\nb" gives 1. The search goes on 2
  // characters further, past the pair just found.
  static int Lines(const std::filesystem::path& file) {
    const std::string text = test::TempDir::ReadUtf16(file);
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
      ++lines;
    return lines;
  }
};

TEST_F(GrSettingsPresetsTest, SavingEveryPageAfterResetWritesAllTheirKeys) {
  Run(0, [&](GrSettings& d) {
    // The reset asks first, so the answer must be waiting before the call.
    answers = {kAnswerYes};
    d.ResetSettings(true);
    EXPECT_TRUE(d.SavePresetFile(Portable("all.dat"), true));
    EXPECT_TRUE(d.SavePresetFile(Portable("effects.edat"), false));
    // Without this switch the next save would write the effects page again.
    d.SelectTab(2);
    EXPECT_TRUE(d.SavePresetFile(Portable("render.rdat"), false));
    d.SendCommand(platform::kIdCancel);
  });
  // 13 lines come from the effects page and 10 from the colour page, which leaves 4 for the render
  // columns.
  EXPECT_EQ(Lines(temp_.path() / "all.dat"), 27);
  EXPECT_EQ(Lines(temp_.path() / "effects.edat"), 13);
  KeyValueFile all;
  ASSERT_TRUE(all.Load(Portable("all.dat")));
  EXPECT_EQ(all.entries().front().Key, "effect_ve");
  EXPECT_EQ(all.Find("effect_vs")->Value, "50.000000");
  // The colour is written as an unsigned decimal: 4278190080 is 0xFF000000.
  EXPECT_EQ(all.Find("effect_vc")->Value, "4278190080");
  EXPECT_EQ(all.Find("saturation")->Value, "-20");
  EXPECT_EQ(all.Find("wbalance")->Value, "6500");
  // The names stand in bit order from bit 0. The design's list below leaves out bits 1, 7, 9 and
  // 10, which is the default 0x197D.
  EXPECT_EQ(all.Find("render_ss")->Value,
            "grass,refl,ao,bloom,dof,dynenv,fog,gi,shad,lensfl,sray,vig,caus");
  EXPECT_EQ(all.Find("render_design")->Value, "grass,ao,bloom,dof,dynenv,fog,shad,vig,caus");
}

TEST_F(GrSettingsPresetsTest, LoadingAllPagesFromAPageFileChangesOnlyThatPage) {
  KeyValueFile effects;
  effects.SetBool("effect_ve", false);
  effects.SetFloat("effect_vs", 80);
  ASSERT_TRUE(effects.Save(Portable("only.edat")));
  KeyValueFile everything;
  everything.SetBool("effect_ve", false);
  everything.SetInt("exposure", 7);
  everything.Set("render_movie", "fog");
  ASSERT_TRUE(everything.Save(Portable("every.dat")));

  Run(0, [&](GrSettings& d) {
    const int exposure = settings().CS_Exp;
    const uint32_t movie = settings().RP_Movie;
    // All pages are asked for, but the file has keys of the effects page only, so the other two
    // keep their values.
    EXPECT_TRUE(d.LoadPresetFile(Portable("only.edat"), true));
    EXPECT_FALSE(settings().Vig);
    EXPECT_FLOAT_EQ(settings().VigSize, 80);
    EXPECT_EQ(settings().CS_Exp, exposure);
    EXPECT_EQ(settings().RP_Movie, movie);
    // A file of all pages loaded into the page shown changes only that page.
    d.SelectTab(1);
    EXPECT_TRUE(d.LoadPresetFile(Portable("every.dat"), false));
    EXPECT_EQ(settings().CS_Exp, 7);
    EXPECT_EQ(settings().RP_Movie, movie);
    // Still 80 from the first file: loading into the colour page leaves the effects alone.
    EXPECT_FLOAT_EQ(settings().VigSize, 80);
    d.SendCommand(platform::kIdCancel);
  });
  // Cancel undoes what the presets applied.
  EXPECT_TRUE(settings().Vig);
  EXPECT_FLOAT_EQ(settings().VigSize, 50);
  EXPECT_EQ(settings().CS_Exp, 0);
}

TEST_F(GrSettingsPresetsTest, BadFilesChangeNothing) {
  // The first line is valid on its own. The second has no equals sign and makes the whole load
  // fail, so Vig must still be on below.
  temp_.Write("broken.dat", "effect_ve=0\r\nno equals sign here\r\n");
  KeyValueFile strange;
  strange.Set("effect_vs", "70");  // without the leading key the effects page ignores it
  strange.Set("something", "1");
  strange.Set("contrast", "9");  // without "exposure" the colour page ignores it
  ASSERT_TRUE(strange.Save(Portable("strange.dat")));
  Run(0, [&](GrSettings& d) {
    shown.clear();
    EXPECT_FALSE(d.LoadPresetFile(Portable("broken.dat"), true));
    EXPECT_FALSE(d.LoadPresetFile(Portable("missing.dat"), true));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("Chyba při čtení ", 0), 0u) << shown[0];
    EXPECT_TRUE(settings().Vig);
    // Loading succeeds although no page finds anything to apply; only a file that cannot be read
    // or parsed counts as a failure.
    EXPECT_TRUE(d.LoadPresetFile(Portable("strange.dat"), true));
    EXPECT_FLOAT_EQ(settings().VigSize, 50);
    EXPECT_EQ(settings().CS_Con, 0);
    // A file that cannot be written is reported.
    shown.clear();
    // A folder that already has the file's name makes the write fail.
    std::filesystem::create_directories(temp_.path() / "folder.dat");
    EXPECT_FALSE(d.SavePresetFile(Portable("folder.dat"), true));
    EXPECT_EQ(shown.size(), 1u);
    d.SendCommand(platform::kIdCancel);
  });
}

TEST_F(GrSettingsPresetsTest, ResetAllThenCancelLeavesTheDesignAsItWas) {
  // Set once for both passes, so the second also relies on the first Cancel having restored
  // everything. The bits above the 13 features must survive too, though OK would drop them.
  settings().RP_Design = 0xFFFFFFFF;
  settings().CS_Sat = 12;
  settings().Fog = false;
  for (int answer : {kAnswerNo, kAnswerYes}) {
    Run(1, [&](GrSettings& d) {
      answers = {answer};
      d.ResetSettings(true);
      EXPECT_EQ(settings().CS_Sat, answer == kAnswerYes ? -20 : 12);
      d.SendCommand(platform::kIdCancel);
    });
    EXPECT_EQ(settings().RP_Design, 0xFFFFFFFFu);
    EXPECT_EQ(settings().CS_Sat, 12);
    EXPECT_FALSE(settings().Fog);
  }
}

TEST_F(GrSettingsPresetsTest, TheOptionsMenuSavesThroughTheFileDialog) {
  kit::Script script;
  platform::FileDialogAnswer answer;
  answer.accepted = true;
  answer.file = temp_.path() / "Graphics Settings" / "mine.cdat";
  std::filesystem::create_directories(answer.file.parent_path());
  script.File(answer);
  Run(1, [&](GrSettings& d) {
    ASSERT_NE(d.optionsButton(), nullptr);
    // The menu choice is prepared before the click, because the click opens the menu and the
    // choice has to be ready by then.
    kit::OnNextMenu([] { kit::ChooseMenuItem(GrSettings::kSavePageCmd); });
    kit::Click(*d.optionsButton(), {4, 4});
    kit::Pump();
    d.SendCommand(platform::kIdCancel);
  });
  ASSERT_EQ(script.files().size(), 1u);
  // The extension follows the page shown, here the colour page on tab 1.
  EXPECT_EQ(script.files()[0].defaultExtension, "cdat");
  EXPECT_EQ(Lines(answer.file), 10);
}

}  // namespace
}  // namespace caldrix
