#include "platform/scrollbar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

constexpr int kBarId = 80;

// A parent that writes down "code position" and moves the bar there when it follows.
class ScrollParent : public Wnd {
 public:
  ScrollBar* bar = nullptr;
  bool follows = true;
  std::vector<std::string> seen;

 protected:
  bool OnWheel(const WheelEvent& e) override {
    seen.push_back("wheel " + std::to_string(e.notches));
    return true;
  }
  void OnScroll(const ScrollEvent& e) override {
    if (e.source != bar) return;
    seen.push_back(std::to_string(e.code) + " " + std::to_string(e.position));
    if (follows) bar->SetPos(e.position);
  }
};

TEST(ScrollBarTest, TheOwnerDecidesWhereTheBarGoes) {
  kit::App();
  struct Case {
    const char* name;
    std::function<void(ScrollBar&)> act;  // on a vertical bar of 16 x 200 at 50 of 0..100
    bool follows;
    std::vector<std::string> seen;
    int position;
  };
  const Case cases[] = {
      {"the lower arrow",
       [](ScrollBar& b) {
         kit::Click(b, {8, 195});
       },
       true,
       {"1 51"},
       51},
      {"the upper arrow, ignored",
       [](ScrollBar& b) {
         kit::Click(b, {8, 4});
       },
       false,
       {"0 49"},
       50},
      {"the track below the thumb",
       [](ScrollBar& b) {
         kit::Click(b, {8, 180});
       },
       true,
       {"3 60"},
       60},
      {"the track above the thumb",
       [](ScrollBar& b) {
         kit::Click(b, {8, 22});
       },
       true,
       {"2 40"},
       40},
  };
  for (const Case& c : cases) {
    ScrollParent parent;
    ScrollBar bar;
    ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(30, 30, 100, 220)));
    ASSERT_TRUE(bar.Create(&parent, Rect::FromSize(10, 10, 16, 200), 0, kBarId));
    EXPECT_TRUE(bar.IsVertical());
    bar.SetRange(0, 100);
    bar.SetPage(10);
    bar.SetPos(50);
    parent.bar = &bar;
    parent.follows = c.follows;
    bar.Show(true);
    ASSERT_TRUE(kit::ShowActive(parent));
    c.act(bar);
    kit::Pump();
    EXPECT_EQ(parent.seen, c.seen) << c.name;
    EXPECT_EQ(bar.Pos(), c.position) << c.name;
  }
}

TEST(ScrollBarTest, DraggingTheThumbTracksThenReportsWhereItWasLetGo) {
  kit::App();
  for (bool follows : {true, false}) {
    ScrollParent parent;
    ScrollBar bar;
    ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(30, 30, 100, 220)));
    ASSERT_TRUE(bar.Create(&parent, Rect::FromSize(10, 10, 16, 200), 0, kBarId));
    bar.SetRange(0, 100);
    bar.SetPage(10);
    bar.SetPos(0);
    parent.bar = &bar;
    parent.follows = follows;
    bar.Show(true);
    ASSERT_TRUE(kit::ShowActive(parent));
    // The thumb sits just below the upper arrow.
    kit::Press(bar, {8, 24});
    kit::MoveTo(bar, {8, 80});
    kit::Release(bar, {8, 80});
    kit::Pump();
    ASSERT_GE(parent.seen.size(), 3u) << follows;
    const std::string& track = parent.seen[parent.seen.size() - 3];
    EXPECT_EQ(track.rfind("5 ", 0), 0u) << track;
    const int tracked = std::stoi(track.substr(2));
    EXPECT_GT(tracked, 10);
    EXPECT_EQ(parent.seen[parent.seen.size() - 2], "4 " + std::to_string(tracked));
    EXPECT_EQ(parent.seen.back(), "8 " + std::to_string(follows ? tracked : 0));
    EXPECT_EQ(bar.Pos(), follows ? tracked : 0);
  }
}

}  // namespace
}  // namespace caldrix::platform
