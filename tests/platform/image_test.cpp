#include "platform/image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platformloglines.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

constexpr const char* kSquareSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
    "<rect x='0' y='0' width='5' height='10' fill='#ff0000'/>"
    "<rect x='5' y='0' width='5' height='10' fill='#0000ff' fill-opacity='0.5'/></svg>";

TEST(Image, PixelsAreBlueGreenRedAlphaBytesTopRowFirst) {
  Image image(3, 2);
  ASSERT_FALSE(image.IsEmpty());
  EXPECT_EQ(image.Pixel(0, 0), (Color{0, 0, 0, 0}));
  image.SetPixel(2, 1, {10, 20, 30, 40});
  const uint8_t* p = image.bits() + image.stride() * 1 + 2 * 4;
  EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{30, 20, 10, 40}));
  EXPECT_EQ(image.Pixel(2, 1), (Color{10, 20, 30, 40}));
  // Outside: nothing is read or written.
  image.SetPixel(3, 0, {1, 2, 3, 4});
  EXPECT_EQ(image.Pixel(-1, 0), (Color{0, 0, 0, 0}));
}

TEST(Image, CopiesShareUntilWritten) {
  kit::App();
  Image a(4, 4);
  a.Fill({1, 2, 3, 255});
  Image b = a;
  b.SetPixel(0, 0, {9, 9, 9, 255});
  EXPECT_EQ(a.Pixel(0, 0), (Color{1, 2, 3, 255}));
  EXPECT_EQ(b.Pixel(0, 0), (Color{9, 9, 9, 255}));
  Image moved = std::move(b);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(moved.Pixel(0, 0), (Color{9, 9, 9, 255}));
}

TEST(Image, EncodedFilesReadBack) {
  kit::App();
  Image image(5, 3);
  image.Fill({200, 100, 50, 255});
  image.SetPixel(4, 2, {0, 255, 0, 128});
  for (const char* format : {"png", "bmp", "tga"}) {
    const std::vector<uint8_t> bytes = image.Encode(format);
    ASSERT_FALSE(bytes.empty()) << format;
    Image back = Image::Decode(bytes.data(), bytes.size());
    ASSERT_EQ(back.size(), image.size()) << format;
    EXPECT_EQ(back.Pixel(0, 0), (Color{200, 100, 50, 255})) << format;
  }
  const std::vector<uint8_t> tga = image.Encode("tga");
  EXPECT_EQ(Image::Decode(tga.data(), tga.size()).Pixel(4, 2), (Color{0, 255, 0, 128}));
  const std::vector<uint8_t> png = image.Encode("png");
  EXPECT_EQ(Image::Decode(png.data(), png.size()).Pixel(4, 2), (Color{0, 255, 0, 128}));
}

// A picture made here is written with the same resolution whatever screen the program runs
// on (with the toolkit's screen here, whose own would be 96 dpi): 100 dpi, 3937 dots a metre,
// in the PNG's pHYs chunk and the BMP's header.
TEST(Image, NewPicturesAreWrittenAtAFixedResolution) {
  kit::App();
  const auto read32 = [](const std::vector<uint8_t>& b, size_t at, bool bigEndian) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
      const uint32_t byte = b.at(at + i);
      v |= bigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return v;
  };
  for (const Image& image : {Image(6, 4), Image::FromSvg(kSquareSvg, 8, 8)}) {
    const std::vector<uint8_t> png = image.Encode("png");
    const std::string text(png.begin(), png.end());
    const size_t phys = text.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    EXPECT_EQ(read32(png, phys + 4, true), 3937u);
    EXPECT_EQ(read32(png, phys + 8, true), 3937u);
    EXPECT_EQ(png.at(phys + 12), 1) << "unit: metre";
    const std::vector<uint8_t> bmp = image.Encode("bmp");
    EXPECT_EQ(read32(bmp, 14 + 24, false), 3937u);  // biXPelsPerMeter
    EXPECT_EQ(read32(bmp, 14 + 28, false), 3937u);
  }
}

// TGA has no signature, and its usual first bytes look like a WBMP header to the readers'
// sniffing; such files still read.
TEST(Image, TargaFilesRead) {
  kit::App();
  // 2x1, 24 bits a pixel, bottom-up, with the version 2 footer.
  std::vector<uint8_t> tga{0, 0, 2, 0, 0,  0, 0,   0, 0, 0, 0, 0,
                           2, 0, 1, 0, 24, 0, 255, 0, 0, 0, 0, 255};
  const std::string footer("\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26);
  tga.insert(tga.end(), footer.begin(), footer.end());
  const Image image = Image::Decode(tga.data(), tga.size());
  ASSERT_EQ(image.size(), (Size{2, 1}));
  EXPECT_EQ(image.Pixel(0, 0), (Color{0, 0, 255, 255}));
  EXPECT_EQ(image.Pixel(1, 0), (Color{255, 0, 0, 255}));
}

TEST(Image, SvgIsDrawnStretchedToTheSizeAsked) {
  kit::App();
  Image image = Image::FromSvg(kSquareSvg, 20, 4);
  ASSERT_EQ(image.size(), (Size{20, 4}));
  EXPECT_EQ(image.Pixel(2, 2), (Color{255, 0, 0, 255}));
  const Color half = image.Pixel(17, 2);
  EXPECT_EQ(half.b, 255);
  EXPECT_NEAR(half.a, 128, 1);
  EXPECT_EQ(half.r, 0);
}

TEST(Image, BadInputGivesAnEmptyImageAndOneLogLine) {
  kit::App();
  const std::string junk = "not an image at all";
  struct Case {
    std::string what;
    std::function<Image()> make;
  };
  const Case cases[] = {
      {"zero width", [] { return Image(0, 5); }},
      {"negative height", [] { return Image(5, -1); }},
      {"huge", [] { return Image(1 << 20, 1 << 20); }},
      {"junk bytes", [&] { return Image::Decode(junk.data(), junk.size()); }},
      {"no bytes", [] { return Image::Decode(nullptr, 0); }},
      {"truncated png",
       [] {
         Image small(8, 8);
         std::vector<uint8_t> bytes = small.Encode("png");
         bytes.resize(bytes.size() / 2);
         return Image::Decode(bytes.data(), bytes.size());
       }},
      {"junk svg", [&] { return Image::FromSvg(junk, 10, 10); }},
      {"svg of zero size", [] { return Image::FromSvg(kSquareSvg, 0, 10); }},
  };
  for (const Case& c : cases) {
    PlatformLogLines log;
    EXPECT_TRUE(c.make().IsEmpty()) << c.what;
    EXPECT_EQ(log.lines.size(), 1u) << c.what;
  }
  Image empty;
  EXPECT_TRUE(empty.Encode("png").empty());
  EXPECT_EQ(empty.bits(), nullptr);
}

}  // namespace
}  // namespace caldrix::platform
