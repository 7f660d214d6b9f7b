#include "render/textures/texutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "render/textures/ddsfile.h"
#include "render/textures/texturespec.h"
#include "render/texturetest.h"

namespace caldrix {
namespace {

namespace pf = pixelformat;
namespace gpu = platform::gpu;

std::string Png(int width, int height, platform::Color colour) {
  platform::Image image(width, height);
  image.Fill(colour);
  const std::vector<uint8_t> bytes = image.Encode("png");
  return {bytes.begin(), bytes.end()};
}

TEST(TexUtilsTest, FrameGrids) {
  struct Case {
    const char* name;
    FrameGrid grid;
  };
  for (const Case& c :
       {Case{"smoke_4x4.dds", {4, 4}}, Case{"data\\fx\\fire_8x2.DDS", {8, 2}},
        Case{"smoke_4.dds", {1, 1}}, Case{"smoke_0x4.dds", {1, 1}}, Case{"smoke_4x0.dds", {1, 1}},
        Case{"smoke_4x4.png", {1, 1}}, Case{"a_2x3_b.dds", {1, 1}}, Case{"smoke4x4.dds", {1, 1}},
        Case{"", {1, 1}}}) {
    EXPECT_EQ(ParseFrameGrid(c.name), c.grid) << c.name;
  }
}

// Saturation -100 leaves each pixel's grey (0.3 R + 0.59 G + 0.11 B); nothing changes with
// every adjustment 0 and no tint; a tint scales each channel first; alpha is kept; the swap
// flag reads and writes blue first.
TEST(TexUtilsTest, ColourAdjustments) {
  const std::vector<uint8_t> source = {200, 100, 50, 7, 0, 255, 10, 99, 255, 255, 255, 1};
  std::vector<uint8_t> out(source.size());
  AdjustImageColors(source.data(), out.data(), 3, 1, 3, 3, 0, 0, 0, 0, 0, false);
  EXPECT_EQ(out, source);
  AdjustImageColors(source.data(), out.data(), 3, 1, 3, 3, 0, 0, -100, 0, 0, false);
  for (size_t p = 0; p < 3; ++p) {
    const uint8_t* s = &source[4 * p];
    const int grey = static_cast<int>(0.3 * s[0] + 0.59 * s[1] + 0.11 * s[2]);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[4 * p + c], grey, 1) << p << " " << c;
    EXPECT_EQ(out[4 * p + 3], s[3]);
  }
  // Tint 0xFF0080FF: red kept, green halved, blue dropped.
  AdjustImageColors(source.data(), out.data(), 3, 1, 3, 3, 0, 0, 0, 0, 0xFF0080FFu, false);
  EXPECT_NEAR(out[0], 200, 1);
  EXPECT_NEAR(out[1], 50, 1);
  EXPECT_EQ(out[2], 0);
  AdjustImageColors(source.data(), out.data(), 3, 1, 3, 3, 0, 0, 0, 0, 0xFF0080FFu, true);
  EXPECT_EQ(out[0], 0) << "blue first";
  EXPECT_NEAR(out[2], 50, 1);
  // Brightness 100 adds 0.35 x 255 and clamps; in place works.
  std::vector<uint8_t> inPlace = source;
  AdjustImageColors(inPlace.data(), inPlace.data(), 3, 1, 3, 3, 100, 0, 0, 0, 0, false);
  EXPECT_NEAR(inPlace[1], 100 + 89, 1);
  EXPECT_EQ(inPlace[5], 255);
  EXPECT_EQ(inPlace[3], 7);
  // Hue turns red towards green and keeps grey grey.
  const std::vector<uint8_t> redGrey = {255, 0, 0, 255, 128, 128, 128, 255};
  std::vector<uint8_t> turned(8);
  AdjustImageColors(redGrey.data(), turned.data(), 2, 1, 2, 2, 0, 0, 0, 67, 0, false);
  EXPECT_LT(turned[0], 128);
  EXPECT_GT(turned[1], 128);
  for (int c = 4; c < 7; ++c) EXPECT_NEAR(turned[c], 128, 1);
}

// The border keeps its pixels; inside, each colour byte is (w x centre - 2 x each edge
// neighbour) x scale, clamped; alpha is kept.
TEST(TexUtilsTest, Sharpening) {
  EXPECT_EQ(SharpenCentreWeight(), 11);
  std::vector<uint8_t> pixels(3 * 3 * 4, 100);
  pixels[4 * 4 + 0] = 130;  // the centre's red
  pixels[4 * 4 + 3] = 5;
  pixels[1 * 4 + 1] = 40;  // the top neighbour's green
  const std::vector<uint8_t> before = pixels;
  SetSharpenCentreWeight(10);
  FilterImage3x3(pixels.data(), 3, 3, 3, 0.5f);
  SetSharpenCentreWeight(11);
  for (size_t i = 0; i < pixels.size(); ++i)
    if (i / 4 != 4) {
      EXPECT_EQ(pixels[i], before[i]) << i;
    }
  EXPECT_EQ(pixels[16], 250);  // (10 x 130 - 800) / 2
  EXPECT_EQ(pixels[17], 160);  // (1000 - 2 x 40 - 600) / 2
  EXPECT_EQ(pixels[18], 100);
  EXPECT_EQ(pixels[19], 5);
}

// Pictures taller than one band of the worker threads, with a pitch wider than the picture:
// every pixel as one pass over an untouched copy gives it, the padding untouched.
TEST(TexUtilsTest, SharpeningAcrossBands) {
  struct Size {
    uint32_t width, height, pitch;
  };
  for (const Size size : {Size{3, 3, 3}, Size{5, 33, 6}, Size{70, 97, 72}, Size{4, 64, 4}}) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size.pitch) * size.height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    const std::vector<uint8_t> before = pixels;
    FilterImage3x3(pixels.data(), size.width, size.height, size.pitch, 1.0f / 3.0f);
    const int centre = SharpenCentreWeight();
    const size_t row = static_cast<size_t>(size.pitch) * 4;
    int wrong = 0;
    for (uint32_t y = 0; y < size.height; ++y) {
      for (uint32_t x = 0; x < size.pitch; ++x) {
        for (size_t c = 0; c < 4; ++c) {
          const size_t at = y * row + x * 4 + c;
          int expected = before[at];
          if (c < 3 && x > 0 && y > 0 && x + 1 < size.width && y + 1 < size.height) {
            const int sum = centre * before[at] - 2 * (before[at - 4] + before[at + 4] +
                                                       before[at - row] + before[at + row]);
            expected = std::clamp(static_cast<int>(sum * (1.0f / 3.0f)), 0, 255);
          }
          if (pixels[at] != expected && ++wrong <= 3)
            ADD_FAILURE() << size.width << "x" << size.height << " at " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
  }
}

class TexUtilsFileTest : public test::TextureLibrary {};

// Detail textures are looked for in the "detail" folder beside the untinted file.
TEST_F(TexUtilsFileTest, DetailTextures) {
  Put("data/wood/detail/oak~p.jpg", Png(4, 4, {1, 2, 3, 255}));
  Start();
  EXPECT_EQ(FindDetailTexture("data\\wood\\oak.jpg", "~p"), "data\\wood\\detail\\oak~p.jpg");
  EXPECT_EQ(FindDetailTexture("data\\wood\\oak_$T336699.jpg*2*10*0*0*0", "~p"),
            "data\\wood\\detail\\oak~p.jpg");
  EXPECT_EQ(FindDetailTexture("data\\wood\\oak.jpg", "~b"), "");
  EXPECT_EQ(FindDetailTexture("data\\wood\\oak.jpg", ""), "");
  EXPECT_EQ(FindDetailTexture("", "~p"), "");
  EXPECT_EQ(FindDetailTexture("*0*C255", "~p"), "");
}

// One array of equally sized pictures, mip-chained and in BC3; a missing picture or one of
// another size gives none, with the names logged.
TEST_F(TexUtilsFileTest, TextureArrays) {
  Put("data/t/a.png", Png(16, 16, {255, 0, 0, 255}));
  Put("data/t/b.png", Png(16, 16, {0, 255, 0, 128}));
  Put("data/t/c.png", Png(8, 8, {0, 0, 255, 255}));
  Start();
  const std::vector<std::string> names = {"data\\t\\a.png", "data\\t\\b.png"};
  std::shared_ptr<const gpu::View> view = CreateTextureArray(names);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetFormat(), gpu::Format::kBC3Unorm);
  EXPECT_EQ(view->Width(), 16u);
  EXPECT_EQ(CreateTextureArray({}), nullptr);
  {
    LogCapture log;
    const std::vector<std::string> missing = {"data\\t\\a.png", "data\\t\\none.png",
                                              "data\\t\\b.png"};
    EXPECT_EQ(CreateTextureArray(missing), nullptr);
    EXPECT_TRUE(log.Contains("Texture data\\t\\none.png not found"));
    EXPECT_TRUE(log.Contains("Texture data\\t\\b.png not found")) << "loading stops there";
  }
  {
    LogCapture log;
    const std::vector<std::string> sizes = {"data\\t\\a.png", "data\\t\\c.png"};
    EXPECT_EQ(CreateTextureArray(sizes), nullptr);
    EXPECT_TRUE(log.Contains("Texture data\\t\\c.png does not match the size of data\\t\\a.png"));
  }
}

// The adjusted picture is written in the format of the target's extension.
TEST_F(TexUtilsFileTest, SaveTextureSpecImage) {
  Put("data/t/a.png", Png(4, 2, {200, 100, 50, 255}));
  std::filesystem::create_directories(programNative() / "data/out");
  Start();
  TextureSpec look;
  look.saturation = -100;
  for (const char* target : {"data\\out\\grey.png", "data\\out\\grey.dds"}) {
    ASSERT_TRUE(SaveTextureSpecImage(target, "data\\t\\a.png", &look)) << target;
    const std::string bytes =
        test::TempDir::Read(programNative() / "data/out" / std::string(target).substr(9));
    ASSERT_FALSE(bytes.empty()) << target;
    Texture back("back", kTexCpuAsLoaded);
    ASSERT_TRUE(back.LoadFromMemory(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    EXPECT_EQ(back.image.width(), 4u) << target;
    const uint8_t* p = back.image.Level(0).data();
    EXPECT_NEAR(p[0], 124, 1) << target;  // 0.3 x 200 + 0.59 x 100 + 0.11 x 50
    EXPECT_EQ(p[0], p[1]) << target;
    EXPECT_EQ(p[1], p[2]) << target;
  }
  EXPECT_TRUE(SaveTextureSpecImage("data\\out\\plain.bmp", "data\\t\\a.png"));
  EXPECT_FALSE(SaveTextureSpecImage("data\\out\\x.png", "data\\t\\none.png"));
  EXPECT_FALSE(SaveTextureSpecImage("data\\out\\x.gif", "data\\t\\a.png"));
}

}  // namespace
}  // namespace caldrix
