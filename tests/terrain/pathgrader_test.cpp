/*
 * Checks how a path grader shapes the terrain under it, how it keeps or drops its cached grids,
 * and how it is saved and loaded. The fixture makes a flat 600 by 600 terrain and puts it first in
 * a shared object list. Tests append graders to that list, and UpdateGround runs the terrain over
 * it before heights are read back at world positions. The target and weight grids a grader holds
 * after an update show which path the grading took.
 */
#include "terrain/pathgrader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/polylines/wideoutline.h"
#include "objects/objectsfixture.h"
#include "objects/proptemplates.h"
#include "persist/settings.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

class PathGraderTest : public test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RegisterTerrain(registry);
    // MakeGrader later hands GetPropTemplate(kPathGraderTypeId) to Setup, so the template is built
    // before a test creates a grader.
    GetCreatorPathGrader().BuildPropTemplate();
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    ASSERT_NE(terrain, nullptr);
    settings.DrawingSize = {600, 600};
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    settings.TerrainResIndex = 0;
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    // The terrain stays at index 0: a test that shrinks the list to one element drops the graders
    // and keeps the ground.
    order.push_back(terrain);
  }
  // The list holds plain pointers to objects the table created, so it is emptied before the base
  // fixture is torn down.
  void TearDown() override {
    order.clear();
    ObjectsTest::TearDown();
  }

  // A grader 60 wide along `centre`, its height points at `heights`.
  PathGrader* MakeGrader(const std::vector<Point3>& centre, const std::vector<float>& heights,
                         float taper) {
    auto* grader = dynamic_cast<PathGrader*>(table.CreateObject(kPathGraderTypeId));
    EXPECT_NE(grader, nullptr);
    const std::vector<int32_t> types(centre.size(), 0);
    std::vector<Point3> outline;
    std::vector<int32_t> outlineTypes;
    BuildEdgesFromCenterline(centre, types, outline, outlineTypes,
                             std::vector<float>(centre.size(), 60.0f));
    grader->Setup(outline, outlineTypes, centre, types, GetPropTemplate(kPathGraderTypeId),
                  nullptr);
    // One height per centre point: the values go into a data slot of the height line's curve, so
    // both vectors must have the same length.
    grader->heightLine.SetFirstCurveDataSlot(PathGrader::kHeightSlot, heights);
    // Set after Setup, so the test's taper is the one in force whatever Setup stored.
    grader->taper = taper;
    order.push_back(grader);
    return grader;
  }

  // Rebuilding first gives every call a fresh grid, so the heights read afterwards come from the
  // objects now in the list and do not build on an earlier grading.
  void UpdateGround() {
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    Box2 rect;
    terrain->UpdateRegion(order, rect);
  }

  float HeightAt(float x, float z) const { return terrain->Grid().GetHeightAt(x, z); }

  // Returns the grader's saved form as text lines, so a test can edit single entries and compare
  // two saves. The buffer is declared before the stream that writes to it and therefore outlives
  // it.
  static std::vector<std::string> Saved(PathGrader& grader) {
    auto out = std::make_unique<DynMemStream>();
    PersistStream stream(out.get(), PersistStream::kWrite);
    grader.Save(stream);
    return LinesOf(*out);
  }

  Settings settings;
  Terrain* terrain = nullptr;
  std::vector<Object*> order;
};

TEST(PathGraderTaper, SmoothingPassesOfTheWeights) {
  // Tapers outside 0 to 100 give the count of the nearer end: 150 gives 4 like 100, and -20 gives
  // 32 like 0.
  const std::pair<float, int32_t> cases[] = {{99, 4},  {80, 10}, {0, 32},
                                             {100, 4}, {150, 4}, {-20, 32}};
  for (const auto& [taper, passes] : cases) EXPECT_EQ(PathGrader::TaperPasses(taper), passes);
}

TEST_F(PathGraderTest, HardEdgeFollowsTheHeightLineAlongAndIsLevelAcross) {
  PathGrader* grader = MakeGrader({{100, 0, 300}, {500, 0, 300}}, {0, 48}, 100);
  UpdateGround();
  EXPECT_FALSE(grader->TargetGrid().empty());
  // A hard edge needs no weights, so this grid stays empty; the soft-edge test expects it filled.
  EXPECT_TRUE(grader->WeightGrid().empty());
  for (const float z : {290.0f, 300.0f, 310.0f}) {
    SCOPED_TRACE(z);
    // The line climbs 48 over 400 units, 0.12 per unit, so x = 200 lies 100 along it at 12. The z
    // samples stay within the half width of 30, where the height must not vary across the path.
    EXPECT_NEAR(HeightAt(200, z), 12.0f, 1.0f);
    EXPECT_NEAR(HeightAt(300, z), 24.0f, 1.0f);
    EXPECT_NEAR(HeightAt(400, z), 36.0f, 1.0f);
  }
  // Outside the outline the ground stays.
  EXPECT_FLOAT_EQ(HeightAt(300, 400), 0.0f);
  EXPECT_FLOAT_EQ(HeightAt(300, 200), 0.0f);

  // Taper 99.99999 counts as a hard edge.
  grader->taper = 99.999999f;
  EXPECT_TRUE(grader->IsHardEdge());
}

TEST_F(PathGraderTest, SoftEdgeFadesOutsideTheOutline) {
  PathGrader* grader = MakeGrader({{100, 0, 300}, {500, 0, 300}}, {40, 40}, 0);
  UpdateGround();
  ASSERT_FALSE(grader->WeightGrid().empty());
  const float centre = HeightAt(300, 300);
  // The outline ends at z = 330, so this point lies 15 outside it, where the ground must still be
  // raised but less than at the centre.
  const float edge = HeightAt(300, 345);
  EXPECT_GT(centre, 20.0f);
  EXPECT_LE(centre, 40.0f + 1e-3f);
  EXPECT_GT(edge, 0.0f);
  EXPECT_LT(edge, centre);
  EXPECT_FLOAT_EQ(HeightAt(300, 560), 0.0f);
}

TEST_F(PathGraderTest, OutlinesAndLinesThatCannotGradeLeaveTheGround) {
  struct Case {
    const char* name;
    std::vector<Point3> outline;
    std::vector<Point3> line;
  };
  const Case cases[] = {
      {"self-crossing outline",
       {{200, 0, 200}, {400, 0, 400}, {400, 0, 200}, {200, 0, 400}},
       {{200, 0, 300}, {400, 0, 300}}},
      {"height line of one point",
       {{200, 0, 200}, {400, 0, 200}, {400, 0, 400}, {200, 0, 400}},
       {{300, 0, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's grader, which would otherwise take part in this update too.
    order.resize(1);
    auto* grader = dynamic_cast<PathGrader*>(table.CreateObject(kPathGraderTypeId));
    ASSERT_NE(grader, nullptr);
    // Setup is called directly because MakeGrader derives its outline from a centreline and could
    // not produce these shapes.
    grader->Setup(c.outline, std::vector<int32_t>(c.outline.size(), 0), c.line,
                  std::vector<int32_t>(c.line.size(), 0), GetPropTemplate(kPathGraderTypeId),
                  nullptr);
    grader->heightLine.SetFirstCurveDataSlot(PathGrader::kHeightSlot,
                                             std::vector<float>(c.line.size(), 50.0f));
    grader->taper = 100;
    order.push_back(grader);
    UpdateGround();
    EXPECT_TRUE(grader->TargetGrid().empty());
    // Both cases would show a lift here: the first outline crosses itself at (300, 300), and the
    // second has its single height point there, with 50 stored.
    EXPECT_FLOAT_EQ(HeightAt(300, 300), 0.0f);
  }
}

TEST_F(PathGraderTest, LineStyleAloneKeepsTheGrids) {
  PathGrader* grader = MakeGrader({{100, 0, 300}, {500, 0, 300}}, {0, 48}, 100);
  UpdateGround();
  // The buffer's address serves as identity: the same pointer after a change means the grid was
  // not computed again.
  const float* before = grader->TargetGrid().data();
  ASSERT_NE(before, nullptr);
  grader->SetProp(PathGrader::kLineStyleRow, "1,4.0000,1,C4281479780,0", nullptr);
  grader->ComputeCellRect();
  EXPECT_EQ(grader->TargetGrid().data(), before);
  grader->SetProp(PathGrader::kTaperRow, "50", nullptr);
  grader->ComputeCellRect();
  // The taper does affect the grading, so the old grid is gone by now and stays empty until the
  // next ground update.
  EXPECT_TRUE(grader->TargetGrid().empty());
}

// The panel reads the taper as a fixed six-decimal text, whatever the value.
TEST_F(PathGraderTest, TaperReadsAsSixDecimals) {
  PathGrader* grader = MakeGrader({{100, 0, 300}, {500, 0, 300}}, {0, 48}, 80);
  std::string text;
  grader->GetProp(PathGrader::kTaperRow, text, nullptr);
  EXPECT_EQ(text, "80.000000");
  grader->SetProp(PathGrader::kTaperRow, "12.5", nullptr);
  grader->GetProp(PathGrader::kTaperRow, text, nullptr);
  EXPECT_EQ(text, "12.500000");
}

TEST_F(PathGraderTest, SavedGraderReadsBackWithItsPriorityClass) {
  PathGrader* grader = MakeGrader({{100, 0, 300}, {300, 0, 350}, {500, 0, 300}}, {0, 10, 48}, 35);
  // The top byte, 0x04, is the priority class and the low 24 bits are the rest of the value. In
  // the foreign round the file says 0x07000123; loading must restore class 0x04 and keep 0x000123.
  grader->updatePriority = 0x04000123u;
  const std::vector<std::string> lines = Saved(*grader);
  for (const bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "priority of another class" : "as saved");
    std::vector<std::string> edited;
    for (const std::string& line : lines)
      edited.push_back(foreign && line.rfind("UpdatePriority=", 0) == 0
                           ? "UpdatePriority=" + std::to_string(0x07000123u)
                           : line);
    auto in = StreamOf(edited);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* loaded = dynamic_cast<PathGrader*>(table.CreateObject(kPathGraderTypeId));
    ASSERT_NE(loaded, nullptr);
    loaded->Load(reader);
    EXPECT_EQ(loaded->updatePriority, 0x04000123u);
    EXPECT_FLOAT_EQ(loaded->taper, 35.0f);
    ASSERT_EQ(loaded->heightLine.curves.size(), 1u);
    EXPECT_EQ(loaded->heightLine.curves[0]->points.size(), 3u);
    // Holds in the foreign round too: the class is put right on loading, so saving again gives the
    // original lines.
    EXPECT_EQ(Saved(*loaded), lines);
    table.QueueDelete(loaded);
  }
}

// Told that the grid was rebuilt at a new resolution, the grader grades it in the new cells
// (the grids it kept were in the old ones, twice as fine).
TEST_F(PathGraderTest, ANewResolutionIsGradedInItsOwnCells) {
  MakeGrader({{100, 0, 300}, {500, 0, 300}}, {0, 48}, 100);
  UpdateGround();
  // As after the scene's update pass: the objects are current.
  for (Object* object : order) object->ClearDirtyBits(~0u);
  settings.TerrainResIndex = 2;
  ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
  // The dirty bits were cleared above, so this notification is what tells the grader that its
  // grids no longer fit the cells.
  for (Object* object : order) object->OnNotify(Terrain::kNotifyLotChanged);
  UpdateGround();
  EXPECT_NEAR(HeightAt(200, 300), 12.0f, 1.0f);
  EXPECT_NEAR(HeightAt(400, 300), 36.0f, 1.0f);
  EXPECT_FLOAT_EQ(HeightAt(300, 400), 0.0f);
  // Old grid indices read in cells twice as large would double the coordinates, so a graded point
  // such as (275, 275) would land near here.
  EXPECT_FLOAT_EQ(HeightAt(550, 550), 0.0f);
}

}  // namespace
}  // namespace caldrix
