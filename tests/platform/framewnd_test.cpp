/*
 * Drives top-level frames through closing, resizing, placement and activation. TestFrame writes
 * its notifications as texts into one list in order of arrival; tests clear the list after the
 * preparatory steps and then compare all of it, so an extra or repeated notification fails as
 * surely as a lost one. Each frame is a local of its test and is gone before TearDown handles the
 * remaining events.
 */
#include "platform/framewnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/platformloglines.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

class TestFrame : public FrameWnd {
 public:
  std::vector<std::string> seen;
  // The answer OnClose gives: false keeps the window, true lets it be destroyed.
  bool agreeToClose = false;

 protected:
  bool OnClose() override {
    seen.push_back("close");
    return agreeToClose;
  }
  void OnActivateApp(bool active) override { seen.push_back(active ? "active" : "inactive"); }
  void OnSize(int width, int height) override {
    seen.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
  }
};

class FrameWndTest : public testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  // Lets events left over from this test run out here instead of reaching the next one.
  void TearDown() override { kit::Pump(); }
};

TEST_F(FrameWndTest, TheCloseBoxOnlyAsks) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create(Rect::FromSize(50, 50, 300, 200)));
  ASSERT_TRUE(kit::ShowActive(frame));
  // Showing and activating the frame adds entries of its own, which must not count as answers to
  // the close box.
  frame.seen.clear();

  kit::PressCloseBox(frame);
  EXPECT_EQ(frame.seen, std::vector<std::string>{"close"});
  EXPECT_TRUE(frame.IsWindow());
  EXPECT_TRUE(frame.IsVisible());

  frame.seen.clear();
  frame.agreeToClose = true;
  kit::PressCloseBox(frame);
  EXPECT_EQ(frame.seen, std::vector<std::string>{"close"});
  // Agreement is enough: the test never calls Destroy, and the window is gone once PressCloseBox
  // returns.
  EXPECT_FALSE(frame.IsWindow());
}

TEST_F(FrameWndTest, TheMenuBarTakesTheTopOfTheWindow) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create(Rect::FromSize(50, 50, 300, 200)));
  EXPECT_EQ(frame.ClientRect(), (Rect{0, 0, 300, 200}));
  Menu bar;
  Menu file;
  file.AppendItem(101, "Nový");
  bar.InsertPopup(0, "Soubor", file);
  // Drops whatever creation recorded, so that the only entry left is the size change caused by the
  // menu bar.
  frame.seen.clear();
  frame.SetMenuBar(bar);
  const Rect client = frame.ClientRect();
  EXPECT_EQ(client.Width(), 300);
  // The bar's exact height is left open; together the two bounds allow it 1 to 49 of the 200
  // pixels.
  EXPECT_GT(client.Height(), 150);
  EXPECT_LT(client.Height(), 200);
  // The client area hears of its new size at once.
  EXPECT_EQ(frame.seen, std::vector<std::string>{"size 300x" + std::to_string(client.Height())});

  // An empty menu removes the bar and returns its space to the client area.
  frame.SetMenuBar(Menu());
  EXPECT_EQ(frame.ClientRect(), (Rect{0, 0, 300, 200}));
}

TEST_F(FrameWndTest, TrackingLimitsHoldTheSize) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create(Rect::FromSize(50, 50, 300, 200)));
  frame.SetMinTrackSize({250, 150});
  frame.SetMaxTrackSize({400, 300});
  // A request outside the limits still succeeds but is adjusted: 100x100 grows to 250x150, and
  // 900x900 below shrinks to 400x300.
  ASSERT_TRUE(frame.Move(Rect::FromSize(50, 50, 100, 100)));
  EXPECT_EQ(frame.ClientRect(), (Rect{0, 0, 250, 150}));
  ASSERT_TRUE(frame.Move(Rect::FromSize(50, 50, 900, 900)));
  EXPECT_EQ(frame.ClientRect(), (Rect{0, 0, 400, 300}));
  // An empty size lifts the upper limit, so the same request for 900x900 is now met in full.
  frame.SetMaxTrackSize({});
  ASSERT_TRUE(frame.Move(Rect::FromSize(50, 50, 900, 900)));
  EXPECT_EQ(frame.ClientRect(), (Rect{0, 0, 900, 900}));
}

TEST_F(FrameWndTest, AMaximisedFrameStaysWithinItsLargestTrackingSize) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create(Rect::FromSize(50, 50, 300, 200)));
  // Equal limits fix the size at 320x240, and maximising must respect that instead of filling the
  // screen.
  frame.SetMinTrackSize({320, 240});
  frame.SetMaxTrackSize({320, 240});
  frame.ShowAs(ShowCommand::kMaximized);
  kit::Pump();
  EXPECT_EQ(frame.ClientRect(), (Rect{0, 0, 320, 240}));
}

TEST_F(FrameWndTest, APlacementRoundTripsAndABadOneChangesNothing) {
  TestFrame frame;
  ASSERT_TRUE(frame.Create(Rect::FromSize(50, 50, 300, 200)));
  WindowPlacement placement;
  placement.flags = 2;
  placement.showCommand = ShowCommand::kNormal;
  placement.maxPosition = {-8, -8};
  placement.normalRect = Rect::FromSize(120, 80, 420, 310);
  ASSERT_TRUE(frame.SetPlacement(placement));
  kit::Pump();
  EXPECT_EQ(frame.ShowState(), ShowCommand::kNormal);
  EXPECT_EQ(frame.Placement(), placement);
  // Through its stored form as well.
  const std::optional<WindowPlacement> stored =
      WindowPlacement::FromBytes(frame.Placement().ToBytes());
  // Stops the test here on failure, because the next line dereferences the result.
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, placement);

  WindowPlacement empty = placement;
  // These are edges, not a position and size: left 400 lies beyond right 120, giving a width of
  // -280. Such a placement is refused with one log line, and the earlier one stays in force.
  empty.normalRect = {400, 80, 120, 310};
  PlatformLogLines log;
  EXPECT_FALSE(frame.SetPlacement(empty));
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(frame.Placement(), placement);

  WindowPlacement hidden = placement;
  // Hiding is a valid show command, so unlike the reversed rectangle this placement is accepted
  // and takes effect.
  hidden.showCommand = ShowCommand::kHide;
  ASSERT_TRUE(frame.SetPlacement(hidden));
  EXPECT_EQ(frame.ShowState(), ShowCommand::kHide);
  EXPECT_FALSE(frame.IsVisible());
}

TEST_F(FrameWndTest, ActivationOfTheProgramReachesEveryFrame) {
  TestFrame first;
  TestFrame second;
  ASSERT_TRUE(first.Create(Rect::FromSize(50, 50, 200, 100)));
  ASSERT_TRUE(second.Create(Rect::FromSize(300, 50, 200, 100)));
  // Starts from an inactive program so that showing the first frame is a real change.
  kit::SetProgramActive(false);
  ASSERT_TRUE(kit::ShowActive(first));
  // Going from one of the program's windows to another is no change of the program's.
  ASSERT_TRUE(kit::ShowActive(second));
  // Only the last entry is compared, since showing a frame can record others, such as its size.
  EXPECT_EQ(first.seen.back(), "active");
  EXPECT_EQ(second.seen.back(), "active");
  first.seen.clear();
  second.seen.clear();
  // Both frames must hear of it exactly once, including the one that was not in front.
  kit::SetProgramActive(false);
  EXPECT_EQ(first.seen, std::vector<std::string>{"inactive"});
  EXPECT_EQ(second.seen, std::vector<std::string>{"inactive"});
  // Destroys the window but not the object, so its list can still be read. It must stay as it was
  // while the second frame hears of the new activation.
  first.Destroy();
  kit::SetProgramActive(true);
  EXPECT_EQ(first.seen, std::vector<std::string>{"inactive"});
  EXPECT_EQ(second.seen, (std::vector<std::string>{"inactive", "active"}));
}

}  // namespace
}  // namespace caldrix::platform
