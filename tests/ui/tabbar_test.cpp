#include "ui/tabbar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/testing/testkit.h"
#include "ui/bitmap.h"
#include "ui/uitheme.h"
#include "uilibrary.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Strings = std::vector<std::string>;

std::vector<Tabbar::Tab> ThreeTabs(bool middleVisible) {
  return {{1, "A", 0, true}, {2, "B", 0, middleVisible}, {3, "C", 0, true}};
}

TEST(TabbarTest, ShortTextsGiveFiftyUnitTabs) {
  test::ControlHost host;
  Tabbar bar(&host, ThreeTabs(true), {0, 0, 300, 40});
  for (const Tabbar::Tab& tab : bar.tabs) EXPECT_EQ(tab.width, 50);
  EXPECT_EQ(bar.GetTotalWidth(), 150);
  int left = -1, right = -1;
  bar.GetTabSpan(left, right);
  EXPECT_EQ(left, 0);  // widened by 3, but not beyond the bar's start
  EXPECT_EQ(right, 53);
}

// A bar narrower than its tabs shows those that fit and a chevron that offers the others;
// choosing one makes it current and tells the parent as a click does. Wide enough again, the
// bar shows every tab.
TEST(TabbarTest, TabsThatDoNotFitAreOfferedByTheChevron) {
  test::ControlHost host;
  Tabbar bar(&host, ThreeTabs(true), {0, 0, 300, 40});
  bar.Show(true);
  EXPECT_EQ(bar.firstHidden, -1);
  EXPECT_TRUE(bar.chevron.IsEmpty());
  // Room for the first tab, the chevron and a little of the second.
  bar.Move({0, 0, 80, 40});
  kit::Pump();
  EXPECT_EQ(bar.firstHidden, 1);
  EXPECT_FALSE(bar.IsShown(1));
  ASSERT_FALSE(bar.chevron.IsEmpty());
  EXPECT_EQ(bar.chevron.right, 80);
  EXPECT_EQ(bar.HitTest({60, 5}), -1);
  kit::OnNextMenu([&] {
    const std::optional<kit::OpenMenu> menu = kit::ReadOpenMenu();
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].text, "B");
    EXPECT_EQ(menu->items[1].text, "C");
    kit::ChooseMenuItem(3);
  });
  kit::Click(bar, {bar.chevron.left + 4, 5});
  kit::Pump();
  EXPECT_EQ(host.Take(), Strings{"cmd 3"});
  EXPECT_EQ(bar.current, 2);
  bar.Move({0, 0, 300, 40});
  kit::Pump();
  EXPECT_EQ(bar.firstHidden, -1);
  EXPECT_TRUE(bar.IsShown(2));
}

TEST(TabbarTest, ClicksPostTheChosenTabOnly) {
  const struct {
    const char* name;
    bool middleVisible;
    int x;
    Strings posted;
    int current;
  } cases[] = {
      {"click on the current tab posts nothing", true, 10, {}, 0},
      {"click on another tab", true, 70, {"cmd 2"}, 1},
      {"a hidden tab leaves no gap: its place hits the right neighbour", false, 70, {"cmd 3"}, 2},
      {"the current tab reaches 3 px further", true, 52, {}, 0},
      {"beyond the last tab", false, 140, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ControlHost host;
    Tabbar bar(&host, ThreeTabs(c.middleVisible), {0, 0, 300, 40});
    bar.Show(true);
    kit::Click(bar, {c.x, 5});
    EXPECT_EQ(host.Take(), c.posted);
    EXPECT_EQ(bar.current, c.current);
  }
}

TEST(TabbarTest, SelectTabPostsNothing) {
  test::ControlHost host;
  Tabbar bar(&host, ThreeTabs(true), {0, 0, 300, 40});
  bar.SelectTab(3);
  EXPECT_EQ(bar.current, 2);
  bar.SelectTab(99);
  EXPECT_EQ(bar.current, 2);
  EXPECT_TRUE(host.Take().empty());
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// Upper tabs with the second hot and the third current, and lower tabs with one hidden,
// on the theme's background.
class TabSheet : public platform::Wnd {
 public:
  TabSheet() {
    kit::App();
    Create(nullptr, platform::Rect::FromSize(60, 60, 260, 80));
    kit::ShowActive(*this);
  }

 protected:
  void OnPaint(platform::Canvas& canvas) override {
    canvas.FillRect(ClientRect(), ThemeColor(GetThemeColors().BackColor));
  }
};

class TabbarSheetTest : public test::UiLibrary {};

TEST_F(TabbarSheetTest, StatesMatchTheirContactSheetInEveryTheme) {
  kit::TestClock clock;  // no hover poll undoes the hover set below
  Start();
  UITheme theme;
  SetUITheme(&theme);
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    theme.Load(index, false);
    ASSERT_NE(theme.skin(UITheme::kSkinTabsUpper), nullptr);
    ASSERT_FALSE(theme.skin(UITheme::kSkinTabsUpper)->IsEmpty()) << "the skin file was not read";
    TabSheet sheet;
    Tabbar upper(&sheet, {{1, "Obecné", 0, true}, {2, "Pohled", 0, true}, {3, "Vlastní", 0, true}},
                 {4, 4, 256, 36});
    upper.SelectTab(3);
    upper.hotTab = 1;
    upper.Show(true);
    Tabbar lower(&sheet, ThreeTabs(false), {4, 42, 256, 74});
    lower.lowerStyle = true;
    lower.Show(true);
    sheet.Invalidate();
    kit::Pump();
    const auto golden = [&](const char* name) {
      return std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" /
             ("tabbar_" + std::string(name) + "_" + std::to_string(index) + ".png");
    };
    kit::ExpectGolden(kit::Grab(upper), golden("upper"));
    kit::ExpectGolden(kit::Grab(lower), golden("lower"));
  }
  SetUITheme(nullptr);
  GetThemeColors() = ThemeColors();
}

}  // namespace
}  // namespace caldrix
