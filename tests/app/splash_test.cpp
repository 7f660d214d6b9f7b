#include "app/splash.h"

#include <gtest/gtest.h>

#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  void TearDown() override { kit::SetDpi(96); }
  test::ProgramData data_;
};

TEST_F(SplashTest, TheLayoutScalesAwayFromZero) {
  const struct {
    int dpi;
    platform::Size size;
    platform::Point text;
  } cases[] = {
      {96, {530, 348}, {184, 327}},
      {120, {663, 435}, {230, 409}},
      {144, {795, 522}, {276, 491}},
  };
  for (const auto& c : cases) {
    kit::SetDpi(c.dpi);
    const SplashLayout layout = ComputeSplashLayout();
    EXPECT_EQ(layout.size, c.size) << c.dpi;
    EXPECT_EQ(layout.textOrigin, c.text) << c.dpi;
  }
}

TEST_F(SplashTest, TheWindowShowsThePictureWithTheVersionInLightGrey) {
  kit::SetDpi(144);
  Splash splash("Verze 25.05");
  SplashChild& child = splash.child();
  EXPECT_TRUE(child.IsVisible());
  EXPECT_EQ(child.ClientRect(), (platform::Rect{0, 0, 795, 522}));
  // Our picture is dark at its top left corner, so the text is light.
  EXPECT_EQ(child.textColor(), (platform::Color{163, 163, 163, 255}));
  const platform::Image shot = kit::Grab(child);
  // Some of the text's pixels near its origin are drawn in its colour (or close to it).
  int light = 0;
  for (int y = 491; y < 491 + 18; ++y) {
    for (int x = 276; x < 276 + 80; ++x) {
      const platform::Color c = shot.Pixel(x, y);
      if (c.r > 120 && c.g > 120 && c.b > 120) ++light;
    }
  }
  EXPECT_GT(light, 20);
  // Above the text band the picture is drawn, not left white.
  EXPECT_NE(shot.Pixel(10, 10), (platform::Color{255, 255, 255, 255}));
}

}  // namespace
}  // namespace caldrix
