#include "render/textures/pictureops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace caldrix {
namespace {

namespace pf = pixelformat;

ScratchImage Rgba(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels) {
  ScratchImage image;
  EXPECT_TRUE(image.Initialize(pf::kR8G8B8A8Unorm, width, height));
  std::memcpy(image.Level(0).data(), pixels.data(), image.LevelSize(0));
  return image;
}

// Blocks with known palettes decode to the colours the formats define.
TEST(PictureOpsTest, BlocksDecodeToTheirPalettes) {
  uint8_t rgba[64];
  // BC1, four colours: pure red (0xF800) over pure blue (0x001F), indices 0, 1, 2, 3.
  const uint8_t fourColours[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
  DecodeBc1Block(fourColours, rgba, true);
  const uint8_t expected4[4][4] = {
      {255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, std::memcmp(rgba + 4 * i, expected4[i], 4)) << i;
  // Colour 0 not above colour 1: three colours and transparent black.
  const uint8_t threeColours[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
  DecodeBc1Block(threeColours, rgba, true);
  const uint8_t expected3[4][4] = {
      {0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, std::memcmp(rgba + 4 * i, expected3[i], 4)) << i;
  // The colour half of BC3 always has four colours, whatever the end points' order.
  uint8_t bc3[16] = {200, 100, 0x88, 0xC6, 0xFA, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
  DecodeBc3Block(bc3, rgba);
  const uint8_t index3[3] = {170, 0, 85};  // not the transparent black of three-colour BC1
  EXPECT_EQ(0, std::memcmp(rgba + 3 * 4, index3, 3));
  // Alpha: 200 > 100 gives eight steps; indices 0, 1, 2, 3, 4, 5, 6, 7 in the first pixels.
  const uint8_t alpha8[8] = {200, 100, 185, 171, 157, 142, 128, 114};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rgba[4 * i + 3], alpha8[i]) << i;
  // 100 <= 200: six steps and then 0 and 255.
  bc3[0] = 100, bc3[1] = 200;
  DecodeBc3Block(bc3, rgba);
  const uint8_t alpha6[8] = {100, 200, 120, 140, 160, 180, 0, 255};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rgba[4 * i + 3], alpha6[i]) << i;
  // BC5: red and green from two such blocks, blue 0, alpha 255.
  const uint8_t bc5[16] = {10, 10, 0, 0, 0, 0, 0, 0, 250, 250, 0, 0, 0, 0, 0, 0};
  DecodeBc5Block(bc5, rgba);
  EXPECT_EQ(rgba[0], 10);
  EXPECT_EQ(rgba[1], 250);
  EXPECT_EQ(rgba[2], 0);
  EXPECT_EQ(rgba[3], 255);
}

// Compressing and decoding again stays close to the picture, for every format and for levels
// smaller than a block. The colours lie on one line of colour space (as a block's palette
// does) and change slowly, so a sound compressor keeps every level close.
TEST(PictureOpsTest, CompressionRoundTripsClosely) {
  const uint32_t size = 16;
  std::vector<uint8_t> pixels(size * size * 4);
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x) {
      uint8_t* p = &pixels[(y * size + x) * 4];
      const uint32_t v = 64 + (x + y) * 2;
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v / 2);
      p[2] = static_cast<uint8_t>(255 - v);
      p[3] = static_cast<uint8_t>(255 - x * 4);
    }
  ScratchImage image = Rgba(size, size, pixels);
  ASSERT_TRUE(GenerateMipChain(&image));
  struct Case {
    uint32_t format;
    int channels;  // compared
    int tolerance;
  };
  for (const Case& c :
       {Case{pf::kBC1Unorm, 3, 24}, Case{pf::kBC3Unorm, 4, 24}, Case{pf::kBC5Unorm, 2, 8}}) {
    ScratchImage compressed, decoded;
    ASSERT_TRUE(CompressPicture(image, c.format, &compressed)) << c.format;
    EXPECT_EQ(compressed.mipLevels(), image.mipLevels());
    ASSERT_TRUE(DecompressPicture(compressed, &decoded)) << c.format;
    for (uint32_t level = 0; level < image.mipLevels(); ++level) {
      std::span<const uint8_t> a = image.Level(level), b = decoded.Level(level);
      ASSERT_EQ(a.size(), b.size());
      int worst = 0;
      for (size_t i = 0; i < a.size(); ++i)
        if (static_cast<int>(i % 4) < c.channels) worst = std::max(worst, std::abs(a[i] - b[i]));
      EXPECT_LE(worst, c.tolerance) << c.format << " level " << level;
    }
  }
  // Pixels with alpha below half become transparent in BC1.
  ScratchImage holes = Rgba(4, 4, std::vector<uint8_t>(64, 255));
  holes.Level(0)[3] = 100;
  ScratchImage compressed, decoded;
  ASSERT_TRUE(CompressPicture(holes, pf::kBC1Unorm, &compressed));
  ASSERT_TRUE(DecompressPicture(compressed, &decoded));
  EXPECT_EQ(decoded.Level(0)[3], 0);
  EXPECT_EQ(decoded.Level(0)[7], 255);
  // Formats that are not 8-bit RGBA are refused.
  EXPECT_FALSE(CompressPicture(compressed, pf::kBC3Unorm, &decoded));
  EXPECT_FALSE(DecompressPicture(holes, &decoded));
}

// The tent filter: halving weighs the two nearest source pixels 3/8 and the next 1/8 each
// (edges clamped); flat pictures stay flat at every size; each channel is filtered alone.
TEST(PictureOpsTest, TriangleFilterWeights) {
  // One row: 0, 0, 0, 0, 255, 255, 255, 255, alpha the reverse.
  std::vector<uint8_t> row;
  for (int x = 0; x < 8; ++x)
    row.insert(row.end(), {uint8_t(x < 4 ? 0 : 255), 0, 0, uint8_t(x < 4 ? 255 : 0)});
  ScratchImage image = Rgba(8, 1, row), half;
  ASSERT_TRUE(ResizePicture(image, 4, 1, &half));
  const uint8_t expected[4] = {0, 32, 223, 255};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(half.Level(0)[4 * x], expected[x]) << x;
    EXPECT_EQ(half.Level(0)[4 * x + 3], 255 - expected[x]) << x;
  }
  ScratchImage flat = Rgba(7, 5, std::vector<uint8_t>(7 * 5 * 4, 77)), resized;
  for (auto [w, h] : {std::pair{16u, 8u}, std::pair{3u, 2u}, std::pair{1u, 1u}}) {
    ASSERT_TRUE(ResizePicture(flat, w, h, &resized));
    for (uint8_t v : resized.Level(0)) EXPECT_EQ(v, 77);
  }
  ASSERT_TRUE(GenerateMipChain(&flat));
  EXPECT_EQ(flat.mipLevels(), 3u);
  EXPECT_EQ(flat.LevelWidth(2), 1u);
  EXPECT_EQ(flat.LevelHeight(2), 1u);
  for (uint8_t v : flat.Level(2)) EXPECT_EQ(v, 77);
}

TEST(PictureOpsTest, FloatFormatsKeepTheirValues) {
  struct Case {
    float value;
    float half;    // what half precision keeps
    float packed;  // what 11-bit unsigned float keeps
  };
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 1.0f, 1.0f}, Case{0.5f, 0.5f, 0.5f},
                        Case{3.14159f, 3.140625f, 3.15625f}, Case{65504.0f, 65504.0f, 65024.0f},
                        Case{1e9f, 65504.0f, 65024.0f}, Case{-2.0f, -2.0f, 0.0f},
                        Case{1e-6f, 1.013279e-6f, 9.536743e-7f}}) {
    EXPECT_FLOAT_EQ(HalfToFloat(FloatToHalf(c.value)), c.half) << c.value;
    float rgb[3];
    UnpackR11G11B10(PackR11G11B10(c.value, c.value, 1.0f), rgb);
    EXPECT_NEAR(rgb[0], c.packed, c.packed * 1e-6f) << c.value;
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
  }
  EXPECT_EQ(PackR11G11B10(NAN, -1.0f, 0.0f), 0u);
  EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(NAN))));

  // 8-bit sRGB to packed float reads the colour as sRGB; back to 8 bits clamps.
  ScratchImage srgb = Rgba(1, 1, {255, 128, 0, 255}), packed, back;
  ASSERT_TRUE(ConvertPicture(srgb, pf::kR11G11B10Float, &packed, true));
  uint32_t bits = 0;
  std::memcpy(&bits, packed.Level(0).data(), 4);
  float rgb[3];
  UnpackR11G11B10(bits, rgb);
  EXPECT_NEAR(rgb[0], 1.0f, 1e-6);
  EXPECT_NEAR(rgb[1], SrgbToLinear(128 / 255.0f), 0.004);
  EXPECT_EQ(rgb[2], 0.0f);
  ASSERT_TRUE(ConvertPicture(packed, pf::kR8G8B8A8Unorm, &back));
  EXPECT_EQ(back.Level(0)[0], 255);
  EXPECT_EQ(back.Level(0)[3], 255);
  EXPECT_FALSE(ConvertPicture(srgb, pf::kBC1Unorm, &back));
}

}  // namespace
}  // namespace caldrix
