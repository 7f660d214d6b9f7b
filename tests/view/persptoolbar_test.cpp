/*
 * Drives the perspective toolbar through a fake host, with clicks and direct calls, and checks its
 * layout, pause state and drawing. The paused look depends on one number, the host's own count
 * plus the open dialogs, so either source alone can switch the icon. Toggling changes the host's
 * count, while opening or closing a dialog reaches the toolbar through the application host. The
 * fake writes the calls it receives into a list, which lets the tests check their order too.
 */
#include "view/persptoolbar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/basedialog.h"
#include "ui/uitestwindows.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

// The frame as the toolbar sees it: the pause count is its own share plus the open dialogs.
class FakeToolbarHost : public PerspToolbarHost {
 public:
  // The dialog part is read afresh at each call, so an opened or closed dialog counts without any
  // call to the raise and lower methods. Without an application host it is 0.
  int AnimationPauseCount() const override {
    return own + (GetUiHost() ? GetUiHost()->openDialogCount : 0);
  }
  void RaiseAnimationPause() override { ++own; }
  // The share stops at 0, so an extra lowering cannot cancel the pause of an open dialog.
  void LowerAnimationPause() override { own = std::max(own - 1, 0); }
  bool InInteractiveChange() const override { return interactive; }
  void PauseSceneSounds(bool pause) override { seen.push_back(pause ? "mute" : "resume"); }
  void OpenGraphicsSettings() override { seen.push_back("graphics"); }
  void UpdateUI() override { seen.push_back("ui"); }

  int own = 0;
  bool interactive = false;
  std::vector<std::string> seen;
};

// The application host forwards the dialog count's changes to the toolbar, as the frame does.
class ToolbarUiHost : public FakeUiHost {
 public:
  void UpdatePauseButton() override {
    // The pointer is null before the toolbar is created and after it is torn down; dialog changes
    // are then dropped.
    if (toolbar) toolbar->UpdatePauseButton();
  }
  PerspToolbar* toolbar = nullptr;
};

class PerspToolbarTest : public ::testing::Test {
 protected:
  // The theme is set and loaded before the toolbar is created, and the toolbar is linked to the
  // application host only once its window exists.
  void SetUp() override {
    GetThemeColors() = ThemeColors();
    SetUITheme(&theme_);
    theme_.Load(0, false);
    ASSERT_TRUE(toolbar.Create(&window, {0, 0, 320, 30}));
    app.toolbar = &toolbar;
  }
  // Undoes the setup in reverse: the link goes first so that no update reaches a destroyed
  // toolbar, and the global theme pointer is cleared before the theme member dies.
  void TearDown() override {
    app.toolbar = nullptr;
    toolbar.Destroy();
    SetUITheme(nullptr);
    GetThemeColors() = ThemeColors();
  }

  ProgramData data_;
  UITheme theme_;
  ToolbarUiHost app;
  FakeToolbarHost host;
  ControlHost window;
  // Holds a reference to the host, so it must stay declared after it: members are built in order
  // and destroyed in reverse.
  PerspToolbar toolbar{host};
};

TEST_F(PerspToolbarTest, ButtonsSitInARowAndTheEnvironmentButtonWaitsForItsDialog) {
  // At 96 dpi the dialog font's units are 7 x 14: buttons 31 wide, 36 apart, 5 from the top.
  const platform::Rect bar = toolbar.ScreenRect();
  const struct {
    Button* button;
    int left;
  } cases[] = {{&toolbar.environmentButton(), 0},
               {&toolbar.graphicsButton(), 36},
               {&toolbar.pauseButton(), 72}};
  for (const auto& c : cases) {
    const platform::Rect r = c.button->ScreenRect();
    EXPECT_EQ(r.left - bar.left, c.left);
    EXPECT_EQ(r.top - bar.top, 5);
    EXPECT_EQ(r.Width(), 31);
    EXPECT_EQ(r.Height(), theme_.buttonHeight());
  }
  EXPECT_FALSE(toolbar.environmentButton().IsEnabled());
  EXPECT_TRUE(toolbar.graphicsButton().IsEnabled());
  EXPECT_EQ(toolbar.label(), "Pauza animace   ");
  kit::Click(toolbar.graphicsButton(), {5, 5});
  kit::Pump();
  EXPECT_EQ(host.seen, std::vector<std::string>{"graphics"});
}

TEST_F(PerspToolbarTest, ThePauseButtonCountsOneUpAndDownAndPausesTheSounds) {
  host.interactive = true;
  // The first toggle comes from a real click and the second from a direct call, so both ways must
  // lead to the same count, icon and sound calls.
  kit::Click(toolbar.pauseButton(), {5, 5});
  kit::Pump();
  EXPECT_EQ(host.own, 1);
  EXPECT_EQ(toolbar.pauseButton().iconIndex, PerspToolbar::kPausedIcon);
  EXPECT_TRUE(toolbar.shownPaused());
  toolbar.TogglePause();
  EXPECT_EQ(host.own, 0);
  EXPECT_EQ(toolbar.pauseButton().iconIndex, PerspToolbar::kRunningIcon);
  EXPECT_FALSE(toolbar.shownPaused());
  EXPECT_EQ(host.seen, (std::vector<std::string>{"mute", "ui", "resume", "ui"}));
  // Outside an interactive change the sounds are left alone.
  host.interactive = false;
  host.seen.clear();
  // Two toggles bring the count back to 0; each still asks for a UI update.
  toolbar.TogglePause();
  toolbar.TogglePause();
  EXPECT_EQ(host.seen, (std::vector<std::string>{"ui", "ui"}));
}

TEST_F(PerspToolbarTest, AnOpenDialogShowsTheLabelAndThePausedIcon) {
  const platform::Color back = ThemeColor(GetThemeColors().BackColor);
  // The last button ends at 72 + 31 = 103, so from column 120 on any pixel unlike the background
  // must belong to the label.
  auto labelShown = [&] {
    const platform::Image shot = kit::Grab(toolbar);
    for (int x = 120; x < shot.width(); ++x)
      for (int y = 0; y < shot.height(); ++y)
        if (shot.Pixel(x, y) != back) return true;
    return false;
  };
  EXPECT_FALSE(labelShown());
  {
    // The dialog lives only in this block. The host's own count stays 0, so the paused icon comes
    // from the open dialog alone, and leaving the block must bring the running icon back.
    BaseDialog dialog(4433);
    EXPECT_EQ(toolbar.pauseButton().iconIndex, PerspToolbar::kPausedIcon);
    EXPECT_TRUE(labelShown());
    kit::ExpectGolden(kit::Grab(toolbar), std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" /
                                              "persptoolbar_paused.png");
  }
  EXPECT_EQ(toolbar.pauseButton().iconIndex, PerspToolbar::kRunningIcon);
  EXPECT_FALSE(labelShown());
}

}  // namespace
}  // namespace caldrix::test
