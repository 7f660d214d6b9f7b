/*
 * Encodes generated four-channel pictures to PNG, decodes them with the platform's image reader
 * and compares each pixel with its source bytes. A case sets the size, the rows per band, the
 * channel order, the padding and the kind of content; the pixel generator and the test both derive
 * the row stride from it and must agree. A separate test checks that empty input gives an empty
 * result.
 */
#include "render/textures/pngwrite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/image.h"

namespace caldrix {
namespace {

enum class PngContent { kNoise, kRepeatingRows, kGradient };

struct PngCase {
  const char* name;
  uint32_t width;
  uint32_t height;
  uint32_t bandRows;  // 0: the writer's default
  // Changes just how the bytes are read, with blue first; the generator fills them the same way
  // for both orders.
  bool bgra;
  PngContent content;
  uint32_t padding;  // bytes after each row
};

// Four-channel pixels with varied alpha; repeating rows make later bands refer back into the
// bands before them.
std::vector<uint8_t> PngPixels(const PngCase& c) {
  const size_t rowBytes = static_cast<size_t>(c.width) * 4 + c.padding;
  // Padding keeps the value 0xEE, so a writer that took it for picture data would produce wrong
  // pixels.
  std::vector<uint8_t> pixels(rowBytes * c.height, 0xEE);
  // Seeded from the size, so a failing case gives the same pixels on the next run.
  std::mt19937 random(c.width * 31 + c.height);
  std::vector<uint8_t> pattern(static_cast<size_t>(c.width) * 4 * 3);
  for (uint8_t& byte : pattern) byte = static_cast<uint8_t>(random());
  for (uint32_t y = 0; y < c.height; ++y) {
    uint8_t* row = pixels.data() + y * rowBytes;
    for (uint32_t i = 0; i < c.width * 4; ++i) {
      switch (c.content) {
        case PngContent::kNoise:
          row[i] = static_cast<uint8_t>(random());
          break;
        case PngContent::kRepeatingRows:
          // Rows repeat with a period of three: row 3 equals row 0, which lies in the band before
          // it when bands have three rows.
          row[i] = pattern[(y % 3) * c.width * 4 + i];
          break;
        case PngContent::kGradient:
          // At x = 5, y = 2 the four bytes are 7, 9, 11 and 253. The cast wraps values beyond a
          // byte, as in the 700-row case, where alpha starts again at 255 in row 256.
          row[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 - y : (i / 4 + y * (i % 4 + 1)));
          break;
      }
    }
  }
  return pixels;
}

class PngWriteTest : public testing::TestWithParam<PngCase> {};

// Every pixel reads back exactly, alpha included, whatever the bands.
TEST_P(PngWriteTest, ReadsBackExactly) {
  const PngCase& c = GetParam();
  const std::vector<uint8_t> pixels = PngPixels(c);
  const size_t rowBytes = static_cast<size_t>(c.width) * 4 + c.padding;
  const std::vector<uint8_t> file =
      EncodePng(pixels.data(), c.width, c.height, rowBytes, c.bgra, c.bandRows);
  ASSERT_FALSE(file.empty());
  const platform::Image image = platform::Image::Decode(file.data(), file.size());
  ASSERT_FALSE(image.IsEmpty());
  // The size has to match before the loop, which reads the decoded image at the source's
  // coordinates.
  ASSERT_EQ(image.width(), static_cast<int>(c.width));
  ASSERT_EQ(image.height(), static_cast<int>(c.height));
  int wrong = 0;
  for (uint32_t y = 0; y < c.height; ++y) {
    for (uint32_t x = 0; x < c.width; ++x) {
      const uint8_t* in = pixels.data() + y * rowBytes + x * 4;
      const platform::Color got = image.Pixel(static_cast<int>(x), static_cast<int>(y));
      const uint8_t red = c.bgra ? in[2] : in[0];
      const uint8_t blue = c.bgra ? in[0] : in[2];
      if (got.r != red || got.g != in[1] || got.b != blue || got.a != in[3]) {
        // Reports the first three wrong pixels one by one and merely counts the rest, so a broken
        // picture does not flood the output.
        if (++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Ten rows in bands of three leave a last band of one row; 24 in bands of five leave one of four.
// A row of 3000 pixels takes 12000 bytes, so deflate's 32768-byte window holds fewer than three.
// The names become part of the test names, so they must be unique and use letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PngWriteTest,
    testing::Values(PngCase{"OnePixel", 1, 1, 0, false, PngContent::kNoise, 0},
                    PngCase{"OneBand", 37, 19, 0, false, PngContent::kGradient, 0},
                    PngCase{"EveryRowABand", 23, 9, 1, true, PngContent::kNoise, 0},
                    PngCase{"ShortLastBand", 64, 10, 3, false, PngContent::kRepeatingRows, 8},
                    // Rows wider than a third of the window: the dictionary spans three rows.
                    PngCase{"WideRowsRepeated", 3000, 40, 4, false, PngContent::kRepeatingRows, 0},
                    PngCase{"WideNoiseBlueFirst", 2100, 24, 5, true, PngContent::kNoise, 4},
                    PngCase{"DefaultBands", 512, 700, 0, false, PngContent::kGradient, 0}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// Each call spoils one input and keeps the others valid, so a missing check for zero width, zero
// height or null pixels shows up by itself.
TEST(PngWriteEmptyTest, NothingForAnEmptyPicture) {
  const uint8_t pixel[4] = {};
  EXPECT_TRUE(EncodePng(pixel, 0, 1, 4, false).empty());
  EXPECT_TRUE(EncodePng(pixel, 1, 0, 4, false).empty());
  EXPECT_TRUE(EncodePng(nullptr, 1, 1, 4, false).empty());
}

}  // namespace
}  // namespace caldrix
