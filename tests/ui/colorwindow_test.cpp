/*
 * Checks a colour swatch by grabbing its picture under different states, and then its link to the
 * parent: a press sends the control's id, and DDX moves the colour in or out.
 */
#include "ui/colorwindow.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/testing/testkit.h"
#include "ui/uitheme.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

TEST(ColorWindowTest, FillAndHoverFrameFollowColourAndState) {
  const platform::Color back = platform::Color::FromColorRef(GetThemeColors().BackColor);
  // A colour reference keeps red in its lowest byte, so 0x0000FF is red, and the frame colour
  // 0x0096FFFF has full red and green with 0x96 of blue.
  const platform::Color red = platform::Color::FromColorRef(0x0000FF);
  const platform::Color frame = platform::Color::FromColorRef(0x0096FFFF);
  const struct {
    const char* name;
    uint32_t colour;
    bool enabled;
    bool pointerInside;
    platform::Color centre;
    bool hot;
  } cases[] = {
      {"a colour fills the swatch", 0x0000FF, true, false, red, false},
      {"black shows the background", 0x000000, true, false, back, false},
      {"disabled shows the background", 0x0000FF, false, false, back, false},
      {"hover frames the swatch", 0x0000FF, true, true, red, true},
      {"disabled never shows the hover frame", 0x0000FF, false, true, back, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TestClock clock;
    test::FakeUiHost uiHost;
    test::ControlHost host;
    ColorWindow swatch;
    ASSERT_TRUE(swatch.Create(&host, {10, 10, 50, 30}, c.colour, 7));
    swatch.Enable(c.enabled);
    // The hover position is in screen coordinates. The first point is the middle of the 40 x 20
    // swatch, the second lies well outside.
    uiHost.hover = swatch.ClientToScreen(c.pointerInside ? platform::Point{20, 10}
                                                         : platform::Point{200, 200});
    // Moving the pointer changes nothing by itself; the swatch notices it as the test clock
    // advances.
    kit::AdvanceClock(100);
    EXPECT_EQ(swatch.hot, c.hot);
    const platform::Image picture = kit::Grab(swatch);
    EXPECT_EQ(picture.Pixel(20, 10), c.centre);
    EXPECT_EQ(picture.Pixel(2, 2) == frame, c.hot);
  }
}

TEST(ColorWindowTest, PressTellsTheParentAndDataExchangeCarriesTheColour) {
  test::ControlHost host;
  ColorWindow swatch;
  ASSERT_TRUE(swatch.Create(&host, {10, 10, 50, 30}, 0x123456, 7));
  kit::Click(swatch, {5, 5});
  EXPECT_EQ(host.Take(), std::vector<std::string>{"cmd 7"});
  uint32_t value = 0;
  // With true the colour is copied out into value, with false it is taken from value.
  swatch.DDX(true, value);
  EXPECT_EQ(value, 0x123456u);
  value = 0x654321;
  swatch.DDX(false, value);
  EXPECT_EQ(swatch.colour, 0x654321u);
}

}  // namespace
}  // namespace caldrix
