/*
 * Checks the DDS reader and writer against each other. Generated pictures and the .dds files under
 * data/ go through ReadDds and WriteDds and must come out with the same bytes. The refusal tests
 * start from a valid WriteDds result, spoil it in one place or cut it short, and expect the
 * readers to return false. Offsets in those edits count from the start of the file: four bytes of
 * magic, a 124-byte header, and for arrays a second header from byte 128.
 */
#include "render/textures/ddsfile.h"
#include "foundation/littleendian.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace caldrix {
namespace {

namespace pf = pixelformat;

// A picture whose bytes all differ from their neighbours, so that a shifted level shows.
ScratchImage Patterned(uint32_t format, uint32_t width, uint32_t height, uint32_t mips,
                       uint32_t items = 1, bool cube = false) {
  ScratchImage image;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(image.Initialize(format, width, height, mips, items, cube));
  std::span<uint8_t> pixels = image.pixels();
  // Neighbours differ by 7 or 8. The i / 251 term breaks the period of 256 that i * 7 alone would
  // have: byte 0 is 0, but byte 256 is 1792 + 1, which is 1 after the cast.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return image;
}

// What we write reads back as the same picture and writes again as the same bytes.
TEST(DdsFileTest, OurFilesRoundTripByteForByte) {
  struct Case {
    const char* what;
    uint32_t format;
    uint32_t width, height, mips, items;
    bool cube;
  };
  // Mip counts stay within the full chain: 16 x 8 has five levels (16, 8, 4, 2, 1) and 6 x 10 has
  // four (10, 5, 2, 1 on the longer side). A cube counts its six faces as items.
  const Case cases[] = {
      {"RGBA", pf::kR8G8B8A8Unorm, 5, 3, 1, 1, false},
      {"RGBA with mips", pf::kR8G8B8A8Unorm, 16, 8, 5, 1, false},
      {"BGRA", pf::kB8G8R8A8Unorm, 4, 4, 3, 1, false},
      {"sRGB RGBA", pf::kR8G8B8A8UnormSrgb, 8, 8, 4, 1, false},
      {"BC1", pf::kBC1Unorm, 16, 16, 5, 1, false},
      {"BC1 of a size that is no multiple of 4", pf::kBC1Unorm, 6, 10, 4, 1, false},
      {"BC3", pf::kBC3Unorm, 8, 4, 1, 1, false},
      {"BC3 sRGB", pf::kBC3UnormSrgb, 8, 8, 2, 1, false},
      {"BC5", pf::kBC5Unorm, 8, 8, 4, 1, false},
      {"packed float", pf::kR11G11B10Float, 4, 2, 1, 1, false},
      {"half float", pf::kR16G16B16A16Float, 2, 2, 2, 1, false},
      {"single channel", pf::kR8Unorm, 3, 3, 1, 1, false},
      {"cube", pf::kR8G8B8A8Unorm, 4, 4, 3, 6, true},
      {"BC1 cube", pf::kBC1Unorm, 8, 8, 4, 6, true},
      {"array", pf::kR8G8B8A8Unorm, 4, 4, 1, 3, false},
  };
  for (const Case& c : cases) {
    const ScratchImage image = Patterned(c.format, c.width, c.height, c.mips, c.items, c.cube);
    const std::vector<uint8_t> bytes = WriteDds(image);
    ScratchImage read;
    // Stops the test on failure, since the comparisons below need a picture that was read.
    ASSERT_TRUE(ReadDds(bytes, &read)) << c.what;
    EXPECT_EQ(read.format(), c.format) << c.what;
    EXPECT_EQ(read.width(), c.width) << c.what;
    EXPECT_EQ(read.height(), c.height) << c.what;
    EXPECT_EQ(read.mipLevels(), c.mips) << c.what;
    EXPECT_EQ(read.itemCount(), c.items) << c.what;
    EXPECT_EQ(read.isCube(), c.cube) << c.what;
    // The form with four iterators also fails when the two pixel buffers differ in length.
    EXPECT_TRUE(std::equal(read.pixels().begin(), read.pixels().end(), image.pixels().begin(),
                           image.pixels().end()))
        << c.what;
    EXPECT_EQ(WriteDds(read), bytes) << c.what;
  }
}

// Every DDS file of the data library was written by us and must come back exactly.
TEST(DdsFileTest, DataLibraryFilesRoundTrip) {
  size_t files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(CALDRIX_SOURCE_DIR) + "/data")) {
    // The comparison is case-sensitive, so a file ending in ".DDS" is passed over.
    if (entry.path().extension() != ".dds") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    ScratchImage image;
    ASSERT_TRUE(ReadDds(bytes, &image)) << entry.path();
    EXPECT_EQ(WriteDds(image), bytes) << entry.path();
    ++files;
  }
  // Without a lower bound, a wrong path or an emptied folder would let the loop pass without
  // having checked anything.
  EXPECT_GE(files, 49u);
}

TEST(DdsFileTest, ForeignSpellingsAndBgraToRgba) {
  // "BC5U" is another name for the two-channel format.
  std::vector<uint8_t> bytes = WriteDds(Patterned(pf::kBC5Unorm, 4, 4, 1));
  // The four-character code sits at byte 84: the pixel-format block starts at 76 and the code is 8
  // bytes into it. Nothing else in the file changes.
  std::memcpy(bytes.data() + 84, "BC5U", 4);
  ScratchImage image;
  ASSERT_TRUE(ReadDds(bytes, &image));
  EXPECT_EQ(image.format(), pf::kBC5Unorm);

  ScratchImage bgra;
  bgra.Initialize(pf::kB8G8R8A8Unorm, 1, 1);
  // In B, G, R, A order this is blue 10, green 20, red 30. After the conversion asked for by the
  // third argument of ReadDds, red comes first, so byte 0 is 30 and byte 2 is 10, while alpha
  // stays last.
  const uint8_t pixel[4] = {10, 20, 30, 40};
  std::memcpy(bgra.pixels().data(), pixel, 4);
  ASSERT_TRUE(ReadDds(WriteDds(bgra), &image, true));
  EXPECT_EQ(image.format(), pf::kR8G8B8A8Unorm);
  EXPECT_EQ(image.pixels()[0], 30);
  EXPECT_EQ(image.pixels()[2], 10);
  EXPECT_EQ(image.pixels()[3], 40);
}

// Headers that promise more than the file holds, or that contradict themselves, are refused
// before anything is allocated or read.
TEST(DdsFileTest, BadHeadersAreRefused) {
  const std::vector<uint8_t> good = WriteDds(Patterned(pf::kR8G8B8A8Unorm, 8, 8, 4));
  const std::vector<uint8_t> goodCube = WriteDds(Patterned(pf::kR8G8B8A8Unorm, 4, 4, 1, 6, true));
  const std::vector<uint8_t> goodArray = WriteDds(Patterned(pf::kR8G8B8A8Unorm, 4, 4, 1, 2));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Copies the base and overwrites one little-endian 32-bit field, so a refusal can be traced to
  // that field and the base stays valid for the next case.
  auto edited = [&](const char* what, const std::vector<uint8_t>& base, size_t offset,
                    uint32_t value) {
    std::vector<uint8_t> bytes = base;
    WriteLe32(bytes.data() + offset, value);
    cases.push_back({what, bytes});
  };
  cases.push_back({"empty", {}});
  cases.push_back({"magic only", {'D', 'D', 'S', ' '}});
  cases.push_back({"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 128)});
  // Flipping the lowest bit turns the first letter of "DDS " from D into E.
  edited("wrong magic", good, 0, 0x20534444 ^ 1);
  edited("wrong header size", good, 4, 123);
  edited("wrong pixel-format size", good, 76, 31);
  edited("zero width", good, 16, 0);
  edited("zero height", good, 12, 0);
  edited("wider than 16384", good, 16, 16385);
  edited("16384 square with 256 bytes of pixels", good, 12, 16384);
  // An 8 x 8 picture has four levels (8, 4, 2, 1), so five is one too many.
  edited("mip count beyond the chain", good, 28, 5);
  // A row of 8 pixels at 4 bytes each takes 32 bytes.
  edited("pitch that disagrees", good, 20, 31);
  edited("volume texture", good, 112, 0x200000);
  // The number is "DXT1" in little-endian order; adding 1 changes its first letter and gives
  // "EXT1".
  edited("unknown four-character code", WriteDds(Patterned(pf::kBC1Unorm, 4, 4, 1)), 84,
         0x31545844 + 1);
  // 0x200 marks a cube and the bits of 0x7C00 name five faces; a full cube has six, 0xFC00.
  edited("cube with a face missing", goodCube, 112, 0x200 | 0x7C00);
  // Byte 12 of the second header is the array size. The base holds two items, so a third has no
  // pixels behind it.
  edited("array larger than the file", goodArray, 128 + 12, 3);
  edited("array of zero", goodArray, 128 + 12, 0);
  // At 64 bytes an item this comes to about 256 GiB, a product that does not fit in 32 bits.
  edited("array size that overflows", goodArray, 128 + 12, 0xFFFFFFFF);
  edited("three-dimensional resource", goodArray, 128 + 4, 4);
  edited("unknown extended format", goodArray, 128, 98);
  std::vector<uint8_t> nonSquare = goodCube;
  WriteLe32(nonSquare.data() + 16, 8);
  cases.push_back({"cube that is not square", nonSquare});
  // Both entry points must agree on the refusal, and a failed read must leave the fresh picture
  // empty.
  for (const Case& c : cases) {
    ScratchImage image;
    DdsInfo info;
    EXPECT_FALSE(ReadDdsInfo(c.bytes, &info)) << c.what;
    EXPECT_FALSE(ReadDds(c.bytes, &image)) << c.what;
    EXPECT_TRUE(image.IsEmpty()) << c.what;
  }
  // Every cut of a valid file is refused.
  for (size_t size = 0; size < good.size(); ++size) {
    ScratchImage image;
    // The span only shortens the length; the rest of the file still lies behind it in memory, so
    // the reader has to go by the span's size.
    EXPECT_FALSE(ReadDds(std::span<const uint8_t>(good.data(), size), &image)) << size;
  }
  // Bytes after the pixels are no harm.
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  ScratchImage image;
  EXPECT_TRUE(ReadDds(longer, &image));
}

}  // namespace
}  // namespace caldrix
