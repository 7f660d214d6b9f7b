/*
 * Checks how sizes are turned into pixels: single values, rectangles, the bitmap factor and the
 * cached metrics. Each test sets the screen DPI through the test kit and compares results with 96
 * DPI as the scale of one. The DPI is shared state, so the fixture sets it back to 96 after each
 * test, failed ones included.
 */
#include "ui/dpiscale.h"

#include <gtest/gtest.h>

#include "platform/testing/testkit.h"
#include "ui/uimetrics.h"

namespace caldrix {
namespace {

class DpiScaleTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testkit::SetDpi(96); }
};

TEST_F(DpiScaleTest, RoundsAwayFromZeroAtTheScreenDpi) {
  struct Case {
    int dpi;
    int units;
    int pixels;
  };
  // Halves go away from zero: 18 at 120 DPI is 22.5 and gives 23, 3 at 144 is 4.5 and gives 5, -2
  // at 72 is -1.5 and gives -2.
  const Case cases[] = {
      {96, 18, 18},  {96, -7, -7},  {96, 0, 0},    {120, 18, 23}, {120, 32, 40},
      {120, 40, 50}, {120, 20, 25}, {144, 32, 48}, {144, 18, 27}, {144, -2, -3},
      {144, 3, 5},   {72, 32, 24},  {72, -2, -2},  {72, 1, 1},
  };
  for (const Case& c : cases) {
    platform::testkit::SetDpi(c.dpi);
    EXPECT_EQ(DpiScale(c.units), c.pixels) << c.units << " units at " << c.dpi << " dpi";
  }
}

TEST_F(DpiScaleTest, ScalesEachCornerOfARectangle) {
  platform::testkit::SetDpi(144);
  // The edges are scaled, not the width: -1.5 becomes -2 and 4.5 becomes 5, so a width of 4 grows
  // to 7 where scaling it directly would give 6.
  const platform::Rect scaled = ScaleRectForDpi({-1, 0, 3, 5});
  EXPECT_EQ(scaled.left, -2);
  EXPECT_EQ(scaled.top, 0);
  EXPECT_EQ(scaled.right, 5);
  EXPECT_EQ(scaled.bottom, 8);
}

TEST_F(DpiScaleTest, BitmapFactorNeverShrinks) {
  platform::testkit::SetDpi(72);
  // 72 / 96 would be 0.75; the factor is held at 1.
  EXPECT_EQ(UiScaleFactor(), 1.0f);
  platform::testkit::SetDpi(96);
  EXPECT_EQ(UiScaleFactor(), 1.0f);
  platform::testkit::SetDpi(144);
  EXPECT_FLOAT_EQ(UiScaleFactor(), 1.5f);
}

TEST_F(DpiScaleTest, MetricsAreCachedAtTheDpiOfTheLastLoad) {
  platform::testkit::SetDpi(144);
  CacheUiMetrics();
  EXPECT_EQ(UiMetric(20), 30);
  EXPECT_EQ(UiMetric(32), 48);
  EXPECT_EQ(UiMetric(40), 60);
  EXPECT_EQ(UiMetricQuadPad(), 24);
  // The cache holds until the next load; counts it does not hold follow the DPI at once.
  platform::testkit::SetDpi(96);
  EXPECT_EQ(UiMetric(32), 48);
  EXPECT_EQ(UiMetric(7), 7);
  // Besides checking the reload, this leaves the shared cache at 96 DPI; TearDown() resets the DPI
  // but not the cache.
  CacheUiMetrics();
  EXPECT_EQ(UiMetric(32), 32);
  EXPECT_EQ(UiMetricQuadPad(), 16);
}

}  // namespace
}  // namespace caldrix
