#include "library/previewfiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/previewtest.h"
#include "persist/datapaths.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

class PreviewFilesTest : public test::PreviewLibrary {
 protected:
  // A texture container whose header names the block at `offset`, `length` bytes long; the
  // file holds `picture` after the 256-byte header.
  static std::string Container(uint32_t offset, uint32_t length, const std::string& picture) {
    std::string bytes(256, '\0');
    auto word = [&bytes](size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    word(0, kTextureContainerMagic);
    word(4, kTextureContainerVersion);
    word(16, 640);
    word(20, 480);
    word(32, offset);
    word(36, length);
    return bytes + picture;
  }
};

// A container's block must lie inside the file; a truncated or damaged one gives no picture
// (and no read outside the file), a sound one its picture.
TEST_F(PreviewFilesTest, ContainerBlockIsCheckedAgainstTheFile) {
  const std::string picture = SolidDds(0xFF0000FFu, 8, 8);
  const uint32_t size = static_cast<uint32_t>(picture.size());
  struct Case {
    const char* name;
    uint32_t offset;
    uint32_t length;
    size_t keep;  // bytes of the picture kept in the file
    bool loads;
  };
  const std::vector<Case> cases = {
      {"whole", 256, size, picture.size(), true},
      {"truncated", 256, size, picture.size() / 2, false},
      {"offset beyond the end", 1u << 30, size, picture.size(), false},
      {"length beyond the end", 256, 0xFFFFFFF0u, picture.size(), false},
      {"offset and length wrap", 0xFFFFFF00u, 0x200u, picture.size(), false},
      {"empty block", 256, 0, picture.size(), false},
  };
  for (const Case& c : cases) {
    Put("data/preview/case.dds", Container(c.offset, c.length, picture.substr(0, c.keep)));
    const platform::Image image = LoadPreviewImage("data\\preview\\case.dds");
    EXPECT_EQ(!image.IsEmpty(), c.loads) << c.name;
    if (c.loads) {
      EXPECT_EQ(image.Pixel(4, 4).r, 255) << c.name;
    }
  }
}

// A preview file that is not a picture, or a missing one, gives no picture.
TEST_F(PreviewFilesTest, CorruptOrMissingFilesGiveNothing) {
  Put("data/preview/bad.dds", "DDS not really a picture at all");
  EXPECT_TRUE(LoadPreviewImage("data\\preview\\bad.dds").IsEmpty());
  EXPECT_TRUE(LoadPreviewImage("data\\preview\\none.dds").IsEmpty());
  EXPECT_TRUE(LoadPreviewImage("").IsEmpty());
}

// A truncated container as a style's preview file: the entry fails (the default style
// preview is missing here too) and stays failed.
TEST_F(PreviewFilesTest, TruncatedContainerGivesAFailedEntry) {
  const std::string picture = SolidDds(0xFF0000FFu, 8, 8);
  Put("data/deck_fence/deck_style/cedar.sty", "style");
  SetAge(programNative() / "data/deck_fence/deck_style/cedar.sty", -1000);
  Put("data/deck_fence/deck_style/preview/preview_cedar.dds",
      Container(256, static_cast<uint32_t>(picture.size()), picture.substr(0, 20)));
  auto handle = previews->GetStylePreviewBitmap("data\\deck_fence\\deck_style\\cedar.sty");
  EXPECT_TRUE(handle->entry().failed);
  EXPECT_EQ(handle->GetBitmap(), nullptr);
  EXPECT_EQ(handle->GetWidth(), 200);
}

// Preview files are DDS pictures in B8G8R8A8 with one level; alpha is dropped when painted.
TEST_F(PreviewFilesTest, SavedPreviewReadsBackOpaque) {
  ScratchImage picture;
  ASSERT_TRUE(picture.Initialize(pixelformat::kR8G8B8A8Unorm, 4, 2));
  std::span<uint8_t> pixels = picture.Level(0);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 10;
    pixels[i + 1] = 20;
    pixels[i + 2] = 30;
    pixels[i + 3] = 40;
  }
  const std::string file = GetFullDataPath("data\\preview\\saved.dds");
  ASSERT_TRUE(SavePreviewImage(file, picture, true));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadDataFile(file, &bytes));
  DdsInfo info;
  ASSERT_TRUE(ReadDdsInfo(bytes, &info));
  EXPECT_EQ(info.format, pixelformat::kB8G8R8A8UnormSrgb);
  EXPECT_EQ(info.mipLevels, 1u);
  const platform::Image image = LoadPreviewImage(file);
  ASSERT_EQ(image.width(), 4);
  const platform::Color c = image.Pixel(1, 1);
  EXPECT_EQ((std::array<int, 4>{c.r, c.g, c.b, c.a}), (std::array<int, 4>{10, 20, 30, 255}));
}

// Temporary render files get new names in the user's temp folder.
TEST_F(PreviewFilesTest, TemporaryNamesDiffer) {
  const std::string first = MakeTempRenderFile();
  const std::string second = MakeTempRenderFile();
  EXPECT_NE(first, second);
  EXPECT_TRUE(StartsWithNoCase(first, userData() + "Custom Data\\temp\\temp"));
  EXPECT_EQ(SplitPath(first).extension, ".tmp");
}

}  // namespace
}  // namespace caldrix
