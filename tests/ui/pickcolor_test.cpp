/*
 * Clicks an eyedropper to start picking, then ends the pick in one of three ways and checks the
 * command sent to the host, the button's state and the colour taken. Each case builds a new
 * PickScene, so no capture or recorded command carries over. One body serves two test suites,
 * whose names let a filter run either alone.
 */
#include "ui/pickcolor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/testkit.h"
#include "ui/colorwindow.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Strings = std::vector<std::string>;

// The eyedropper beside a swatch of a known colour, in a shown window.
struct PickScene {
  test::ControlHost host;
  PickColor dropper;
  ColorWindow swatch;
  PickScene() {
    dropper.Create(&host, {10, 10, 40, 34}, 21, "P");
    swatch.Create(&host, {100, 100, 160, 140}, 0x00CC6633, 22);
    // The swatch has to be painted before a pick can read its pixel, hence the pumps around
    // Update.
    kit::Pump();
    swatch.Update();
    kit::Pump();
  }
};

void PicksAndCancels() {
  const struct {
    const char* name;
    bool onSwatch;  // else: a second press on the eyedropper
    platform::MouseButton button;
    Strings seen;
  } cases[] = {
      {"a left click picks the pixel", true, platform::MouseButton::kLeft, {"cmd 21"}},
      {"a right click cancels", true, platform::MouseButton::kRight, {}},
      {"a second press releases it", false, platform::MouseButton::kLeft, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickScene scene;
    kit::Click(scene.dropper, {5, 5});
    EXPECT_TRUE(scene.dropper.picking);
    EXPECT_TRUE(scene.dropper.down);
    EXPECT_TRUE(scene.host.Take().empty());
    // The swatch is 60 by 40, so {30, 20} is its centre, clear of the edges.
    if (c.onSwatch)
      kit::Click(scene.swatch, {30, 20}, c.button);
    else
      kit::Click(scene.dropper, {5, 5}, c.button);
    EXPECT_EQ(scene.host.Take(), c.seen);
    EXPECT_FALSE(scene.dropper.picking);
    EXPECT_FALSE(scene.dropper.down);
    EXPECT_FALSE(scene.dropper.HasCapture());
    // The colour is checked just where a command was due; a cancelled pick promises none.
    if (!c.seen.empty()) {
      EXPECT_EQ(scene.dropper.pickedColour, 0x00CC6633u);
    }
  }
}

TEST(PickColorTest, PicksFromTheProgramsWindows) { PicksAndCancels(); }

TEST(XvfbPickColorTest, PicksFromTheScreen) { PicksAndCancels(); }

}  // namespace
}  // namespace caldrix
