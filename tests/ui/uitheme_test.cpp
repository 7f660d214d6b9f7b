/*
 * Checks how a theme is chosen, read and kept. Tests put small theme files into a temporary
 * library, call Start() to install a file manager, then call Load() and read the result from the
 * shared GetThemeColors(). Those colours outlive a load and partly carry over to the next one, so
 * the fixture resets them around each test.
 */
#include "ui/uitheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "persist/appservices.h"
#include "persist/filemgrtestutil.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/profile.h"

namespace caldrix {
namespace {

constexpr std::string_view kDarkFile = "data/ui/theme/dark/uitheme_dark.txt";
constexpr std::string_view kLightFile = "data/ui/theme/light/uitheme_light.txt";

class UIThemeTest : public test::FileLibrary {
 protected:
  void SetUp() override {
    test::FileLibrary::SetUp();
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
    GetThemeColors() = ThemeColors();
  }
  // The global pointer is cleared before the manager it refers to is destroyed. The profile object
  // itself lives on until the fixture goes.
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    files_.reset();
    SetAppProfile(nullptr);
    GetThemeColors() = ThemeColors();
    test::FileLibrary::TearDown();
  }
  // May be called repeatedly in one test: the new manager takes the place of the previous one,
  // which is then destroyed.
  void Start() {
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
  }
  platform::Profile& profile() { return *profile_; }

 private:
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<SuperFileMgr> files_;
};

TEST_F(UIThemeTest, StoredIndexOutOfRangeLoadsTheDarkTheme) {
  Put(std::string(kDarkFile), "BackColor=45,45,48\n");
  // One index above the valid range and one below it.
  for (int stored : {7, -1}) {
    profile().WriteInt("Settings", "UITheme", stored);
    Start();
    UITheme theme;
    // Index -1 asks for the theme stored in the profile. The invalid number falls back to 2, which
    // is also written back.
    theme.Load(-1, false);
    EXPECT_EQ(theme.theme(), 2) << stored;
    EXPECT_EQ(theme.GetSuffix(), "_dark");
    EXPECT_EQ(theme.folder(), "data\\ui\\theme\\dark\\");
    EXPECT_EQ(profile().GetInt("Settings", "UITheme", 0), 2) << stored;
    // 45, 45, 48 is 2D, 2D, 30 in hex, stored with red in the low byte.
    EXPECT_EQ(GetThemeColors().BackColor, 0x302D2Du);
  }
}

TEST_F(UIThemeTest, ColoursFollowTheMissingKeyRules) {
  Put(std::string(kLightFile),
      "// light\nHelpbarTextColor=1,2,3\nKeyTextColor=9,9,9\nDisabledIconBrightness=40\n");
  Put(std::string(kDarkFile),
      "BackColor=300,20,20\nDlgTextColor=1,2\nWarningTextColor=5\nEditBackColor= 7 , 8 , 9 \n");
  Start();
  UITheme theme;
  theme.Load(0, false);
  EXPECT_EQ(GetThemeColors().HelpbarTextColor, 0x030201u);
  EXPECT_EQ(GetThemeColors().BackColor, 0x0000FFu) << "missing: pure red";
  theme.Load(2, true);
  const ThemeColors& colors = GetThemeColors();
  // 300 is 0x12C, which leaves 0x2C for red.
  EXPECT_EQ(colors.BackColor, 0x14142Cu) << "only the low 8 bits of 300";
  EXPECT_EQ(colors.EditBackColor, 0x090807u);
  EXPECT_EQ(colors.DlgTextColor, 0x0000FFu) << "two numbers count as missing";
  EXPECT_EQ(colors.SelTextColor, 0x0000FFu);
  // The second group keeps the previous theme's values.
  EXPECT_EQ(colors.HelpbarTextColor, 0x030201u);
  EXPECT_EQ(colors.KeyTextColor, 0x090909u);
  // A single number counts as missing too, and the light file had no such key, so the initial
  // value is still there.
  EXPECT_EQ(colors.WarningTextColor, ThemeColors().WarningTextColor);
  EXPECT_EQ(colors.DisabledIconBrightness, 40);
}

TEST_F(UIThemeTest, LoadingTheCurrentThemeAgainReadsNothing) {
  const auto file = Put(std::string(kDarkFile), "BackColor=1,1,1\n");
  Start();
  UITheme theme;
  int refreshes = 0;
  theme.SetRefreshHandler([&refreshes] { ++refreshes; });
  theme.Load(2, false);
  EXPECT_EQ(refreshes, 0);
  Put(std::string(kDarkFile), "BackColor=2,2,2\n");
  // The file has changed on disk, yet index 2 is still current, so Load returns without reading
  // it.
  theme.Load(2, true);  // already current: not even the refresh
  EXPECT_EQ(GetThemeColors().BackColor, 0x010101u);
  EXPECT_EQ(refreshes, 0);
  // Releasing the skins also sets the current index to -1, so the next Load reads the file again.
  theme.ReleaseSkins();
  theme.Load(2, true);
  EXPECT_EQ(refreshes, 1);
  theme.ReleaseSkins();
  EXPECT_EQ(theme.theme(), -1);
  theme.Load(2, false);
  EXPECT_EQ(GetThemeColors().BackColor, 0x020202u);
}

TEST_F(UIThemeTest, UnreadableThemeFileEndsTheProgram) {
  Start();
  UITheme theme;
  // The exit happens in a child process, so the test program itself goes on.
  EXPECT_EXIT(theme.Load(1, false), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

// The shipped theme files give every colour, so nothing of the interface shows red.
TEST_F(UIThemeTest, ShippedThemesDefineEveryColour) {
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  Start();
  UITheme theme;
  for (int index : {0, 1, 2}) {
    GetThemeColors() = ThemeColors();
    // Seeded with red because a missing key may simply keep the previous value, which would go
    // unnoticed otherwise.
    GetThemeColors().HelpbarBackColor = 0x0000FF;
    theme.Load(index, false);
    const ThemeColors& colors = GetThemeColors();
    EXPECT_NE(colors.HelpbarBackColor, 0x0000FFu) << index;
    for (uint32_t color : {colors.BackColor, colors.DlgTextColor, colors.SelTextColor,
                           colors.EditBorderColor, colors.MainTabUpTextColor})
      EXPECT_NE(color, 0x0000FFu) << index;
  }
}

}  // namespace
}  // namespace caldrix
