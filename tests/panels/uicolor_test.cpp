#include "panels/uicolor.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "panels/recordingowner.h"
#include "persist/settings.h"
#include "ui/colorwindow.h"
#include "ui/uifont.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

TEST(UIColorTest, PickedColourIsReportedOpaqueAndCancelReportsNothing) {
  ASSERT_TRUE(test::UseProgramStrings());
  ResetUIFont();
  test::RecordingOwner owner;
  UIColor control(&owner, 15, 0x80FF0000u, "Barva");
  control.platform::Wnd::Move({0, 0, 300, 24});
  kit::Pump();
  {
    kit::Script script;
    script.Color(platform::Color{10, 20, 30, 255});
    control.OnPickColor();
    ASSERT_EQ(script.colors().size(), 1u);
    // The dialog starts from the colour without its alpha: the value's red is red there.
    EXPECT_EQ(script.colors()[0].initial, (platform::Color{255, 0, 0, 255}));
    EXPECT_TRUE(script.colors()[0].fullOpen);
  }
  // Reported in ARGB order; the swatch paints red from its low byte.
  const uint32_t picked = 0xFF000000u | (10u << 16) | (20u << 8) | 30u;
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"15=" + std::to_string(picked) + " final"});
  EXPECT_EQ(control.GetText(), std::to_string(picked));
  EXPECT_EQ(platform::Color::FromColorRef(control.swatch().colour),
            (platform::Color{10, 20, 30, 255}));
  {
    kit::Script script;
    script.Color(std::nullopt);
    control.OnPickColor();
  }
  EXPECT_TRUE(owner.Take().empty());
  EXPECT_EQ(control.GetText(), std::to_string(picked));
  // A text that is no number is transparent black; SetText reports it unchanged.
  control.SetText("abc", true, true);
  EXPECT_EQ(control.swatch().colour, 0u);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"15=abc final"});
}

}  // namespace
}  // namespace caldrix
