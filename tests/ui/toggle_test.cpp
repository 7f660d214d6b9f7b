/*
 * Drives real toggle controls with simulated mouse input inside a test host that records the
 * commands it receives. The tests read the toggle's public state, such as down and hot, next to
 * the strings taken from the host. This ties each visible change to what the parent was told.
 * Drawing is checked by reading back a single pixel.
 */
#include "ui/toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Strings = std::vector<std::string>;

TEST(ToggleTest, EveryClickNotifiesAndFlipsUnlessItCannotBeReleased) {
  const struct {
    const char* name;
    // With canRelease false a press sticks: a click on a toggle that is already down still
    // notifies but leaves it down.
    bool canRelease;
    bool downBefore;
    bool doubleClick;
    bool downAfter;
    int notifications;
  } cases[] = {
      {"click presses", true, false, false, true, 1},
      {"click releases", true, true, false, false, 1},
      {"pressed and held down", false, true, false, true, 1},
      {"double click toggles twice", true, false, true, false, 2},
      {"double click, held down", false, false, true, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ControlHost host;
    Toggle toggle(false, c.canRelease);
    ASSERT_TRUE(toggle.Create(&host, {0, 0, 60, 24}, 9, "T"));
    toggle.down = c.downBefore;
    std::vector<bool> seenDown;
    // Notes the state seen while a command is being handled. The last entry must equal downAfter,
    // so the toggle has to flip before it notifies.
    host.onCommand = [&](const platform::CommandEvent&) { seenDown.push_back(toggle.down); };
    if (c.doubleClick)
      kit::DoubleClick(toggle, {5, 5});
    else
      kit::Click(toggle, {5, 5});
    EXPECT_EQ(host.Take(), Strings(c.notifications, "cmd 9"));
    EXPECT_EQ(toggle.down, c.downAfter);
    ASSERT_FALSE(seenDown.empty());
    EXPECT_EQ(seenDown.back(), c.downAfter);
  }
}

TEST(ToggleTest, HoverFollowsThePointerThroughTheCapture) {
  test::ControlHost host;
  Toggle toggle;
  ASSERT_TRUE(toggle.Create(&host, {0, 0, 60, 24}, 9, "T"));
  // Starting over the host makes the next move an entry into the toggle.
  kit::MoveTo(host, {200, 200});
  kit::MoveTo(toggle, {5, 5});
  EXPECT_TRUE(toggle.hot);
  EXPECT_TRUE(toggle.HasCapture());
  // x = 200 lies outside the 60-pixel width, yet the captured toggle gets this move, which ends
  // both hover and capture.
  kit::MoveTo(toggle, {200, 5});
  EXPECT_FALSE(toggle.hot);
  EXPECT_FALSE(toggle.HasCapture());
  EXPECT_TRUE(host.Take().empty());
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// A toggle's picture is drawn centred through its mask, in place of the caption.
TEST(ToggleTest, APictureShowsThroughItsMask) {
  const struct {
    uint8_t maskLevel;
    bool red;
  } cases[] = {{255, true}, {0, false}};
  for (const auto& c : cases) {
    test::ControlHost host;
    Toggle toggle;
    ASSERT_TRUE(toggle.Create(&host, {0, 0, 40, 40}, 9, "T"));
    platform::Image picture(10, 10);
    picture.Fill({255, 0, 0, 255});
    platform::Image mask(10, 10);
    mask.Fill({c.maskLevel, c.maskLevel, c.maskLevel, 255});
    toggle.image = std::make_unique<Bitmap>(picture);
    toggle.mask = std::make_unique<Bitmap>(mask);
    toggle.Invalidate();
    // A 10x10 picture centred in 40x40 covers 15 to 25, so (20, 20) lies inside it.
    const platform::Color centre = kit::Grab(toggle).Pixel(20, 20);
    EXPECT_EQ(centre.r == 255 && centre.g == 0 && centre.b == 0, c.red) << int(c.maskLevel);
  }
}

}  // namespace
}  // namespace caldrix
