#include "ui/iconstrips.h"

#include <gtest/gtest.h>

#include <fstream>

#include <memory>
#include <string>

#include "foundation/log.h"
#include "persist/defaultfolders.h"
#include "persist/filemgrtestutil.h"
#include "persist/superfilemgr.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/bitmap.h"
#include "ui/icontables.h"
#include "ui/uimetrics.h"
#include "ui/uitheme.h"
#include "uilibrary.h"

namespace caldrix {
namespace {

// A solid red rectangle of the given proportions.
std::string RectSvg(int width, int height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\"><rect width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" fill=\"#ff0000\"/></svg>";
}

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every case runs at 144 dpi with the dark theme's suffix, over the table as built and
// scaled afresh.
class IconStripsTest : public test::FileLibrary {
 protected:
  void SetUp() override {
    test::FileLibrary::SetUp();
    ResetUiMetrics();
    platform::testkit::SetDpi(144);
    ScaleUiMetricsForDpi();
    CacheUiMetrics();
  }
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    files_.reset();
    platform::testkit::SetDpi(96);
    ResetUiMetrics();
    CacheUiMetrics();
    test::FileLibrary::TearDown();
  }
  void PutSvgFolders() {
    Put("data/ui/svg/arc.svg", RectSvg(20, 10));           // aspect 2, large slot 59
    Put("data/ui/svg2/line.svg", RectSvg(30, 10));         // aspect 3, small slot 0
    Put("data/ui/svg2/bezier_dark.svg", RectSvg(10, 10));  // themed, small slot 2
    Put("data/ui/svg2/bezier.svg", RectSvg(30, 10));       // the plain one loses
    Put("data/ui/svg2/PickColor.svg", "<svg not closed");  // small slot 4 fails
  }
  void Start() {
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
  }
  platform::Image Load(const std::filesystem::path& file) {
    const std::string bytes = ReadBytes(file);
    return platform::Image::Decode(bytes.data(), bytes.size());
  }
  std::filesystem::path UserTemp(const std::string& name) {
    return userNative() / "Custom Data" / "temp" / name;
  }

 private:
  std::unique_ptr<SuperFileMgr> files_;
};

TEST_F(IconStripsTest, BuildsBothStripsIntoTheUserCache) {
  PutSvgFolders();
  Start();
  const std::string small = PrepareSmallIconStrip(ThemeSuffix(2));
  EXPECT_TRUE(EndsWith(small, "\\temp\\sm_icon_strip_dark_102_30.png")) << small;
  const std::string large = PrepareLargeIconStrip(ThemeSuffix(2));
  EXPECT_TRUE(EndsWith(large, "\\temp\\ui_icon_strip_dark_104_48.png")) << large;

  const std::string smallBytes = ReadBytes(UserTemp("sm_icon_strip_dark_102_30.png"));
  ASSERT_GT(smallBytes.size(), kIconStripTrailerSize);
  const std::string trailer = smallBytes.substr(smallBytes.size() - kIconStripTrailerSize);
  EXPECT_EQ(trailer[0], 0x66);
  EXPECT_EQ(trailer[1], 0x60);
  // Size 24 at aspect 3 is limited to the 60-pixel cell; the themed square wins over the plain
  // file; a failing file leaves width 0.
  EXPECT_EQ(static_cast<uint8_t>(trailer[2 + 0]), 60);
  EXPECT_EQ(static_cast<uint8_t>(trailer[2 + 2]), 27);
  EXPECT_EQ(static_cast<uint8_t>(trailer[2 + 4]), 0);
  EXPECT_EQ(SmallIconTable()[0].width, 60);
  EXPECT_EQ(SmallIconTable()[2].width, 27);

  const platform::Image smallImage = Load(UserTemp("sm_icon_strip_dark_102_30.png"));
  ASSERT_EQ(smallImage.size(), (platform::Size{96 * 60, 30}));
  // Drawn at the cell's top left: 60 by 24, red in the lowest byte of each word, and pure red
  // softened by the icons' colour adjustment to (226, 26, 26).
  const uint8_t* topLeft = smallImage.bits();
  EXPECT_EQ(topLeft[0], 0xE2);
  EXPECT_EQ(topLeft[2], 0x1A);
  EXPECT_EQ(topLeft[3], 0xFF);
  EXPECT_EQ(smallImage.bits()[static_cast<size_t>(26) * smallImage.stride() + 3], 0);

  const platform::Image largeImage = Load(UserTemp("ui_icon_strip_dark_104_48.png"));
  ASSERT_EQ(largeImage.size(), (platform::Size{155 * 48, 48}));
  // Aspect 2 in a 48-pixel cell: 48 by 24, centred, so rows 12 to 35.
  auto alphaAt = [&](int x, int y) {
    return largeImage.bits()[static_cast<size_t>(y) * largeImage.stride() + 4 * x + 3];
  };
  EXPECT_EQ(alphaAt(59 * 48 + 24, 11), 0);
  EXPECT_EQ(alphaAt(59 * 48 + 24, 12), 255);
  EXPECT_EQ(alphaAt(59 * 48 + 24, 35), 255);
  EXPECT_EQ(alphaAt(59 * 48 + 24, 36), 0);
  EXPECT_EQ(alphaAt(0, 24), 0) << "a missing icon leaves its cell empty";
}

TEST_F(IconStripsTest, ValidCacheIsUsedWithoutReadingTheIcons) {
  PutSvgFolders();
  IconStripTrailer trailer{};
  trailer[0] = 0x66;
  trailer[1] = 0x60;
  trailer[2 + 0] = 7;
  trailer[2 + 95] = 9;
  const std::string cached = "not a picture" + std::string(trailer.begin(), trailer.end());
  Put("data/ui/sm_icon_strip_dark_102_30.png", cached);
  Start();
  EXPECT_EQ(PrepareSmallIconStrip("_dark"), "data\\ui\\sm_icon_strip_dark_102_30.png");
  EXPECT_EQ(ReadBytes(programNative() / "data/ui/sm_icon_strip_dark_102_30.png"), cached);
  EXPECT_EQ(SmallIconTable()[0].width, 7);
  EXPECT_EQ(SmallIconTable()[95].width, 9);
}

TEST_F(IconStripsTest, DamagedTrailerIsRebuiltWhereItWasFound) {
  PutSvgFolders();
  Put("data/ui/sm_icon_strip_dark_102_30.png", std::string(200, 'x'));
  Start();
  const std::string path = PrepareSmallIconStrip("_dark");
  EXPECT_EQ(path, "data\\ui\\sm_icon_strip_dark_102_30.png");
  IconStripTrailer trailer{};
  EXPECT_TRUE(ReadSvgIconStripCache(path, trailer));
  EXPECT_EQ(trailer[2 + 0], 60);
  EXPECT_EQ(SmallIconTable()[0].width, 60);
}

TEST_F(IconStripsTest, LibraryWithoutSvgFoldersTakesTheFixedStrips) {
  Start();
  EXPECT_EQ(PrepareLargeIconStrip(""), "data\\ui\\ui_icon_strip.png");
  // The fixed small strip has no trailer: it is rebuilt in place from whatever exists.
  EXPECT_EQ(PrepareSmallIconStrip(""), "data\\ui\\sm_icon_strip.png");
  IconStripTrailer trailer{};
  EXPECT_TRUE(ReadSvgIconStripCache("data\\ui\\sm_icon_strip.png", trailer));
  EXPECT_EQ(trailer[2 + 0], 0);
}

TEST_F(IconStripsTest, ShortOrMissingFileHasNoTrailer) {
  Put("data/ui/short.png", "f`");
  Start();
  IconStripTrailer trailer{};
  EXPECT_FALSE(ReadSvgIconStripCache("data\\ui\\short.png", trailer));
  EXPECT_FALSE(ReadSvgIconStripCache("data\\ui\\missing.png", trailer));
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// The program's own icon folders fill every named slot of both strips, for each theme, and
// the loaded strips draw the icons in their own colours.
class ProgramIconSetsTest : public test::UiLibrary {
 protected:
  void SetUp() override {
    test::UiLibrary::SetUp();
    ResetUiMetrics();
    ScaleUiMetricsForDpi();
    CacheUiMetrics();
  }
  void TearDown() override {
    SetIconStrips(nullptr);
    ResetUiMetrics();
    test::UiLibrary::TearDown();
  }
};

TEST_F(ProgramIconSetsTest, EveryNamedSlotGetsItsIcon) {
  CopyData("ui/svg");
  CopyData("ui/svg2");
  Start();
  for (int theme = 0; theme < 3; ++theme) {
    LogCapture capture;
    IconStrips strips;
    LoadIconStrips(strips, ThemeSuffix(theme));
    EXPECT_EQ(capture.Count(), 0u);
    for (const std::string& line : capture.Lines()) ADD_FAILURE() << line;
    for (int slot = 0; slot < kSmallIconCount; ++slot) {
      if (!SmallIconTable()[slot].file.empty()) {
        EXPECT_GT(SmallIconTable()[slot].width, 0) << slot;
      }
    }
    ASSERT_FALSE(strips.large.colour->IsEmpty());
    EXPECT_EQ(strips.large.colour->width(), kLargeIconCount * UiMetric(32));
    EXPECT_EQ(strips.small.mask->height(), UiMetric(20));
    // Undo's blue arrow comes out blue (not red and blue exchanged), and opaque in the mask.
    const platform::Color arrow = strips.large.colour->image().Pixel(5, 13);
    EXPECT_GT(arrow.b, arrow.r + 60) << int(arrow.r) << " " << int(arrow.b);
    EXPECT_GT(strips.large.mask->image().Pixel(5, 13).b, 200);
    EXPECT_EQ(strips.large.mask->image().Pixel(25 * 32 + 16, 16).b, 0);  // slot 25 is blank
  }
}

TEST_F(ProgramIconSetsTest, StripsThatCannotBeCachedAreShownFromMemory) {
  CopyData("ui/svg");
  CopyData("ui/svg2");
  // A file where the cache folder belongs: nothing can be written there, as on a full disk.
  std::filesystem::create_directories(userNative() / "Custom Data");
  { std::ofstream(userNative() / "Custom Data" / "temp") << "x"; }
  Start();
  LogCapture capture;
  IconStrips strips;
  LoadIconStrips(strips, ThemeSuffix(0));
  int notWritten = 0;
  for (const std::string& line : capture.Lines()) {
    EXPECT_EQ(line.find("Error loading"), std::string::npos) << line;
    notWritten += line.find("Error writing") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(notWritten, 2) << "one line for each strip that could not be written";
  ASSERT_FALSE(strips.large.colour->IsEmpty());
  EXPECT_EQ(strips.large.colour->width(), kLargeIconCount * UiMetric(32));
  ASSERT_FALSE(strips.small.colour->IsEmpty());
  EXPECT_EQ(strips.small.mask->height(), UiMetric(20));
  // The same blue undo arrow as from the cache file.
  const platform::Color arrow = strips.large.colour->image().Pixel(5, 13);
  EXPECT_GT(arrow.b, arrow.r + 60) << int(arrow.r) << " " << int(arrow.b);
  EXPECT_GT(strips.large.mask->image().Pixel(5, 13).b, 200);
}

}  // namespace
}  // namespace caldrix
