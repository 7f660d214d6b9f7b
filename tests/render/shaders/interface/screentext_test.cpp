#include "render/shaders/interface/screentext.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

class ScreenTextTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testkit::App(); }
  static float InkTop(std::string_view text, float size) {
    return static_cast<float>(
        platform::MeasureInkTop(text, platform::Font(ScreenFontDesc(-1, size, 0))));
  }
};

// The top left of the ink lands on the position, and the text turns about it clockwise as
// seen for a positive angle.
TEST_F(ScreenTextTest, TheInkCornerLandsOnThePositionAndTheTextTurnsAboutIt) {
  const float ink = InkTop("Hb", 20.0f);
  ASSERT_GT(ink, 0.0f);
  const float kQuarter = 1.57079632679f;
  const struct {
    float angle;
    float m[6];
  } cases[] = {
      {0.0f, {1, 0, 0, 1, 100, 50 - ink}},
      {kQuarter, {0, 1, -1, 0, 100 + ink, 50}},  // the baseline runs down the screen
      {-kQuarter, {0, -1, 1, 0, 100 - ink, 50}},
  };
  for (const auto& c : cases) {
    const TextRun run = ScreenTextRun({100, 50}, "Hb", -1, 20.0f, 0, 0xFF0000FFu, c.angle, false);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(run.transform[i], c.m[i], 1e-4f) << c.angle << " " << i;
    // The layout's point (0, ink) maps onto the position.
    EXPECT_NEAR(run.transform[2] * ink + run.transform[4], 100.0f, 1e-3f);
    EXPECT_NEAR(run.transform[3] * ink + run.transform[5], 50.0f, 1e-3f);
  }
  // The covered pixels follow the turn: a quarter turn clockwise lays the text down the
  // screen and to the left of the position.
  const platform::Size laid =
      platform::MeasureText("Hb", platform::Font(ScreenFontDesc(-1, 20, 0)));
  const PassRect turned =
      ScreenTextRect(ScreenTextRun({100, 50}, "Hb", -1, 20.0f, 0, 0u, kQuarter, false));
  EXPECT_LE(turned.top, 50);
  EXPECT_GE(turned.bottom, 50 + laid.width);
  EXPECT_LE(turned.left, 100 + static_cast<int>(ink) - laid.height);
  EXPECT_GE(turned.right, 100 + static_cast<int>(ink));
}

// Dimmed text keeps its alpha and turns mid grey; the style bits choose the face.
TEST_F(ScreenTextTest, DimmingAndStyles) {
  EXPECT_EQ(ScreenTextRun({0, 0}, "a", -1, 12, 0, 0xFFFF0000u, 0, true).colour, 0xFF7F7F7Fu);
  EXPECT_EQ(ScreenTextRun({0, 0}, "a", -1, 12, 0, 0x80FF0000u, 0, true).colour, 0x807F7F7Fu);
  EXPECT_EQ(ScreenTextRun({0, 0}, "a", -1, 12, 0, 0xFFFF0000u, 0, false).colour, 0xFFFF0000u);
  const platform::FontDesc plain = ScreenFontDesc(-1, 12.4f, 0);
  EXPECT_EQ(plain.weight, 400);
  EXPECT_EQ(plain.pixelHeight, 12);
  EXPECT_TRUE(plain.face.empty());  // the system's default face
  const platform::FontDesc all = ScreenFontDesc(1000000, 12, 15);
  EXPECT_EQ(all.weight, 700);
  EXPECT_TRUE(all.italic && all.underline && all.strikeOut);
  EXPECT_TRUE(all.face.empty());
}

// Measuring from the ink leaves out the room above the letters; extents never fall below a
// tenth of the size, and extra line spacing only adds between lines.
TEST_F(ScreenTextTest, MeasuringFromTheLayoutOrTheInk) {
  const Point2 layout = MeasureScreenText("Hb", -1, 20, 0, 1.0f, false);
  const Point2 ink = MeasureScreenText("Hb", -1, 20, 0, 1.0f, true);
  EXPECT_FLOAT_EQ(layout.x, ink.x);
  EXPECT_FLOAT_EQ(layout.y - ink.y, InkTop("Hb", 20));
  const Point2 empty = MeasureScreenText("", -1, 20, 0, 1.0f, false);
  EXPECT_FLOAT_EQ(empty.x, 2.0f);
  EXPECT_FLOAT_EQ(empty.y, 2.0f);
  const Point2 two = MeasureScreenText("a\nb", -1, 20, 0, 1.0f, false);
  const Point2 spaced = MeasureScreenText("a\nb", -1, 20, 0, 1.5f, false);
  const float line = static_cast<float>(platform::Font(ScreenFontDesc(-1, 20, 0)).Height());
  EXPECT_FLOAT_EQ(spaced.y - two.y, line / 2);
  EXPECT_FLOAT_EQ(MeasureScreenText("a", -1, 20, 0, 1.5f, false).y,
                  MeasureScreenText("a", -1, 20, 0, 1.0f, false).y);
}

}  // namespace
}  // namespace caldrix
