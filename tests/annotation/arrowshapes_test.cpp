/*
 * Checks the arrow head library: which outline files become entries, how they are normalised and
 * named, and how placed geometry is cached. Entry 0 stands for "no arrow" and is also what a
 * failed name lookup answers, so real heads start at index 1. The library is a shared object that
 * reads its files when first used after a release. Tests that change the folders or files
 * therefore call Release before Get.
 */
#include "annotation/arrowshapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "outline/shape.h"
#include "persist/defaultfolders.h"
#include "persist/filelayerio.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

class ArrowShapesTest : public AnnotationTest {
 protected:
  // No points leave the box in its default state, so callers pass outlines that have some.
  static Box3 BoundsOf(const std::vector<Point3>& points) {
    Box3 box;
    for (const Point3& p : points) box.AddPoint(p);
    return box;
  }
  // An outline file of the user's arrow folder.
  static std::string UserArrow(const std::string& name, const std::vector<Point3>& points,
                               bool closed) {
    // The file name without its extension becomes the entry's name, which is how the tests look
    // the head up again.
    const std::string path = GetCustomDataFolder() + ArrowShapes::kUserFolder + name + ".shp";
    Shape shape;
    EXPECT_TRUE(shape.SetFromPoints(Matrix::Identity, points,
                                    std::vector<int32_t>(points.size(), 0), closed));
    EXPECT_TRUE(shape.SaveFile(path, 0, false)) << path;
    return path;
  }
};

TEST_F(ArrowShapesTest, StarterHeadsAreListedByNameNormalisedAndOfferedWithPictures) {
  ArrowShapes& arrows = ArrowShapes::Get();
  // Five starter files plus the "no arrow" entry at index 0 make six.
  ASSERT_EQ(arrows.Count(), 6);
  const ArrowShape* none = arrows.Entry(0);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Name, "Žádné");
  EXPECT_TRUE(none->Points.empty());
  const struct {
    const char* name;
    bool closed;
    bool filled;
  } cases[] = {{"Arrow Filled", true, true},
               {"Arrow Hollow", true, false},
               {"Arrow Open", false, false},
               {"Dot Filled", true, true},
               {"Tick", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int index = arrows.FindByName(c.name);
    // An unknown name answers 0, so a missing starter file stops the test here instead of
    // comparing the empty entry.
    ASSERT_GT(index, 0);
    const ArrowShape* entry = arrows.Entry(index);
    EXPECT_EQ(entry->Closed, c.closed);
    EXPECT_EQ(entry->Filled, c.filled);
    EXPECT_NE(entry->Preview, 0);
    const Box3 box = BoundsOf(entry->Points);
    EXPECT_NEAR(box.maxX - box.minX, 1.0f, 1e-5f) << "unit length along x";
    EXPECT_NEAR(box.minZ + box.maxZ, 0.0f, 1e-5f) << "middle line on the x axis";
  }
  // The arrows' points touch the line end at the origin and reach into +x.
  const ArrowShape* filled = arrows.Entry(arrows.FindByName("arrow filled"));
  // The tip must sit at x = 0, because a placement matrix then puts it exactly on the end of the
  // dimension line.
  EXPECT_NEAR(BoundsOf(filled->Points).minX, 0.0f, 1e-5f);
  // One choice item per entry, in list order, each naming its picture.
  const std::string& choices = arrows.ChoiceText();
  // The item of "no arrow" carries picture handle 0, while the other entries have a nonzero
  // preview.
  EXPECT_EQ(choices.rfind("#GDIHANDLE#0#Žádné,#GDIHANDLE#", 0), 0u) << choices;
  EXPECT_NE(choices.find("#Arrow Filled,"), std::string::npos);
  // Five commas separate six items.
  EXPECT_EQ(std::count(choices.begin(), choices.end(), ','), 5);
  EXPECT_EQ(arrows.FindByName("no such arrow"), 0);
  // With six entries the last index is 5, so 6 is the first index past the end. Both it and a
  // negative index give an empty name.
  EXPECT_EQ(arrows.NameOf(6), "");
  EXPECT_EQ(arrows.NameOf(-1), "");
}

TEST_F(ArrowShapesTest, UserFilesReplaceLibraryFilesAndBadFilesAddNoEntry) {
  // The user's "arrow open" (another case) replaces the library's "Arrow Open"; an open curve
  // named Filled is drawn as an outline.
  const std::string replacing =
      UserArrow("arrow open", {{20, 0, 0}, {30, 0, 4}, {30, 0, -4}}, true);
  UserArrow("Open Filled", {{20, 0, 0}, {24, 0, 1}}, false);
  // The virtual path is turned into the real file on disk, since the broken file below is written
  // with a plain stream into the same folder.
  const std::optional<std::filesystem::path> written = detail::ExistingDataFile(replacing);
  ASSERT_TRUE(written);
  const std::filesystem::path native = written->parent_path();
  std::ofstream(native / "Broken.shp") << "not an outline";
  // The page templates read the library when the family was attached: read it again.
  ArrowShapes::Release();
  std::vector<std::string> log;
  // The sink is set after Release and before Get, so it is in place when the files are read again.
  // It is taken away before `log` goes out of scope.
  SetLogSink([&](LogLevel, std::string_view line) { log.emplace_back(line); });
  ArrowShapes& arrows = ArrowShapes::Get();
  const int count = arrows.Count();
  SetLogSink(nullptr);
  // One "no arrow" entry, five starters and one added head give seven; the replacement takes over
  // an existing entry.
  EXPECT_EQ(count, 7) << "five starters, one replaced, one added, the broken one left out";
  const ArrowShape* open = arrows.Entry(arrows.FindByName("ARROW OPEN"));
  ASSERT_NE(open, nullptr);
  // The starter "Arrow Open" is not closed, so a closed outline can only have come from the user's
  // file.
  EXPECT_TRUE(open->Closed) << "the user's head";
  const ArrowShape* openFilled = arrows.Entry(arrows.FindByName("Open Filled"));
  ASSERT_NE(openFilled, nullptr);
  EXPECT_FALSE(openFilled->Filled);
  bool reported = false;
  for (const std::string& line : log)
    reported |= line.find("Error loading arrow shape") != std::string::npos &&
                line.find("Broken.shp") != std::string::npos;
  EXPECT_TRUE(reported);
  // The user folder is removed so that later tests find the starter heads alone.
  std::filesystem::remove_all(native);
}

TEST_F(ArrowShapesTest, GeometryIsSharedByEqualPlacementsAndTheCacheKeepsAHundred) {
  ArrowShapes& arrows = ArrowShapes::Get();
  const int filled = arrows.FindByName("Arrow Filled");
  const int hollow = arrows.FindByName("Arrow Hollow");
  // Scaling comes before moving, so the offset is not scaled. The unit head becomes 24 long with
  // its tip at (10, 0, 5): the tip's x of 0 gives 0 * 24 + 10 = 10, as checked at the end.
  Matrix place;
  place.ScaleXYZ(24, 1, 24);
  place.TranslateXYZ(10, 0, 5);
  ArrowGeometry* first = arrows.GetGeometry(filled, place, 0.1f);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->FillGeom, nullptr);
  EXPECT_EQ(first->OutlineGeom, nullptr);
  EXPECT_EQ(arrows.GetGeometry(filled, place, 0.1f), first);
  // Two requests with the same head, matrix and last argument cost one build.
  EXPECT_EQ(arrows.geometryBuilds, 1u);
  ArrowGeometry* outline = arrows.GetGeometry(hollow, place, 0.1f);
  ASSERT_NE(outline, nullptr);
  EXPECT_NE(outline->OutlineGeom, nullptr);
  EXPECT_EQ(arrows.GetGeometry(0, place, 0.1f), nullptr) << "no arrow";
  EXPECT_EQ(arrows.GetGeometry(arrows.Count(), place, 0.1f), nullptr) << "past the end";
  // With the two placements above, this loop brings the number of different requests to 152, well
  // past the limit. Pointers from earlier requests are not used after it, since their entries may
  // have been dropped.
  for (int k = 0; k < 150; ++k) {
    Matrix m;
    m.TranslateXYZ(static_cast<float>(k), 0, 0);
    ASSERT_NE(arrows.GetGeometry(filled, m, 0.1f), nullptr);
  }
  EXPECT_EQ(arrows.CacheCount(), ArrowShapes::kCacheSize);
  // The placed outline follows the matrix.
  const std::vector<Point3> placed = arrows.TransformArrow(filled, place);
  ASSERT_FALSE(placed.empty());
  EXPECT_NEAR(placed[0].x, 10.0f, 1e-4f);
  EXPECT_TRUE(arrows.TransformArrow(0, place).empty());
}

// Without arrow files the library holds only "no arrow": a dimension asking for head 1 draws
// none and saves no name.
TEST_F(ArrowShapesTest, AnEmptyArrowFolderLeavesOnlyNoArrow) {
  TempDir empty;
  std::filesystem::create_directories(empty.path() / "data" / "ui" / "arrow");
  // The folder is switched before the release, so the next Get reads the empty one.
  platform::SetProgramFolder(empty.path());
  ArrowShapes::Release();
  ArrowShapes& arrows = ArrowShapes::Get();
  EXPECT_EQ(arrows.Count(), 1);
  EXPECT_EQ(arrows.ChoiceText(), "#GDIHANDLE#0#Žádné");
  EXPECT_EQ(arrows.FindByName("Arrow Filled"), 0);
  EXPECT_EQ(arrows.GetGeometry(1, Matrix::Identity, 1.0f), nullptr);
  CadDim dim{ObjectRef{}};
  // The dimension asks for head 1, but only entry 0 exists.
  dim.Setup({Point3{0, 0, 0}, {0, 0, 10}, {100, 0, 10}, {100, 0, 0}},
            {Prop(CadDim::kArrowStyleProp, "1", Prop::kListBox)});
  dim.Update();
  bool emptyName = false;
  // The whole line is compared, so a name after the equals sign would not match.
  for (const std::string& line : SavedLines(dim)) emptyName |= line == "ArrowName=";
  EXPECT_TRUE(emptyName);
  // The program folder is put back before `empty` is destroyed at the end of the scope.
  ArrowShapes::Release();
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
}

}  // namespace
}  // namespace caldrix::test
