/*
 * Builds toolbars from lists of command ids and icon slots, then checks their layout, presses,
 * button states, overflow menu, tips and drawing. Input is simulated on real controls, and a host
 * parent collects the resulting commands as strings such as "cmd 1003", which Take hands to the
 * test. The bars get plain pointers to bitmaps owned by picture holders, so each holder is
 * declared before its bar and outlives it. The last part loads three themes in turn and compares
 * the drawn bar with stored images.
 */
#include "ui/toolbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/installation.h"
#include "platform/canvas.h"
#include "platform/testing/testkit.h"
#include "ui/bitmap.h"
#include "ui/maintools.h"
#include "ui/uitheme.h"
#include "uilibrary.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Strings = std::vector<std::string>;

// A plain four-row skin 20 pixels wide with rows 40 high, and a mask that shows all of it.
struct TestPictures {
  std::unique_ptr<Bitmap> skin = Filled(20, 160, {90, 120, 200, 255});
  std::unique_ptr<Bitmap> mask = Filled(20, 160, {255, 255, 255, 255});

  static std::unique_ptr<Bitmap> Filled(int w, int h, platform::Color color) {
    auto bitmap = Bitmap::ConstructSized(w, h);
    platform::Canvas canvas(bitmap->image());
    canvas.FillRect({0, 0, w, h}, color);
    return bitmap;
  }
  // Lends the bitmaps without giving up ownership: the pointers are good only while this object
  // lives. The icon strips are not set here.
  ToolbarBitmaps Bitmaps() const {
    ToolbarBitmaps b;
    b.skin = skin.get();
    b.skinMask = mask.get();
    return b;
  }
};

// Text after the line break is dropped first. Two words then take a line each, while with three or
// more the first two share a line, the third goes below and the rest are lost: "one two three
// four" becomes "one two" over "three".
TEST(ToolbarTest, LabelsKeepThreeWordsOnTwoLines) {
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"Tisk", "Tisk"},
      {"Objekty do\nPřesunout", "Objekty\ndo"},
      {"Objekty do popředí", "Objekty do\npopředí"},
      {"one two three four\ntip", "one two\nthree"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Toolbar::MakeLabel(c.text), c.label) << c.text;
}

TEST(ToolbarTest, ButtonWidthsAt96Dpi) {
  test::ProgramData data;
  test::ControlHost host;
  TestPictures pictures;
  const std::vector<ToolbarButtonDesc> descs = {{1003, 8}, {1048, 70}, {-1, -1}, {57643, 0}};
  for (bool labels : {false, true}) {
    SCOPED_TRACE(labels ? "labels" : "no labels");
    Toolbar bar(&host, 5, descs, pictures.Bitmaps(), false, labels);
    ASSERT_EQ(bar.buttons.size(), 4u);
    for (const ToolbarButton& button : bar.buttons) {
      if (button.IsSeparator()) {
        EXPECT_EQ(button.rect.Width(), 2);
        continue;
      }
      EXPECT_EQ(button.rect.Height(), 40);
      if (labels)
        EXPECT_GE(button.rect.Width(), 44);
      else
        EXPECT_EQ(button.rect.Width(), 40);
    }
    // Entries follow each other with a gap of 2 from (4, 4).
    EXPECT_EQ(bar.buttons[0].rect.left, 4);
    // Without labels the first button spans 4 to 44, so the second starts at 46.
    EXPECT_EQ(bar.buttons[1].rect.left, bar.buttons[0].rect.right + 2);
  }
}

TEST(ToolbarTest, PressesPostTheCommandOnceAtThePress) {
  const struct {
    const char* name;
    // 0 is a normal button, 1 a checked one and -1 a disabled one.
    int state;
    std::vector<platform::Point> moves;
    Strings posted;
    // Whether the pointer is over the pressed button just before the release. The buttons end at
    // 86, so (200, 20) is off both of them though still within the bar.
    bool insideAtEnd;
  } cases[] = {
      {"press and release", 0, {}, {"cmd 1003"}, true},
      {"press, drag off and release", 0, {{200, 20}}, {"cmd 1003"}, false},
      {"drag off and back", 0, {{200, 20}, {10, 10}}, {"cmd 1003"}, true},
      {"a checked button is still pressable", 1, {}, {"cmd 1003"}, true},
      {"a disabled button ignores presses", -1, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ControlHost host;
    TestPictures pictures;
    Toolbar bar(&host, 5, {{1003, 8}, {1008, 9}}, pictures.Bitmaps(), false, false);
    bar.Move({0, 0, 300, 48});
    bar.Show(true);
    bar.SetButtonState(1003, c.state);
    kit::Press(bar, {10, 10});
    for (const platform::Point& p : c.moves) kit::MoveTo(bar, p);
    // Must be read before the release, while the press is still in progress.
    EXPECT_EQ(bar.pressedInside, c.insideAtEnd);
    kit::Release(bar, c.moves.empty() ? platform::Point{10, 10} : c.moves.back());
    // Taken only after the release, so a second command posted by letting go would show up here as
    // an extra string.
    EXPECT_EQ(host.Take(), c.posted);
    EXPECT_EQ(bar.pressedEntry, -1);
    EXPECT_FALSE(bar.HasCapture());
  }
}

TEST(ToolbarTest, OnlyTheFirstEntryOfACommandFollowsItsState) {
  test::ControlHost host;
  TestPictures pictures;
  Toolbar bar(&host, 5, {{1003, 8}, {1003, 8}}, pictures.Bitmaps(), true, false);
  // Both entries carry the same command, and the state goes to the first one only.
  bar.SetButtonState(1003, 1);
  EXPECT_EQ(bar.buttons[0].state, 1);
  EXPECT_EQ(bar.buttons[1].state, 0);
  bar.SetButtonState(4242, 1);  // unknown: nothing changes
  bar.ClearButtonStates();
  EXPECT_EQ(bar.buttons[0].state, 0);
  // A vertical bar stacks its entries.
  EXPECT_EQ(bar.buttons[1].rect.top, bar.buttons[0].rect.bottom + 2);
}

// A bar smaller than its buttons shows those that fit and, at its end, a chevron whose menu
// holds the others (with their states); a choice reaches the parent as a press does. A bar
// wide enough again shows all of them.
TEST(ToolbarTest, ButtonsThatDoNotFitAreReachedThroughTheChevron) {
  // The menu texts are compared with the string table further down, so it has to be loaded.
  LoadStringTable(CALDRIX_SOURCE_DIR);
  for (bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    test::ControlHost host;
    TestPictures pictures;
    const std::vector<ToolbarButtonDesc> descs = {{57643, 0}, {57644, 1}, {-1, -1},
                                                  {57635, 5}, {57634, 6}, {57637, 7}};
    Toolbar bar(&host, 5, descs, pictures.Bitmaps(), vertical, false);
    // Copied from the layout made at construction, before the bar gets its small size. Index 3 is
    // the third button because the separator counts as an entry. In the horizontal run, two
    // 40-pixel buttons, a 2-pixel separator and gaps of 2 put it at 92. The bar is then 112 long,
    // and the 16-pixel chevron leaves 4 pixels of this button.
    const platform::Rect third = bar.buttons[3].rect;
    // Room for the chevron (16 pixels) and a few pixels of the fourth entry.
    const int along = (vertical ? third.top : third.left) + 20;
    bar.Move(vertical ? platform::Rect{0, 0, 48, along} : platform::Rect{0, 0, along, 48});
    bar.Show(true);
    kit::Pump();
    EXPECT_TRUE(bar.IsShown(0));
    EXPECT_FALSE(bar.IsShown(3));
    ASSERT_FALSE(bar.chevron.IsEmpty());
    EXPECT_TRUE(bar.ClientRect().Contains({bar.chevron.left, bar.chevron.top}));
    // A button that is only partly in the bar does not answer there.
    EXPECT_EQ(bar.HitTest({third.left + 2, third.top + 2}), -1);
    // Disables a button that is already hidden, to see that its menu item is grayed too.
    bar.SetButtonState(57634, -1);
    // Set up before the click, because the click opens the menu and this code reads and answers it
    // while it is open.
    kit::OnNextMenu([&] {
      const std::optional<kit::OpenMenu> menu = kit::ReadOpenMenu();
      // A failing ASSERT leaves only this lambda; the test body goes on after the click.
      ASSERT_TRUE(menu.has_value());
      std::vector<int> ids;
      for (const kit::OpenMenuItem& item : menu->items) {
        ids.push_back(item.id);
        if (item.id == 57634) {
          EXPECT_FALSE(item.enabled);
        }
        if (item.id == 57635) {
          EXPECT_EQ(item.text, GetCommandTextPart(0, 57635));
        }
      }
      // The menu keeps the order of the bar. The separator at index 2 comes before the first
      // hidden button and gets no item.
      EXPECT_EQ(ids, (std::vector<int>{57635, 57634, 57637}));
      kit::ChooseMenuItem(57637);
    });
    kit::Click(bar, {(bar.chevron.left + bar.chevron.right) / 2,
                     (bar.chevron.top + bar.chevron.bottom) / 2});
    kit::Pump();
    EXPECT_EQ(host.Take(), Strings{"cmd 57637"});
    // Room for every button: no chevron.
    bar.Move({0, 0, 600, 600});
    kit::Pump();
    EXPECT_TRUE(bar.chevron.IsEmpty());
    EXPECT_TRUE(bar.IsShown(5));
  }
}

// Buttons whose commands have a tip text carry a rich tip over their part of the bar; its
// footer opens the tip's help topic. Commands without a text get no tip.
TEST(ToolbarTest, ButtonsWithATipTextShowItAndItsHelpLink) {
  test::ProgramData data;
  test::FakeUiHost app;
  test::ControlHost host;
  TestPictures pictures;
  Toolbar bar(&host, 5, {{57643, 0}, {4242, 9}}, pictures.Bitmaps(), false, false);
  bar.Move({0, 0, 300, 48});
  bar.Show(true);
  ASSERT_TRUE(bar.toolTip);
  // The tip's id is the help topic, which comes back as "help 325" when the footer link is
  // clicked. 0 marks a button without a tip text.
  EXPECT_EQ(bar.buttons[0].toolTipId, 325);
  EXPECT_EQ(bar.buttons[1].toolTipId, 0);
  const platform::Rect second = bar.buttons[1].rect;
  // Button rectangles are in the bar's coordinates while ShowAt takes screen coordinates. It
  // returns false where there is no tip to show.
  EXPECT_FALSE(bar.toolTip->ShowAt(bar.ClientToScreen({second.left + 5, second.top + 5})));
  ASSERT_TRUE(bar.toolTip->ShowAt(bar.ClientToScreen({10, 10})));
  EXPECT_EQ(bar.toolTip->shownTitle(), "Zpět (Ctrl+Z)");
  const platform::Rect link = bar.toolTip->FooterLinkRect();
  ASSERT_FALSE(link.IsEmpty());
  // The link rectangle is in screen coordinates, so its centre is converted to the tip window's
  // own before the click.
  kit::Click(*bar.toolTip->window(),
             bar.toolTip->window()->ScreenToClient(
                 {(link.left + link.right) / 2, (link.top + link.bottom) / 2}));
  EXPECT_EQ(app.seen, Strings{"help 325"});
}

// A grayed button's tip says why it is grayed, whether or not its command has a tip text;
// a button without a text shows no tip while it is not grayed, and nothing is said of
// buttons that work.
TEST(ToolbarTest, AGrayedButtonsTipSaysWhy) {
  test::ProgramData data;
  test::FakeUiHost app;
  test::ControlHost host;
  TestPictures pictures;
  Toolbar bar(&host, 5, {{57643, 0}, {4242, 9}}, pictures.Bitmaps(), false, false);
  bar.Move({0, 0, 300, 48});
  bar.Show(true);
  std::vector<int> asked;
  // Stands in for the owner's explanation and records each command it is asked about, so the test
  // can check both the text and the number of calls.
  bar.whyDisabled = [&](int command) {
    asked.push_back(command);
    return "proč " + std::to_string(command);
  };
  // Tries to show the tip 5 pixels inside the button's top left corner and returns whether one
  // appeared.
  const auto tipOver = [&](int index) {
    const platform::Rect rect = bar.buttons[static_cast<size_t>(index)].rect;
    return bar.toolTip->ShowAt(bar.ClientToScreen({rect.left + 5, rect.top + 5}));
  };
  ASSERT_TRUE(tipOver(0));
  EXPECT_EQ(bar.toolTip->shownNote(), "");
  EXPECT_FALSE(tipOver(1));
  // The reason is not asked for while the buttons are enabled, even though a tip was shown.
  EXPECT_TRUE(asked.empty());
  bar.SetButtonState(57643, -1);
  bar.SetButtonState(4242, -1);
  ASSERT_TRUE(tipOver(0));
  EXPECT_EQ(bar.toolTip->shownTitle(), "Zpět (Ctrl+Z)");
  EXPECT_EQ(bar.toolTip->shownNote(), "proč 57643");
  // This command has no tip text, so the reason alone is enough to bring up a tip.
  ASSERT_TRUE(tipOver(1));
  EXPECT_EQ(bar.toolTip->shownNote(), "proč 4242");
  // One question for each tip shown, in that order; disabling the buttons asked nothing by itself.
  EXPECT_EQ(asked, (std::vector<int>{57643, 4242}));
}

// The installation constants are global. They are copied when the fixture is constructed and put
// back after each test, so a changed DesignerIcon does not reach other tests.
class MainToolsTest : public ::testing::Test {
 protected:
  void TearDown() override { SetInstallation(saved_); }
  InstallationConstants saved_ = GetInstallation();
};

TEST_F(MainToolsTest, ThePhotoPageHasTheDesignerButtonOnlyWhenConfigured) {
  const struct {
    const char* designerIcon;
    int buttons;
    int separators;
    int designerSlot;
  } cases[] = {{"", 21, 7, -1}, {"2", 22, 7, 123}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.designerIcon);
    InstallationConstants constants = saved_;
    constants.DesignerIcon = c.designerIcon;
    // Has to come before MainTools is constructed, since the page's buttons depend on the
    // constants in force.
    SetInstallation(constants);
    test::ProgramData data;
    test::ControlHost host;
    TestPictures pictures;
    MainTools tools(&host, pictures.Bitmaps(), pictures.Bitmaps());
    ASSERT_TRUE(tools.pages[0]);
    int buttons = 0, separators = 0;
    // The conditional picks one of the two counters, and the increment applies to that one.
    for (const ToolbarButton& b : tools.pages[0]->buttons)
      (b.IsSeparator() ? separators : buttons)++;
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(separators, c.separators);
    // Stays -1 when the page has no entry for command 8606, which is what an empty DesignerIcon
    // gives.
    int slot = -1;
    for (const ToolbarButtonDesc& d : MainTools::PhotoPageDescs())
      if (d.commandId == 8606) slot = d.iconSlot;
    EXPECT_EQ(slot, c.designerSlot);
  }
}

TEST_F(MainToolsTest, StatesReachThePageAndCommandsGoToTheFrame) {
  test::ProgramData data;
  test::ControlHost host;
  TestPictures pictures;
  MainTools tools(&host, pictures.Bitmaps(), pictures.Bitmaps());
  tools.Move({0, 0, 1200, 60});
  tools.Show(true);
  Toolbar& page = *tools.pages[0];
  tools.SetButtonState(1551, 1);
  // No button has this id, so the call must leave the page as it is; the count below would notice
  // a stray change.
  tools.SetButtonState(4242, 1);
  int down = 0;
  for (const ToolbarButton& b : page.buttons) {
    if (b.state == 1) {
      ++down;
      EXPECT_EQ(b.commandId, 1551);
    }
  }
  EXPECT_EQ(down, 1);
  // The click lands on the page, yet its command has to arrive at the host, the parent of the
  // tools around it.
  kit::Click(page, {page.buttons[0].rect.left + 5, page.buttons[0].rect.top + 5});
  EXPECT_EQ(host.Take(), Strings{"cmd 57643"});
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// The theme's tool palette skin, and a strip whose icons are framed squares.
struct ThemePictures {
  std::unique_ptr<Bitmap> skin;
  std::unique_ptr<Bitmap> skinMask;
  // Ten slots of 32 pixels side by side, giving a 320x32 strip.
  std::unique_ptr<Bitmap> strip = TestPictures::Filled(32 * 10, 32, {255, 255, 255, 255});
  std::unique_ptr<Bitmap> dimmed = TestPictures::Filled(32 * 10, 32, {255, 255, 255, 255});
  std::unique_ptr<Bitmap> stripMask = TestPictures::Filled(32 * 10, 32, {0, 0, 0, 255});

  // Uses EXPECT because the ASSERT macros return from the function and cannot be used in a
  // constructor. A missing skin is therefore reported, and construction continues.
  explicit ThemePictures(bool labels) {
    EXPECT_TRUE(LoadToolbarSkin(labels ? kMainToolbarSkin : kMainToolbarSmallSkin, skin, skinMask))
        << "the skin file was not read";
    // Both strips get the same squares, blue for normal icons and gray for disabled ones, so the
    // stored images tell them apart.
    for (auto* picture : {&strip, &dimmed}) {
      platform::Canvas canvas((*picture)->image());
      for (int slot = 0; slot < 10; ++slot) {
        const platform::Color color = picture == &strip ? platform::Color{30, 110, 200, 255}
                                                        : platform::Color{150, 150, 150, 255};
        // Slot 2, for example, is filled from x = 70 to 90.
        canvas.FillRect({slot * 32 + 6, 6, slot * 32 + 26, 26}, color);
      }
    }
    platform::Canvas mask(stripMask->image());
    // The visible part is 2 pixels larger on every side than the square, 68 to 92 for slot 2,
    // which leaves a white frame around each icon. The rest of the mask stays black and hides the
    // strip.
    for (int slot = 0; slot < 10; ++slot)
      mask.FillRect({slot * 32 + 4, 4, slot * 32 + 28, 28}, {255, 255, 255, 255});
  }
  ToolbarBitmaps Bitmaps() const {
    ToolbarBitmaps b;
    b.skin = skin.get();
    b.skinMask = skinMask.get();
    b.strip = strip.get();
    b.stripMask = stripMask.get();
    b.disabledStrip = dimmed.get();
    return b;
  }
};

class ToolbarSheetTest : public test::UiLibrary {};

// Normal, checked, hot, disabled and pressed buttons with a separator, with and without
// labels.
TEST_F(ToolbarSheetTest, StatesMatchTheirContactSheetInEveryTheme) {
  kit::TestClock clock;  // no hover poll undoes the hover set below
  LoadStringTable(CALDRIX_SOURCE_DIR);
  Start();
  UITheme theme;
  SetUITheme(&theme);
  const std::vector<ToolbarButtonDesc> descs = {{57643, 0}, {1003, 1},  {-1, -1},
                                                {1008, 2},  {57644, 3}, {57635, 4}};
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    // Loaded before ThemePictures is built, so that the skin is fetched with this theme in place.
    theme.Load(index, false);
    test::ControlHost host;
    for (bool labels : {false, true}) {
      ThemePictures pictures(labels);
      Toolbar bar(&host, 5, descs, pictures.Bitmaps(), false, labels);
      // The 8 extra pixels are the 4-pixel margins above and below the buttons. The height is
      // taken from the button because it can differ with labels.
      bar.Move({0, 0, 300, bar.buttons[0].rect.Height() + 8});
      bar.SetButtonState(1003, 1);
      bar.SetButtonState(57644, -1);
      // Hover and press are set directly instead of with the mouse, so one picture can show both
      // at once. The indexes count the separator: 3 is command 1008 and 5 is command 57635.
      bar.hoverEntry = 3;
      bar.pressedEntry = 5;
      bar.pressedInside = true;
      kit::ExpectGolden(kit::Grab(bar), std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" /
                                            ((labels ? "toolbar_labels_" : "toolbar_") +
                                             std::to_string(index) + ".png"));
      // No real press stands behind this value, so it is cleared before the bar is destroyed.
      bar.pressedEntry = -1;
    }
  }
  // The theme is a local object, so the global pointer to it is cleared before it goes out of
  // scope. The global colours return to their defaults for the tests that follow.
  SetUITheme(nullptr);
  GetThemeColors() = ThemeColors();
}

}  // namespace
}  // namespace caldrix
