/*
 * Tests the welcome screen in three layers: reading a layout of keys and values into positioned
 * items, the loop that turns a choice into an action, and the dialog itself. The layout tests and
 * the loop test open no window; the loop gets its choices from a list. In the dialog tests a modal
 * callback acts as the user, and DoModal gives the id of the chosen item, or -1. Their fixture
 * swaps in a scratch profile, settings and desktop handlers and takes them out again afterwards.
 */
#include "app/introdlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/keyvaluefile.h"
#include "persist/recentfiles.h"
#include "persist/settings.h"
#include "platform/image.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"
#include "support/forkedchild.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Point;
using platform::Rect;

KeyValueFile Layout(const std::vector<std::pair<std::string, std::string>>& entries) {
  KeyValueFile file;
  for (const auto& [key, value] : entries) file.Set(key, value);
  return file;
}

class WelcomeLayoutTest : public ::testing::Test {
 protected:
  // Texts are measured with the toolkit's fonts.
  void SetUp() override { kit::App(); }
  test::ProgramData data_;
};

TEST_F(WelcomeLayoutTest, OnlyUnknownKeysPutEverythingAtTheOriginInBlackArial) {
  const WelcomeLayout layout =
      ReadWelcomeLayout(Layout({{"TitlePos", "40,40"}, {"CompanyFont", "Verdana"}, {"X", "1"}}));
  const std::vector<WelcomeItem> items = BuildWelcomeItems(layout, {"/home/u/garden.oyp"});
  // Six fixed items come first, so the single recent file is the seventh. Position and id part
  // after the menu: index 5 has id 6 and index 6 has id 7.
  ASSERT_EQ(items.size(), 7u);
  for (const WelcomeItem& item : items) {
    EXPECT_EQ(item.origin, (Point{0, 0})) << item.id;
    EXPECT_EQ(item.color, (platform::Color{0, 0, 0, 255})) << item.id;
    EXPECT_EQ(item.font.desc().face, "Arial") << item.id;
  }
  // Without margins a menu entry's area is its text; the switch reaches over its tick.
  EXPECT_EQ(items[0].rect.left, 0);
  EXPECT_EQ(items[0].rect.top, 0);
  EXPECT_GT(items[0].rect.right, 0);
  EXPECT_EQ(items[5].id, 6);
  EXPECT_EQ(items[5].rect.left, -28);
  EXPECT_EQ(items[5].rect.top, -8);
  EXPECT_EQ(layout.close, (Point{0, 0}));
}

TEST_F(WelcomeLayoutTest, ValuesReadAsTheScreenWantsThem) {
  const WelcomeLayout layout = ReadWelcomeLayout(Layout({
      {"MenuPos", "100,200"},
      {"MenuSpacing", "50"},
      {"MenuIconInflate", "40,5,10,6"},
      {"MenuColor", "255,128,300"},
      {"MenuFont", " \"Liberation Sans\" // the stand-in"},
      {"MenuFontSize", "20px"},
      {"ShowPos", "abc,7"},
      {"RecentPos", "12,oops"},
      {"RecentMaxWidth", "200"},
      {"RecentSpacing", "30"},
  }));
  EXPECT_EQ(layout.menu.origin, (Point{100, 200}));
  // Each colour part is kept as a byte, so 300 wraps to 300 - 256 = 44 rather than stopping at
  // 255.
  EXPECT_EQ(layout.menu.color, (platform::Color{255, 128, 44, 255}));
  // The quotes, the space before them and the text from // on are not part of the face name; in
  // the same way 20px reads as 20.
  EXPECT_EQ(layout.menu.font.desc().face, "Liberation Sans");
  EXPECT_EQ(layout.menu.font.desc().pixelHeight, 20);
  // A malformed number is 0, and so is everything after it.
  EXPECT_EQ(layout.show.origin, (Point{0, 0}));
  EXPECT_EQ(layout.recent.origin, (Point{12, 0}));

  const std::vector<WelcomeItem> items =
      BuildWelcomeItems(layout, {"/d/a.oyp", "/d/b.oyp", "", "/d/c.oyp"});
  // Menu entries step down by the spacing; their areas grow by the margins.
  EXPECT_EQ(items[1].origin, (Point{100, 250}));
  const platform::Size text = platform::MeasureText(items[1].text, items[1].font);
  // The margins 40,5,10,6 are left, top, right and bottom: from the origin 100,250 the area starts
  // at 100 - 40 = 60 and 250 - 5 = 245, and ends 10 and 6 past the text.
  EXPECT_EQ(items[1].rect, (Rect{60, 245, 100 + text.width + 10, 250 + text.height + 6}));
  // Recent files stop at the first empty entry.
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[6].id, 7);
  EXPECT_EQ(items[6].text, "a");
  EXPECT_EQ(items[6].tip, "/d/a.oyp");
  EXPECT_EQ(items[7].origin, (Point{12, 30}));
  EXPECT_EQ(items[7].rect.Width(), 200);
}

TEST(WelcomeLoopTest, AGivenUpChoiceShowsTheScreenAgainAndClosingEndsIt) {
  // 0 runs newDesign, which answers false the first time, so the screen is shown again; 5 then
  // ends the loop, and 7 and 2 are not reached.
  std::vector<int> results = {0, 5, 7, 2};
  std::vector<std::string> done;
  int newDesignAnswers = 0;
  WelcomeActions actions;
  actions.newDesign = [&] {
    done.push_back("new");
    return ++newDesignAnswers > 1;  // the save question is cancelled the first time
  };
  actions.openRecent = [&](int position) {
    done.push_back("recent " + std::to_string(position));
    return false;  // the entry is gone
  };
  actions.openSample = [&] {
    done.push_back("sample");
    return true;
  };
  size_t shown = 0;
  RunWelcomeLoop([&] { return results[shown++]; }, actions);
  // 5 is no choice: it ends the loop like the close button.
  EXPECT_EQ(shown, 2u);
  EXPECT_EQ(done, std::vector<std::string>{"new"});

  // Ids from 7 up are recent files, so 8 is position 1. Both new and recent answer false and bring
  // the screen back; the sample answers true and ends the loop.
  results = {0, 8, 2};
  shown = 0;
  done.clear();
  newDesignAnswers = 0;
  RunWelcomeLoop([&] { return results[shown++]; }, actions);
  EXPECT_EQ(done, (std::vector<std::string>{"new", "recent 1", "sample"}));

  results = {-1};
  shown = 0;
  RunWelcomeLoop([&] { return results[shown++]; }, actions);
  EXPECT_EQ(shown, 1u);
}

class IntroDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    // The profile is installed before the settings are made and the recent list is loaded, so that
    // both work on the scratch file instead of a real one.
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
    settings_ = std::make_unique<Settings>();
    GetRecentFileList().Load();
    InstallationConstants installation;
    installation.TutorialsWebsite = "https://example.org/tutorials";
    SetInstallation(installation);
    SetDesktopHandlers({{},
                        [this](const std::string& target) {
                          opened.push_back(target);
                          return true;
                        },
                        {}});
  }
  void TearDown() override {
    // One test raises the resolution to 120; it is put back here so that later tests measure at
    // 96.
    kit::SetDpi(96);
    SetDesktopHandlers({});
    SetInstallation({});
    settings_.reset();
    SetAppProfile(nullptr);
    // Loaded again without the scratch profile, so that recent files added by a test do not stay
    // in the shared list.
    GetRecentFileList().Load();
  }
  std::string WriteLayout(const std::string& text) {
    const std::filesystem::path path = temp_.path() / "welcome.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // dialog reads it.
    std::ofstream(path) << text;
    return path.string();
  }
  void AddRecent(const std::string& path) { GetRecentFileList().Add(path); }

  test::ProgramData data_;
  test::FakeUiHost host_;
  test::TempDir temp_;
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<Settings> settings_;
  std::vector<std::string> opened;
};

TEST_F(IntroDlgTest, ALayoutOfUnknownKeysStillOpensAndEscapeGivesMinusOne) {
  IntroDlg dialog(WriteLayout("// nothing the screen knows\nTitlePos=5,5\nCompanyColor=1,2,3\n"));
  kit::OnNextModal([&](platform::Dialog&) {
    EXPECT_EQ(dialog.closeRect(), (Rect{0, 0, 32, 32}));
    // No recent files: only the heading stands in their place.
    for (const WelcomeItem& item : dialog.items()) EXPECT_LT(item.id, 7);
    EXPECT_EQ(dialog.ClientRect(), (Rect{0, 0, 800, 600}));
    // Return must not pick an entry or close the screen; Escape closes it.
    kit::Key(platform::Vk::kReturn);
    EXPECT_TRUE(dialog.IsVisible());
    kit::Key(platform::Vk::kEscape);
  });
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(IntroDlgTest, AMissingOrMalformedLayoutEndsTheProgram) {
  const std::string missing = (temp_.path() / "none.txt").string();
  const std::string malformed = WriteLayout("MenuPos=10,10\nthis line has no equals sign\n");
  for (const std::string& path : {missing, malformed}) {
    // The handler set inside only prints, and the pattern is matched against that output; the exit
    // with code 1 has to follow from the program's own handling of the error.
    EXPECT_EXIT(test::InOwnArena([&] {
          SetFatalErrorHandler(
              [](const std::string& text) { std::fprintf(stderr, "fatal: %s\n", text.c_str()); });
          IntroDlg dialog(path);
          dialog.DoModal();
        }),
        ::testing::ExitedWithCode(1), "fatal: Chyba při otevření .*(welcome|none)\\.txt")
        << path;
  }
}

TEST_F(IntroDlgTest, AtOneHundredTwentyDpiTheCloseButtonScales) {
  kit::SetDpi(120);
  IntroDlg dialog(WriteLayout("ClosePos=760,10\n"));
  kit::OnNextModal([&](platform::Dialog& d) {
    // 120 / 96 = 1.25, so 760 becomes 950, 10 becomes 12.5 and is rounded to 13, and the 32-pixel
    // button becomes 40.
    EXPECT_EQ(dialog.closeRect(), (Rect{950, 13, 990, 53}));
    EXPECT_EQ(d.ClientRect(), (Rect{0, 0, 1000, 750}));
    kit::Click(d, {970, 30});
  });
  EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(IntroDlgTest, HoveringARecentFileUnderlinesItAndTipsItsPath) {
  AddRecent("/home/user/designs/backyard.oyp");
  IntroDlg dialog(
      WriteLayout("MenuPos=100,100\nMenuSpacing=40\nMenuFontSize=20\n"
                  "RecentPos=450,100\nRecentMaxWidth=300\nRecentFontSize=20\n"
                  "RecentColor=255,0,0\nRecentSpacing=30\n"));
  kit::TestClock clock;
  kit::OnNextModal([&](platform::Dialog& d) {
    ASSERT_EQ(dialog.items().back().id, 7);
    const WelcomeItem recent = dialog.items().back();
    // The row just below the text, where the underline is drawn in the item's colour; probing two
    // pixels in from the left keeps the point on the line.
    const int underline = recent.origin.y + platform::MeasureText(recent.text, recent.font).height;
    EXPECT_NE(kit::Grab(d).Pixel(recent.origin.x + 2, underline),
              (platform::Color{255, 0, 0, 255}));
    // The pointer is faked through the host in screen coordinates, and the dialog notices it once
    // its hover interval of kHoverMs has passed; the tip needs a further wait.
    host_.hover = d.ClientToScreen(kit::Centre(recent.rect));
    kit::AdvanceClock(IntroDlg::kHoverMs);
    EXPECT_EQ(dialog.hotItem(), 7);
    EXPECT_EQ(kit::Grab(d).Pixel(recent.origin.x + 2, underline),
              (platform::Color{255, 0, 0, 255}));
    kit::AdvanceClock(300);
    EXPECT_EQ(dialog.toolTip().currentTool(), 1);
    EXPECT_TRUE(dialog.toolTip().IsVisible());
    EXPECT_EQ(dialog.toolTip().Text(), "/home/user/designs/backyard.oyp");

    // A menu entry is underlined without a tip.
    host_.hover = d.ClientToScreen(kit::Centre(dialog.items()[1].rect));
    kit::AdvanceClock(IntroDlg::kHoverMs);
    EXPECT_EQ(dialog.hotItem(), 1);
    EXPECT_EQ(dialog.toolTip().currentTool(), -1);
    kit::AdvanceClock(300);
    EXPECT_FALSE(dialog.toolTip().IsVisible());
    d.EndDialog(-1);
  });
  dialog.DoModal();
}

TEST_F(IntroDlgTest, TheTutorialsKeepTheScreenOpenAndAChoiceEndsIt) {
  // The newest file is listed first, so second.oyp is item 6 with id 7 and first.oyp is item 7
  // with id 8.
  AddRecent("/d/first.oyp");
  AddRecent("/d/second.oyp");
  const std::string layout = WriteLayout(
      "MenuPos=100,100\nMenuSpacing=40\nMenuFontSize=20\nShowPos=100,400\n"
      "RecentPos=450,100\nRecentMaxWidth=300\nRecentSpacing=30\n");
  {
    IntroDlg dialog(layout);
    kit::OnNextModal([&](platform::Dialog& d) {
      kit::Click(d, kit::Centre(dialog.items()[4].rect));
      EXPECT_TRUE(d.IsVisible());
      EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/tutorials"});
      // The switch turns the welcome screen off for later starts and keeps it open.
      ASSERT_TRUE(Settings::Global()->ShowIntro);
      kit::Click(d, kit::Centre(dialog.items()[5].rect));
      EXPECT_TRUE(d.IsVisible());
      EXPECT_FALSE(Settings::Global()->ShowIntro);
      // The default of -1 tells a stored 0 apart from a key that was not written.
      EXPECT_EQ(profile_->GetInt("Settings", "ShowIntro", -1), 0);
      // The second recent file (the older one).
      kit::Click(d, kit::Centre(dialog.items()[7].rect));
    });
    EXPECT_EQ(dialog.DoModal(), 8);
  }
  {
    IntroDlg dialog(layout);
    kit::OnNextModal(
        [&](platform::Dialog& d) { kit::Click(d, kit::Centre(dialog.items()[3].rect)); });
    EXPECT_EQ(dialog.DoModal(), 3);
  }
}

}  // namespace
}  // namespace caldrix
