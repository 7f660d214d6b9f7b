/*
 * Checks the bitmap class and the pixel routines beside it against values worked out by hand. Most
 * tests start from single-coloured bitmaps made by Solid, so that one or two pixels are enough to
 * show which area was written and with what weight. The later tests run on raw 32-bit pixels, with
 * alpha in the top byte and red in the lowest.
 */
#include "ui/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/image.h"

namespace caldrix {
namespace {

using platform::Color;
using platform::Image;

Bitmap Solid(int width, int height, Color color) {
  Image image(width, height);
  image.Fill(color);
  return Bitmap(image);
}

TEST(BitmapTest, ResizeClampsToOnePixelAndKeepsAnUnchangedSize) {
  Bitmap bitmap = Solid(4, 4, {10, 20, 30, 255});
  // The same pointer afterwards shows that resizing to the current size leaves the pixel buffer in
  // place.
  const uint32_t* before = bitmap.GetPixels();
  bitmap.Resize(4, 4, false);
  EXPECT_EQ(bitmap.GetPixels(), before);
  bitmap.Resize(0, 5, false);
  // The width of 0 became 1 while the height was taken as given; row 4 is the last one and still
  // has the colour.
  EXPECT_EQ(bitmap.size(), (platform::Size{1, 5}));
  EXPECT_EQ(bitmap.image().Pixel(0, 4), (Color{10, 20, 30, 255}));
}

TEST(BitmapTest, PicturesFromPixelsAreOpaqueWithLowAlphaBlackened) {
  // Red, green, blue, alpha bytes: one visible pixel, one nearly transparent.
  const uint8_t pixels[] = {200, 100, 50, 0x20, 200, 100, 50, 0x1F, 0, 0, 0, 0};
  const Image kept = CreateDibFromPixels(pixels, 2, 1, 3, true);
  // An alpha of 0x20 is just enough to keep the colour and 0x1F is not. Without the flag the
  // colour stays whatever the alpha, and the result is opaque either way.
  EXPECT_EQ(kept.Pixel(0, 0), (Color{200, 100, 50, 255}));
  EXPECT_EQ(kept.Pixel(1, 0), (Color{0, 0, 0, 255}));
  EXPECT_EQ(CreateDibFromPixels(pixels, 2, 1, 3, false).Pixel(1, 0), (Color{200, 100, 50, 255}));
  EXPECT_TRUE(CreateDibFromPixels(pixels, 0, 1, 3, false).IsEmpty());
  const Image mask = MakeBitmapFromPixels(pixels, 2, 1, 3);
  // The mask shows the alpha as a grey level, here 0x20 in all three colours.
  EXPECT_EQ(mask.Pixel(0, 0), (Color{0x20, 0x20, 0x20, 255}));
}

TEST(BitmapTest, BlendByMaskWeighsEachColourByte) {
  // The expected bytes follow dest + ((source - dest) * weight >> 8). For 255 over 0 at weight 128
  // that is 32640 >> 8 = 127; for 0 over 255 at weight 255 it is -65025 >> 8 = -255, which gives
  // 0.
  struct Case {
    uint8_t source, dest, mask, expected;
  } cases[] = {
      {255, 0, 0, 0},      // weight 1: almost nothing of the source
      {255, 0, 128, 127},  // weight 128
      {255, 0, 255, 254},  // weight 255
      {0, 255, 255, 0},    // downwards the shift rounds towards minus infinity
      {100, 100, 77, 100},
  };
  for (const Case& c : cases) {
    const Bitmap source = Solid(2, 2, {c.source, c.source, c.source, 255});
    const Bitmap mask = Solid(2, 2, {0, 0, c.mask, 255});  // the weight is the first byte, blue
    // One pixel larger than the source, so that drawing at (1, 1) leaves (0, 0) untouched. The
    // alpha of 40 has to survive the blend.
    Bitmap dest = Solid(3, 3, {c.dest, c.dest, c.dest, 40});
    BlendBitmapsByMask(source, dest, {1, 1}, {0, 0, 2, 2}, mask);
    EXPECT_EQ(dest.image().Pixel(2, 2), (Color{c.expected, c.expected, c.expected, 40}))
        << int(c.source) << " " << int(c.dest) << " " << int(c.mask);
    EXPECT_EQ(dest.image().Pixel(0, 0), (Color{c.dest, c.dest, c.dest, 40}));
  }
  // An offset moves the part within its rectangle; what leaves it is not drawn.
  const Bitmap source = Solid(2, 2, {255, 255, 255, 255});
  const Bitmap mask = Solid(2, 2, {255, 255, 255, 255});
  Bitmap dest = Solid(4, 4, {0, 0, 0, 255});
  BlendBitmapsByMask(source, dest, {0, 0}, {0, 0, 2, 2}, mask, {1, 0});
  EXPECT_EQ(dest.image().Pixel(1, 0).r, 254);
  EXPECT_EQ(dest.image().Pixel(2, 0).r, 0);
  EXPECT_EQ(dest.image().Pixel(0, 0).r, 0);
}

TEST(BitmapTest, CopyPixelsSkipsWhatLiesOutside) {
  const Bitmap source = Solid(3, 3, {9, 9, 9, 255});
  Bitmap dest = Solid(2, 2, {0, 0, 0, 255});
  // Source column 0 lands in column 1, and source row 0 falls above the top edge. Rows 1 and 2
  // fill rows 0 and 1, while column 0 gets nothing.
  CopyBitmapPixels(source, dest, {1, -1}, {0, 0, 3, 3});
  EXPECT_EQ(dest.image().Pixel(1, 0).r, 9);
  EXPECT_EQ(dest.image().Pixel(1, 1).r, 9);
  EXPECT_EQ(dest.image().Pixel(0, 1).r, 0);
}

uint32_t Alpha(int a) { return 0x00112233u | (static_cast<uint32_t>(a) << 24); }

TEST(PixelOpsTest, BlursAlphaAlongRows) {
  const std::vector<uint32_t> row = {Alpha(255), Alpha(255), Alpha(0),
                                     Alpha(0),   Alpha(0),   Alpha(0)};
  std::vector<uint32_t> out(row.size());
  BlurAlphaRows(row.data(), out.data(), {6, 1}, 6);
  // Each value is the mean of five neighbours, with positions beyond the ends clamped. At x = 0
  // the taps are 255, 255, 255, 255, 0, so 1020 / 5 = 204; at x = 3 only one 255 is left, giving
  // 51.
  const int expected[] = {204, 153, 102, 51, 0, 0};
  for (size_t x = 0; x < row.size(); ++x) {
    EXPECT_EQ(static_cast<int>(out[x] >> 24), expected[x]) << x;
    EXPECT_EQ(out[x] & 0xFFFFFF, 0x112233u);
  }
  // A single pixel's five taps all clamp to itself.
  const uint32_t one = Alpha(77);
  uint32_t blurred = 0;
  BlurAlphaRows(&one, &blurred, {1, 1}, 1);
  EXPECT_EQ(blurred >> 24, 77u);
}

TEST(PixelOpsTest, TransposesTheSquarePart) {
  std::vector<uint32_t> pixels = {1, 2, 3, 4, 5, 6};  // 3 wide, 2 high
  TransposePixels(pixels.data(), {3, 2}, 3);
  // Only the left 2 x 2 square is transposed, swapping 2 and 4; the third column, 3 and 6, stays.
  EXPECT_EQ(pixels, (std::vector<uint32_t>{1, 4, 3, 2, 5, 6}));
}

TEST(PixelOpsTest, SmoothingLeavesZerosAndBorders) {
  std::vector<uint32_t> pixels(16, 0xFF000000u);
  pixels[5] = 0xFF0000F0u;  // inner pixel, red channel only besides alpha
  // The top right corner, a border pixel that has to come through unchanged.
  pixels[3] = 0x12345678u;
  SmoothPixelEdges(pixels.data(), {4, 4}, 2);
  EXPECT_EQ(pixels[3], 0x12345678u);
  EXPECT_EQ(pixels[5] & 0x00FFFF00u, 0u);  // zero channels stay zero
  EXPECT_LT(pixels[5] & 0xFF, 0xF0u);
  EXPECT_GT(pixels[5] & 0xFF, 0u);
}

}  // namespace
}  // namespace caldrix
