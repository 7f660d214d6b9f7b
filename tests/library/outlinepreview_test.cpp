#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "library/previewtest.h"
#include "outline/shape.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Outline files drawn from above by the preview cache.
class OutlinePreviewTest : public test::PreviewLibrary {
 protected:
  // Saves a closed outline through `corners` as the outline file `path` (a data path).
  static void SaveOutline(const std::string& path, const std::vector<Point3>& corners,
                          bool closed = true) {
    Shape shape;
    ASSERT_TRUE(shape.SetFromPoints(Matrix::Identity, corners,
                                    std::vector<int32_t>(corners.size(), 0), closed));
    ASSERT_TRUE(shape.SaveFile(path, 0, false));
  }
  static std::array<int, 3> At(const platform::Image& image, int x, int y) {
    const platform::Color c = image.Pixel(x, y);
    return {c.r, c.g, c.b};
  }
  static constexpr std::array<int, 3> kWhite = {255, 255, 255};
  static constexpr std::array<int, 3> kSand = {0xEC, 0xCF, 0xB8};
  static constexpr std::array<int, 3> kBlack = {0, 0, 0};
};

// A bed four times as wide as deep fills the picture's width but for a margin of a twelfth,
// centred: a sand fill inside a black line, white around it; the preview is stored beside it.
TEST_F(OutlinePreviewTest, OutlineIsDrawnFromAboveAndStored) {
  SaveOutline("data\\outline\\bed.shp", {{0, 0, 0}, {400, 0, 0}, {400, 0, 100}, {0, 0, 100}});
  auto handle = previews->GetOutlinePreviewBitmap("data\\outline\\bed.shp");
  ASSERT_FALSE(handle->entry().failed);
  const platform::Image* picture = handle->GetBitmap();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 200);
  EXPECT_EQ(picture->height(), 200);
  EXPECT_TRUE(fs::exists(programNative() / "data/outline/preview/preview_bed.dds"));
  // 400 units become 800 of the 960 shown: x from about 17 to 183, z about 79 to 121.
  EXPECT_EQ(At(*picture, 100, 100), kSand);
  EXPECT_EQ(At(*picture, 30, 90), kSand);
  EXPECT_EQ(At(*picture, 100, 60), kWhite);
  EXPECT_EQ(At(*picture, 8, 100), kWhite);
  EXPECT_EQ(At(*picture, 100, 150), kWhite);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{17, 100}, {183, 100}, {100, 79}})
    EXPECT_LT(At(*picture, x, y)[0], 60) << x << "," << y;
}

// An open outline is a line only; an outline of one point is drawn without failing.
TEST_F(OutlinePreviewTest, OpenAndDegenerateOutlines) {
  SaveOutline("data\\outline\\edge.shp", {{0, 0, 0}, {300, 0, 0}, {300, 0, 300}}, false);
  auto edge = previews->GetOutlinePreviewBitmap("data\\outline\\edge.shp");
  ASSERT_NE(edge->GetBitmap(), nullptr);
  EXPECT_EQ(At(*edge->GetBitmap(), 100, 100), kWhite);  // not filled
  EXPECT_LT(At(*edge->GetBitmap(), 100, 183)[0], 60);   // the bottom run
  EXPECT_LT(At(*edge->GetBitmap(), 183, 100)[0], 60);   // the right run

  SaveOutline("data\\outline\\dot.shp", {{50, 0, 50}, {50, 0, 50}, {50, 0, 50}});
  auto dot = previews->GetOutlinePreviewBitmap("data\\outline\\dot.shp");
  EXPECT_FALSE(dot->entry().failed);
}

// A file that is no outline, or none at all, gives a failed entry and no preview file; a
// library whose preview folder cannot be made still shows the picture and keeps no file.
TEST_F(OutlinePreviewTest, BadFilesFailAndLockedFoldersUseTemporaryFiles) {
  Put("data/outline/junk.shp", "no outline here");
  for (const char* title : {"junk", "gone"}) {
    auto handle =
        previews->GetOutlinePreviewBitmap(std::string("data\\outline\\") + title + ".shp");
    EXPECT_TRUE(handle->entry().failed) << title;
    EXPECT_FALSE(fs::exists(programNative() / "data/outline/preview" /
                            (std::string("preview_") + title + ".dds")));
  }
  Put("data/locked/preview", "not a folder");
  SaveOutline("data\\locked\\bed.shp", {{0, 0, 0}, {400, 0, 0}, {400, 0, 100}, {0, 0, 100}});
  auto locked = previews->GetOutlinePreviewBitmap("data\\locked\\bed.shp");
  ASSERT_NE(locked->GetBitmap(), nullptr);
  EXPECT_EQ(At(*locked->GetBitmap(), 100, 100), kSand);
  const fs::path temp = userNative() / "Custom Data" / "temp";
  EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
}

}  // namespace
}  // namespace caldrix
