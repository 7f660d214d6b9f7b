#include "ui/smalltooltip.h"

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "platform/testing/testkit.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

TEST(SmallToolTipTest, ShowsAfterThePointerRestsInAnAreaAndHidesWhenItLeaves) {
  kit::TestClock clock;
  test::ControlHost host;
  SmallToolTip tip;
  ASSERT_TRUE(tip.Create(&host));
  tip.AddTool(1, {0, 0, 50, 50}, "Borovice");
  tip.AddTool(2, {60, 0, 110, 50}, "");
  tip.RelayMove({10, 10});
  EXPECT_EQ(tip.currentTool(), 1);
  kit::AdvanceClock(SmallToolTip::kInitialDelayMs - 10);
  EXPECT_FALSE(tip.IsVisible());
  kit::AdvanceClock(10);
  EXPECT_TRUE(tip.IsVisible());
  EXPECT_EQ(tip.Text(), "Borovice");
  const platform::Rect shown = tip.ScreenRect();
  EXPECT_GE(shown.top, host.ClientToScreen({10, 10}).y);
  tip.RelayMove({20, 20});  // the same area: the tip stays
  EXPECT_TRUE(tip.IsVisible());
  tip.RelayMove({70, 10});  // an area without text shows nothing
  EXPECT_FALSE(tip.IsVisible());
  kit::AdvanceClock(SmallToolTip::kInitialDelayMs);
  EXPECT_FALSE(tip.IsVisible());
  tip.RelayMove({200, 200});
  EXPECT_EQ(tip.currentTool(), -1);
}

// The owner hears nothing once the pointer has left it or it is hidden (a browser closed
// under a shown tip): the tip must go by itself.
TEST(SmallToolTipTest, AShownTipGoesWhenThePointerLeavesTheOwnerOrTheOwnerIsHidden) {
  kit::TestClock clock;
  test::ControlHost host;
  for (bool hideOwner : {false, true}) {
    SCOPED_TRACE(hideOwner ? "owner hidden" : "pointer left");
    host.Show(true);
    SmallToolTip tip;
    ASSERT_TRUE(tip.Create(&host));
    tip.AddTool(1, {0, 0, 50, 50}, "Light Profile14");
    ASSERT_TRUE(platform::SetCursorPos(host.ClientToScreen({10, 10})));
    tip.RelayMove({10, 10});
    kit::AdvanceClock(SmallToolTip::kInitialDelayMs);
    ASSERT_TRUE(tip.IsVisible());
    kit::AdvanceClock(500);  // resting in the area keeps it
    EXPECT_TRUE(tip.IsVisible());
    if (hideOwner) {
      host.Show(false);
    } else {
      ASSERT_TRUE(platform::SetCursorPos(host.ClientToScreen({300, 250})));
    }
    kit::AdvanceClock(200);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_EQ(tip.currentTool(), -1);
  }
}

}  // namespace
}  // namespace caldrix
