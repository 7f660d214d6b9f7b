/*
 * Checks loading, scaling and drawing pictures by reading single pixels on either side of each
 * expected boundary. Source pictures are either written as PNG files into a temporary directory,
 * to go through the real decoder, or built in memory. Flat colours keep the expected values exact
 * even after scaling, so a wrong pixel points to a wrong position, a wrong alpha or sharpening
 * where there should be none.
 */
#include "ui/bitmapscaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "persist/nativepath.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

class BitmapScalingTest : public ::testing::Test {
 protected:
  // A PNG file of `width` x `height` in `colour`, as a portable path.
  std::string Png(const std::string& name, int width, int height, platform::Color colour) {
    platform::Image image(width, height);
    image.Fill(colour);
    const std::vector<uint8_t> bytes = image.Encode("png");
    // The encoded bytes go to disk under the native path, and the caller gets the portable form
    // that LoadImageFile is given throughout these tests.
    return PortableFromNative(dir_.Write(name, std::string(bytes.begin(), bytes.end())));
  }

  test::ProgramData data_;
  test::TempDir dir_;
};

// The picture at its own size or fitted into the size asked for, opaque, black beside it.
TEST_F(BitmapScalingTest, LoadImageFileFitsThePicture) {
  const std::string wide = Png("wide.png", 40, 20, {200, 100, 50, 128});
  // Sizes of 0 and below ask for the picture's own size. The file's alpha of 128 comes back as
  // 255.
  const platform::Image own = LoadImageFile(wide, 0, -1);
  ASSERT_EQ(own.size(), (platform::Size{40, 20}));
  EXPECT_EQ(own.Pixel(5, 5), (platform::Color{200, 100, 50, 255}));
  // The scale is the smaller of 80 / 40 and 60 / 20, so 2. The 80 x 40 result is centred with (60
  // - 40) / 2 = 10 black rows above and below, hence the checks at rows 9, 10, 49 and 50.
  const platform::Image boxed = LoadImageFile(wide, 80, 60);
  ASSERT_EQ(boxed.size(), (platform::Size{80, 60}));
  EXPECT_EQ(boxed.Pixel(40, 9), (platform::Color{0, 0, 0, 255})) << "the band above";
  EXPECT_EQ(boxed.Pixel(40, 10).r, 200) << "the picture 80 x 40 from y = 10";
  EXPECT_EQ(boxed.Pixel(40, 49).r, 200);
  EXPECT_EQ(boxed.Pixel(40, 50), (platform::Color{0, 0, 0, 255}));

  EXPECT_TRUE(LoadImageFile(PortableFromNative(dir_.path() / "missing.png"), 0, 0).IsEmpty());
  const std::string corrupt = PortableFromNative(dir_.Write("corrupt.png", "\x89PNG broken"));
  // A missing file and one that cannot be decoded both give an empty image.
  EXPECT_TRUE(LoadImageFile(corrupt, 10, 10).IsEmpty());
}

TEST_F(BitmapScalingTest, ScaledBitmapsStretchOrKeepTheAspect) {
  std::vector<uint32_t> pixels(20 * 10, 0xFF3366CCu);  // bytes CC 66 33 FF: red 0xCC
  const platform::Image kept =
      MakeScaledBitmapFromPixels(pixels.data(), 20, 10, 20, 80, 60, 2.0f, true);
  ASSERT_EQ(kept.size(), (platform::Size{80, 60}));
  // Unlike the black bands of LoadImageFile, the space beside the picture is transparent here.
  EXPECT_EQ(kept.Pixel(40, 5).a, 0) << "cleared above the fitted 80 x 40";
  EXPECT_EQ(kept.Pixel(40, 30), (platform::Color{0xCC, 0x66, 0x33, 0xFF}));
  EXPECT_EQ(kept.Pixel(40, 55).a, 0);
  const platform::Image stretched =
      MakeScaledBitmapFromPixels(pixels.data(), 20, 10, 20, 80, 60, 2.0f, false);
  // Row 2 lay in the cleared band before; stretching fills the whole height.
  EXPECT_EQ(stretched.Pixel(40, 2), (platform::Color{0xCC, 0x66, 0x33, 0xFF}));
  // A zero width, or a zero in place of the 2.0, gives an empty image.
  EXPECT_TRUE(MakeScaledBitmapFromPixels(pixels.data(), 20, 10, 20, 0, 60, 2.0f, true).IsEmpty());
  EXPECT_TRUE(MakeScaledBitmapFromPixels(pixels.data(), 20, 10, 20, 80, 60, 0.0f, true).IsEmpty());
}

// Same size: an exact copy of the part. Enlarged: a flat colour stays flat through the
// sharpening; an edge gains contrast on both sides.
TEST_F(BitmapScalingTest, DrawBitmapScaledCopiesOrSharpens) {
  platform::Image source(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      source.SetPixel(
          x, y, x < 4 ? platform::Color{60, 60, 60, 255} : platform::Color{180, 180, 180, 255});
  platform::Image target(32, 32);
  platform::Canvas canvas(target);
  // A 4 x 4 part across the edge between columns 3 and 4. It is drawn into a 4 x 4 rectangle, so
  // source (2, 2) goes to (10, 10) and (5, 5) to (13, 13).
  const platform::Rect part{2, 2, 6, 6};
  DrawBitmapScaled(canvas, source, 8, 8, {10, 10, 14, 14}, &part);
  EXPECT_EQ(target.Pixel(10, 10), source.Pixel(2, 2));
  EXPECT_EQ(target.Pixel(13, 13), source.Pixel(5, 5));
  EXPECT_EQ(target.Pixel(9, 9).a, 0);

  platform::Image big(32, 32);
  platform::Canvas bigCanvas(big);
  // Enlarged four times, the edge lies at x = 16. Columns 3 and 28 are far enough away to keep
  // their flat colours.
  DrawBitmapScaled(bigCanvas, source, 8, 8, {0, 0, 32, 32});
  EXPECT_EQ(big.Pixel(3, 16).r, 60);
  EXPECT_EQ(big.Pixel(28, 16).r, 180);
  // The scan covers the whole row, so the test does not depend on how many pixels from the edge
  // the overshoot appears.
  int darkest = 255, lightest = 0;
  for (int x = 0; x < 32; ++x) {
    darkest = std::min<int>(darkest, big.Pixel(x, 16).r);
    lightest = std::max<int>(lightest, big.Pixel(x, 16).r);
  }
  EXPECT_LT(darkest, 60) << "darker beside the edge";
  EXPECT_GT(lightest, 180) << "lighter beside the edge";
}

TEST_F(BitmapScalingTest, TransparentBitmapsLeaveMagentaOut) {
  platform::Image bitmap(4, 1);
  bitmap.Fill({255, 0, 255, 255});
  // The only pixel that is not magenta, and so the only one that may reach the target.
  bitmap.SetPixel(1, 0, {10, 20, 30, 255});
  platform::Image target(4, 1);
  target.Fill({1, 2, 3, 255});
  platform::Canvas canvas(target);
  DrawTransparentBitmap(canvas, bitmap, 0, 0, {0, 0, 4, 1});
  EXPECT_EQ(target.Pixel(0, 0), (platform::Color{1, 2, 3, 255}));
  EXPECT_EQ(target.Pixel(1, 0), (platform::Color{10, 20, 30, 255}));
  EXPECT_EQ(bitmap.Pixel(0, 0), (platform::Color{255, 0, 255, 255})) << "the bitmap is kept";
}

}  // namespace
}  // namespace caldrix
