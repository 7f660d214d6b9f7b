/*
 * Checks how slopes raise the ground, from the two points that make one to the heights read back
 * from the terrain grid. Several cases make a slope with Setup, list it after the terrain in a
 * shared update order, run UpdateGround and sample heights at world positions. Others look at the
 * property texts, the refusal of close clicks and a save and load round trip. A changed slope
 * shows in the heights after the next UpdateGround, so the tests call it again before sampling.
 */
#include "terrain/slope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "objects/objectsfixture.h"
#include "persist/settings.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

class SlopeTest : public test::ObjectsTest {
 protected:
  // The terrain kinds are registered before the table is asked for one, and the terrain goes into
  // the order ahead of the slopes that grade it. Resolution index 0 gives gradable ground; index 1
  // would be flat ground, which leaves modifiers out.
  void SetUp() override {
    ObjectsTest::SetUp();
    RegisterTerrain(registry);
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    ASSERT_NE(terrain, nullptr);
    settings.DrawingSize = {600, 600};
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    settings.TerrainResIndex = 0;
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    order.push_back(terrain);
  }
  // The order holds bare pointers, so it is emptied before the base fixture takes its own state
  // down.
  void TearDown() override {
    order.clear();
    ObjectsTest::TearDown();
  }

  // EXPECT is used because a gtest ASSERT cannot leave a function that returns a value. Slopes
  // reach the terrain in the order they were made here.
  Slope* MakeSlope(const Point3& first, const Point3& second) {
    auto* slope = dynamic_cast<Slope*>(table.CreateObject(kSlopeTypeId));
    EXPECT_NE(slope, nullptr);
    EXPECT_TRUE(slope->Setup(first, second));
    order.push_back(slope);
    return slope;
  }

  // Rebuild leaves the terrain dirty, which makes the update cover the whole lot although the
  // rectangle passed in is empty.
  void UpdateGround() {
    ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
    Box2 rect;
    terrain->UpdateRegion(order, rect);
  }

  float HeightAt(float x, float z) const { return terrain->Grid().GetHeightAt(x, z); }

  // The marker text tells an absent row from a blank one: a slope without an angle is expected to
  // list the row with an empty value.
  static std::string PropValue(Object& object, int32_t id) {
    std::vector<Prop> props;
    object.GetProps(props);
    for (const Prop& prop : props)
      if (prop.id == id) return prop.value;
    return "(missing)";
  }

  static std::vector<std::string> Saved(Slope& slope) {
    auto out = std::make_unique<DynMemStream>();
    PersistStream stream(out.get(), PersistStream::kWrite);
    slope.Save(stream);
    return LinesOf(*out);
  }

  Settings settings;
  Terrain* terrain = nullptr;
  std::vector<Object*> order;
};

// The angle is the arc tangent of rise over run in whole degrees and the grade is the same ratio
// in percent: 60 over 240 is 0.25, so 25% and 14.04 degrees, shown as 14.
TEST(SlopeTexts, AngleAndGradeOfARiseOverARun) {
  struct Case {
    float rise, run;
    const char* angle;
    const char* grade;
  };
  const Case cases[] = {
      {120, 120, "45\xC2\xB0", "100%"},
      {60, 240, "14\xC2\xB0", "25%"},
      {0, 120, "0\xC2\xB0", "0%"},
      {120, 9999999.0f, "", ""},   // the points' runs differ
      {-9999999.0f, 120, "", ""},  // no points
      {120, 0, "", ""},            // no run: no angle rather than a division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rise) + " over " + std::to_string(c.run));
    const auto [angle, grade] = Slope::SlopeTexts(c.rise, c.run);
    EXPECT_EQ(angle, c.angle);
    EXPECT_EQ(grade, c.grade);
  }
}

// The foot passes through the first click at right angles to the direction of the second. The
// clicks here differ by 120 in z, so the foot lies along x at z 200 and its points carry a run of
// 120.
TEST_F(SlopeTest, TwoClicksGiveAFootAcrossTheLotAndThePageShowsItsSlope) {
  Slope* slope = MakeSlope({300, 0, 200}, {300, 0, 320});
  ASSERT_EQ(slope->line.curves.size(), 1u);
  const CurvePointList& points = slope->line.curves[0]->points;
  ASSERT_EQ(points.size(), 3u);
  for (const CurvePoint& p : points) {
    EXPECT_FLOAT_EQ(p.data[Slope::kRiseSlot], 120.0f);
    EXPECT_FLOAT_EQ(p.data[Slope::kRunSlot], 120.0f);
    EXPECT_FLOAT_EQ(p.position.z, 200.0f);
  }
  // Clipped to the lot grown by a cell and an inch on each side.
  EXPECT_LT(std::fabs(points[0].position.x - points[2].position.x), 620.0f);
  EXPECT_GT(std::fabs(points[0].position.x - points[2].position.x), 600.0f);
  EXPECT_EQ(PropValue(*slope, Slope::kAngleRow), "45\xC2\xB0");
  EXPECT_EQ(PropValue(*slope, Slope::kGradeRow), "100%");

  // A first click off the lot gives a short line centred on it.
  Slope* off = MakeSlope({-500, 0, 300}, {-500, 0, 100});
  const CurvePointList& offPoints = off->line.curves[0]->points;
  ASSERT_EQ(offPoints.size(), 3u);
  EXPECT_NEAR(std::fabs(offPoints[0].position.x - offPoints[2].position.x), 240.0f, 1e-3f);
  EXPECT_FLOAT_EQ(offPoints[1].position.x, -500.0f);
}

TEST_F(SlopeTest, ClicksCloserThanTheShortestRunAreRefused) {
  auto* slope = dynamic_cast<Slope*>(table.CreateObject(kSlopeTypeId));
  ASSERT_NE(slope, nullptr);
  // Distance counts in plan, and 12 is long enough. The second point is about 9.4 away; the third
  // is 11.9 away in plan and refused, although its height of 50 puts it much farther off in space.
  for (const Point3& second : {Point3{100, 0, 100}, Point3{105, 0, 108}, Point3{100, 50, 111.9f}}) {
    EXPECT_FALSE(Slope::IsLongEnough({100, 0, 100}, second));
    EXPECT_FALSE(slope->Setup({100, 0, 100}, second));
  }
  EXPECT_TRUE(slope->line.curves.empty());
  EXPECT_TRUE(Slope::IsLongEnough({100, 0, 100}, {100, 0, 112}));
}

TEST_F(SlopeTest, GroundRisesTowardsTheSecondClickAndSlopesAddUp) {
  MakeSlope({300, 0, 200}, {300, 0, 320});
  UpdateGround();
  // The rise of 120 is spread over z 200 to 320, so z 260 gets half of it. On the incline the
  // height changes an inch per inch, so a small offset shows in full there.
  EXPECT_NEAR(HeightAt(300, 100), 0.0f, 1.0f);    // below the foot
  EXPECT_NEAR(HeightAt(300, 260), 60.0f, 6.0f);   // half way up the run
  EXPECT_NEAR(HeightAt(300, 450), 120.0f, 1.0f);  // beyond the run
  EXPECT_NEAR(HeightAt(100, 450), 120.0f, 1.0f);  // the whole width of the lot

  // A second slope over the same ground adds its rise.
  MakeSlope({300, 0, 380}, {300, 0, 500});
  UpdateGround();
  EXPECT_NEAR(HeightAt(300, 100), 0.0f, 1.0f);
  // z 590 lies beyond both runs, which end at 320 and 500, so it gets 120 from each slope.
  EXPECT_NEAR(HeightAt(300, 590), 240.0f, 2.0f);
}

TEST_F(SlopeTest, OnlyAMirrorTurnsTheRaisedSideOver) {
  Slope* slope = MakeSlope({300, 0, 200}, {300, 0, 320});
  Matrix move = Matrix::Identity;
  move.TranslateXYZ(0, 0, 50);
  // The foot moves to z 250 and the end of the run to 370, still rising towards +z.
  slope->TransformShape(move);
  UpdateGround();
  EXPECT_NEAR(HeightAt(300, 150), 0.0f, 1.0f);
  EXPECT_NEAR(HeightAt(300, 500), 120.0f, 1.0f);

  // Mirrored across z = 300: the foot moves to z 350 and the ground now rises towards -z.
  Matrix mirror = Matrix::Identity;
  // The steps act in the order they are multiplied: z becomes z - 300, then 300 - z, then 600 - z.
  // The foot goes from 250 to 350 and the end of the run from 370 to 230.
  mirror.TranslateXYZ(0, 0, -300);
  Matrix flip = Matrix::Identity;
  flip.ScaleXYZ(1, 1, -1);
  mirror.Multiply(flip);
  Matrix back = Matrix::Identity;
  back.TranslateXYZ(0, 0, 300);
  mirror.Multiply(back);
  slope->TransformShape(mirror);
  UpdateGround();
  EXPECT_NEAR(HeightAt(300, 450), 0.0f, 1.0f);
  EXPECT_NEAR(HeightAt(300, 100), 120.0f, 1.0f);
}

TEST_F(SlopeTest, ZeroRunsAndCollapsedLinesFromAFileKeepTheGroundFinite) {
  Slope* zeroRun = MakeSlope({300, 0, 200}, {300, 0, 320});
  // Setup refuses so short a run, so the zero is put into the line afterwards.
  ASSERT_TRUE(zeroRun->line.SetPointData(Slope::kRunSlot, 0.0f, true));
  Slope* collapsed = MakeSlope({100, 0, 100}, {100, 0, 220});
  for (CurvePoint& p : collapsed->line.curves[0]->points) p.position = {100, 0, 100};
  // The positions were written straight into the points, so the slope is marked as changed by
  // hand.
  collapsed->MarkDirty(Object::kDirtyFull);
  UpdateGround();
  EXPECT_EQ(PropValue(*zeroRun, Slope::kAngleRow), "");
  const TerrainGrid& grid = terrain->Grid();
  for (int32_t i = 0; i < grid.VertexCount(); ++i) ASSERT_TRUE(std::isfinite(grid.Heights()[i]));
  // With no run the ground steps up at the foot.
  EXPECT_NEAR(HeightAt(300, 100), 0.0f, 1.0f);
  EXPECT_NEAR(HeightAt(300, 400), 120.0f, 1.0f);
}

TEST_F(SlopeTest, SavedSlopeReadsBackAndSavesTheSame) {
  Slope* slope = MakeSlope({300, 0, 200}, {300, 0, 320});
  // 48 differs from the 120 that Setup gives, so a load that kept the default would be noticed.
  ASSERT_TRUE(slope->line.SetPointData(Slope::kRiseSlot, 48.0f, true));
  const std::vector<std::string> lines = Saved(*slope);
  ASSERT_FALSE(lines.empty());

  // The second pass drops the version line, which sends the same data through the conversion for
  // old files. Its result is compared by value and not by saved text.
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "without a version" : "as saved");
    std::vector<std::string> edited;
    for (const std::string& line : lines)
      if (!legacy || line.rfind("Version=", 0) != 0) edited.push_back(line);
    auto in = StreamOf(edited);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* loaded = dynamic_cast<Slope*>(table.CreateObject(kSlopeTypeId));
    ASSERT_NE(loaded, nullptr);
    loaded->Load(reader);
    EXPECT_EQ(loaded->line.GetCommonPointData(Slope::kRiseSlot), 48.0f);
    // A straight foot keeps its runs through the old files' conversion.
    EXPECT_NEAR(loaded->line.GetCommonPointData(Slope::kRunSlot), 120.0f, 1e-3f);
    if (!legacy) {
      EXPECT_EQ(Saved(*loaded), lines);
    }
    table.QueueDelete(loaded);
  }
}

// Told that the grid was rebuilt at a new resolution, the slope rises in the new cells (the
// offsets it kept were in the old ones, twice as fine).
TEST_F(SlopeTest, ANewResolutionRisesInItsOwnCells) {
  MakeSlope({300, 0, 200}, {300, 0, 320});
  UpdateGround();
  // As after the scene's update pass: the objects are current.
  for (Object* object : order) object->ClearDirtyBits(~0u);
  // Index 2 still gives gradable ground, unlike index 1. An offset of n old cells read as n new
  // ones would span twice the distance, which heights at fixed world positions reveal.
  settings.TerrainResIndex = 2;
  ASSERT_TRUE(terrain->Rebuild(600, 600, settings));
  for (Object* object : order) object->OnNotify(Terrain::kNotifyLotChanged);
  UpdateGround();
  EXPECT_NEAR(HeightAt(300, 100), 0.0f, 1.0f);
  EXPECT_NEAR(HeightAt(300, 260), 60.0f, 6.0f);
  EXPECT_NEAR(HeightAt(300, 450), 120.0f, 1.0f);
  EXPECT_NEAR(HeightAt(100, 590), 120.0f, 1.0f);
}

}  // namespace
}  // namespace caldrix
