#include "ui/hsplitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/bitmap.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The bar lies at y 100..106 of its parent, range 20..250. It is pressed at its y 2 (parent
// 102, grab offset 4), so a move to bar y v wants parent y v + 104.
TEST(HSplitterTest, ReportsTheWantedPositionWithinItsRange) {
  const struct {
    const char* name;
    int snap;
    std::vector<int> moves;  // bar y
    std::vector<int> reports;
  } cases[] = {
      {"press and release reports the press once", -100, {}, {102}},
      {"within 16 px of the snap reports it exactly", 150, {36}, {150, 150}},
      {"16 px away is not snapped", 150, {62}, {166, 166}},
      {"one-pixel moves are not reported", -100, {-1, 0}, {104, 104}},
      {"beyond the maximum reports the maximum", -100, {190}, {250, 250}},
      {"beyond the minimum reports the minimum", -100, {-300}, {20, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ControlHost host;
    HSplitter bar;
    ASSERT_TRUE(bar.Create(&host));
    bar.Move({0, 100, 400, 106});
    bar.Show(true);
    bar.minimum = 20;
    bar.maximum = 250;
    bar.snapPosition = c.snap;
    std::vector<int> reports;
    host.onCommand = [&](const platform::CommandEvent& e) {
      if (e.id == HSplitter::kControlId) reports.push_back(bar.position);
    };
    kit::Press(bar, {5, 2});
    for (int y : c.moves) kit::MoveTo(bar, {5, y});
    kit::Release(bar, {5, c.moves.empty() ? 2 : c.moves.back()});
    kit::Pump();
    EXPECT_EQ(reports, c.reports);
    EXPECT_FALSE(bar.dragging);
  }
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// The bar finds its up-and-down cursor and its grip among the program's files, and draws the
// grip's dots (not its magenta) in the middle of the bar.
TEST(HSplitterTest, ShowsItsCursorAndGrip) {
  test::ProgramData data;
  GetThemeColors() = ThemeColors();
  test::ControlHost host;
  HSplitter bar;
  ASSERT_TRUE(bar.Create(&host));
  EXPECT_FALSE(bar.cursor.IsNull());
  ASSERT_FALSE(bar.grip->IsEmpty());
  bar.Move({0, 100, 400, 110});
  bar.Show(true);
  const platform::Image shot = kit::Grab(bar);
  const platform::Color back = ThemeColor(GetThemeColors().BackColor);
  int marked = 0;
  for (int x = 0; x < shot.width(); ++x) {
    for (int y = 0; y < shot.height(); ++y) {
      const platform::Color c = shot.Pixel(x, y);
      EXPECT_FALSE(c.r == 255 && c.g == 0 && c.b == 255);
      if (c != back) {
        ++marked;
        EXPECT_NEAR(x, 200, 12);
      }
    }
  }
  EXPECT_GT(marked, 0);
}

}  // namespace
}  // namespace caldrix
