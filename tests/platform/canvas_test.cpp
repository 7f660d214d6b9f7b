/*
 * Tests drawing into images and windows in two ways. One test draws a whole sheet with nearly all
 * operations and compares it with a stored picture; the others read single pixels to pin down the
 * edge rules. Rectangles are given as left, top, right and bottom, where the right and bottom
 * edges lie just outside the painted area. A Canvas draws straight into the Image it was made for,
 * so a pixel can be read as soon as a call returns.
 */
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/font.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{220, 30, 30, 255};
constexpr Color kGreen{30, 160, 60, 255};
constexpr Color kBlue{40, 60, 200, 255};
// Magenta is the key colour: DrawImageKeyed leaves out source pixels of this colour.
constexpr Color kMagenta{255, 0, 255, 255};

// A small picture with a different colour in each quarter and a magenta corner.
Image Quarters() {
  Image image(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      image.SetPixel(x, y, x < 2 ? (y < 2 ? kRed : kGreen) : (y < 2 ? kBlue : kBlack));
  // Replaces one black pixel, so that keyed drawing has something to leave out.
  image.SetPixel(3, 3, kMagenta);
  return image;
}

// Fixes the resolution at 96 DPI before each test, so that text made from a point size has the
// same pixel size on any display.
class CanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    kit::SetDpi(96);
  }
};

TEST_F(CanvasTest, EveryOperationMatchesTheGoldenSheet) {
  // The layout must stay in step with the golden picture: moving, adding or recolouring anything
  // here changes the comparison.
  Image sheet(320, 200);
  {
    // The braces end this canvas before the text is drawn, and with it the pen, brush and clip set
    // along the way.
    Canvas c(sheet);
    c.FillRect({0, 0, 320, 200}, kWhite);
    // Row 1: fills, frames, lines, rectangles.
    c.FillRect({4, 4, 36, 36}, kRed);
    c.FrameRect({40, 4, 72, 36}, kBlue);
    c.FrameRect({76, 4, 108, 36}, kGreen, 3);
    c.SetPen(kBlack);
    c.Line({112, 4}, {144, 4});
    c.Line({112, 8}, {112, 36});
    c.Line({116, 8}, {144, 36});
    c.SetPen(kBlue, 2);
    c.SetBrush({250, 220, 120, 255});
    c.Rectangle({148, 4, 180, 36});
    c.ClearBrush();
    c.SetPen(kRed);
    c.Rectangle({184, 4, 216, 36});
    // Row 1, right: polygons and ellipses, antialiased.
    c.ClearPen();
    c.SetBrush(kBlack);
    // The factor scales a check mark laid out on a 32-pixel square. Here it is 1, so the first
    // point is (223, 21).
    const double t = 32.0 / 32;
    const std::array<PointF, 6> check = {
        PointF{220 + 3 * t, 4 + 17 * t},  PointF{220 + 6 * t, 4 + 14 * t},
        PointF{220 + 13 * t, 4 + 21 * t}, PointF{220 + 26 * t, 4 + 8 * t},
        PointF{220 + 29 * t, 4 + 11 * t}, PointF{220 + 13 * t, 4 + 27 * t}};
    c.Polygon(check);
    c.SetBrush(kGreen);
    c.Ellipse({256, 4, 288, 36});
    c.SetPen(kBlue, 2);
    c.SetBrush(kWhite);
    c.Ellipse({290, 4, 316, 36});
    // Row 2: a three-colour gradient and images.
    c.GradientFill({4, 40, 60, 96}, {255, 255, 255, 255}, {246, 242, 242, 255},
                   {212, 212, 224, 255});
    const Image quarters = Quarters();
    c.DrawImage(quarters, {64, 40, 96, 72}, {0, 0, 4, 4}, ImageFilter::kNearest);
    c.DrawImage(quarters, {100, 40, 132, 72}, {0, 0, 4, 4}, ImageFilter::kSmooth);
    c.DrawImage(quarters, {136, 40, 168, 72}, {0, 0, 4, 4}, ImageFilter::kNearest, 0.5);
    c.DrawImage(quarters, {172, 40});
    Image big(8, 8);
    // Doubles the picture to 8 x 8, the size that the keyed and masked drawings below take as
    // their source.
    Canvas(big).DrawImage(quarters, {0, 0, 8, 8}, {0, 0, 4, 4});
    // A black ground makes the keyed-out corner visible, since the ground shows through there.
    c.FillRect({180, 40, 200, 60}, kBlack);
    c.DrawImageKeyed(big, {184, 44}, {0, 0, 8, 8});
    Image mask(8, 8);
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) mask.SetPixel(x, y, {0, 0, static_cast<uint8_t>(x * 36), 255});
    c.FillRect({204, 40, 224, 60}, kWhite);
    c.DrawImageMasked(big, mask, {208, 44}, {0, 0, 8, 8});
    // Row 2, right: a clip with a hole.
    c.ExcludeClip({248, 52, 264, 68});
    c.FillRect({232, 40, 280, 80}, kBlue);
  }
  {
    // Row 3: text in a fresh canvas (no clip).
    Canvas c(sheet);
    const Font font = Font::FromPointSize("Segoe UI", 90);
    const Rect line1{4, 100, 150, 120};
    c.FrameRect(line1, {200, 200, 200, 255});
    // The escapes are the UTF-8 bytes of two accented letters. The 'p' after them is no hex digit,
    // so the last escape ends where it should.
    c.DrawText("Zahrada \xC5\xA1\xC3\xADpek", line1, font, kBlack, kTextSingleLine | kTextVCenter);
    const Rect line2{154, 100, 316, 120};
    c.FrameRect(line2, {200, 200, 200, 255});
    c.DrawText("Centred", line2, font, kBlue, kTextSingleLine | kTextVCenter | kTextCenter);
    const Rect wrapped{4, 124, 110, 196};
    c.FrameRect(wrapped, {200, 200, 200, 255});
    c.DrawText("A long text that breaks into lines at its spaces", wrapped, font, kBlack,
               kTextWordBreak);
    const Rect end{114, 124, 214, 144};
    c.DrawText("An end ellipsis cuts this text", end, font, kRed,
               kTextSingleLine | kTextEndEllipsis);
    const Rect path{114, 148, 214, 168};
    c.DrawText("C:\\Users\\Garden\\Projects\\plan.oyp", path, font, kGreen,
               kTextSingleLine | kTextPathEllipsis);
    FontDesc bold;
    bold.weight = 700;
    bold.pixelHeight = 16;
    const Rect right{218, 124, 316, 196};
    c.DrawText("Right\nbold", right, Font(bold), kBlack, kTextRight);
  }
  kit::ExpectGolden(sheet, CALDRIX_TEST_DATA_DIR "/goldens/canvas_sheet.png");
}

TEST_F(CanvasTest, ShapesCoverTheirRectangleAndLinesLeaveOutTheirEnd) {
  Image image(20, 20);
  Canvas c(image);
  c.FillRect({0, 0, 20, 20}, kWhite);
  c.SetPen(kBlack);
  // A line paints its start but not its end: from 2 to 10 it covers the pixels 2 to 9.
  c.Line({2, 2}, {10, 2});
  EXPECT_EQ(image.Pixel(2, 2), kBlack);
  EXPECT_EQ(image.Pixel(9, 2), kBlack);
  EXPECT_EQ(image.Pixel(10, 2), kWhite);
  c.Line({15, 3}, {15, 3});  // empty line: nothing
  EXPECT_EQ(image.Pixel(15, 3), kWhite);

  // The frame lies wholly inside its rectangle. At 2 pixels wide it takes columns and rows 4, 5, 8
  // and 9, so (5, 8) is red while (6, 6) stays white.
  c.FrameRect({4, 4, 10, 10}, kRed, 2);
  EXPECT_EQ(image.Pixel(4, 4), kRed);
  EXPECT_EQ(image.Pixel(9, 9), kRed);
  EXPECT_EQ(image.Pixel(5, 8), kRed);
  EXPECT_EQ(image.Pixel(6, 6), kWhite);
  EXPECT_EQ(image.Pixel(10, 10), kWhite);

  c.SetPen(kBlue);
  c.SetBrush(kGreen);
  // The pen's outline runs along pixels 12 and 17 and the brush fills what is between; 18 is
  // already outside.
  c.Rectangle({12, 12, 18, 18});
  EXPECT_EQ(image.Pixel(12, 12), kBlue);
  EXPECT_EQ(image.Pixel(17, 17), kBlue);
  EXPECT_EQ(image.Pixel(14, 14), kGreen);
  EXPECT_EQ(image.Pixel(18, 18), kWhite);
}

TEST_F(CanvasTest, KeyedAndMaskedImagesLeaveTheRestAlone) {
  Image image(8, 4);
  Canvas c(image);
  c.FillRect({0, 0, 8, 4}, kWhite);
  const Image quarters = Quarters();
  c.DrawImageKeyed(quarters, {0, 0}, {0, 0, 4, 4});
  EXPECT_EQ(image.Pixel(0, 0), kRed);
  EXPECT_EQ(image.Pixel(3, 3), kWhite);  // magenta left out
  Image mask(4, 4);
  mask.SetPixel(0, 0, {0, 0, 255, 255});
  // Weight 128 is about half. The alpha of 0 makes no difference, because the blue value alone
  // sets the weight.
  mask.SetPixel(1, 0, {0, 0, 128, 0});
  c.DrawImageMasked(quarters, mask, {4, 0}, {0, 0, 4, 4});
  EXPECT_EQ(image.Pixel(4, 0), kRed);
  const Color half = image.Pixel(5, 0);
  // Half of red 220 over white 255 is 237, and half of green 30 over 255 is 142. The tolerance of
  // 2 allows for rounding.
  EXPECT_NEAR(half.r, (220 + 255) / 2, 2);
  EXPECT_NEAR(half.g, (30 + 255) / 2, 2);
  // This mask pixel was not set and has no weight, so the blue of the source does not get through.
  EXPECT_EQ(image.Pixel(6, 0), kWhite);
  // A source part outside the image draws only what is inside.
  c.DrawImageKeyed(quarters, {0, 0}, {-2, -2, 1, 1});
  EXPECT_EQ(image.Pixel(2, 2), kRed);
}

TEST_F(CanvasTest, AnEmptyImageGivesACanvasThatDrawsNothing) {
  Image empty;
  Canvas c(empty);
  EXPECT_EQ(c.size(), (Size{0, 0}));
  // There is no pixel to check; the test passes when these calls simply return.
  c.FillRect({0, 0, 5, 5}, kRed);
  c.DrawText("text", {0, 0, 50, 20}, Font(), kBlack, 0);
}

// Fills its whole client area from the canvas size and puts a small red square on top, which shows
// both the size and the origin of the canvas it is given.
class Painter : public Wnd {
 protected:
  void OnPaint(Canvas& canvas) override {
    canvas.FillRect({0, 0, canvas.size().width, canvas.size().height}, kBlue);
    canvas.FillRect({2, 2, 4, 4}, kRed);
  }
};

TEST_F(CanvasTest, AWindowPaintsThroughItsCanvas) {
  Painter wnd;
  ASSERT_TRUE(wnd.Create(nullptr, Rect::FromSize(0, 0, 10, 8)));
  const Image image = kit::Grab(wnd);
  ASSERT_EQ(image.size(), (Size{10, 8}));
  EXPECT_EQ(image.Pixel(0, 0), kBlue);
  EXPECT_EQ(image.Pixel(3, 3), kRed);
  // The last pixel of a 10 x 8 window: the canvas has to reach as far as the client area.
  EXPECT_EQ(image.Pixel(9, 7), kBlue);
}

}  // namespace
}  // namespace caldrix::platform
