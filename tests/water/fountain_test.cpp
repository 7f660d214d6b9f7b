/*
 * Checks a fountain's nozzle markers, its saved keys and the water that BuildFountainSpray makes
 * for a bell, ring or bubbler nozzle. ClassifyPart sorts marker parts into nozzles and sheet
 * corners. The spray tests skip the model and hand a nozzle box, a kind and a style straight to
 * the builder, together with a ray test that answers for the water below; the builder's columns
 * and splashHits are then read as the result.
 */
#include "water/fountain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "environment/effectlib.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "models/modelpart.h"
#include "water/fountainspray.h"
#include "water/watertest.h"
#include "watersurfaces/water.h"

namespace caldrix::test {
namespace {

// A level plane at `height`: water of `object`, or dry ground.
WaterRayTest FountainPlane(float height, Object* object, bool water) {
  return [=](PickRecord& pick) {
    const float above = pick.start.y - height;
    const float below = pick.end.y - height;
    // The pick has to start on or above the plane and end on or below it. Past those two tests the
    // distances are equal only when both are 0, a pick lying in the plane, which would divide by
    // zero below.
    if (above < 0.0f || below > 0.0f || above == below) return;
    // From 20 above to 20 below, t = 20 / 40 = 0.5, halfway along the pick.
    const float t = above / (above - below);
    pick.AddHit(object, pick.start + (pick.end - pick.start) * t, {0, 1, 0}, t * pick.length, -1,
                water ? kWaterHitValue : 0);
  };
}

Box3 Cube(float size) {
  Box3 box;
  box.AddPoint({-size / 2, 0, -size / 2});
  box.AddPoint({size / 2, size, size / 2});
  return box;
}

class FountainTest : public WaterTest {
 protected:
  Fountain* NewFountain() {
    auto* made = dynamic_cast<Fountain*>(table.CreateObject(Fountain::TypeId));
    EXPECT_NE(made, nullptr);
    if (made) made->Setup(Fountain::kModelPath, {0, 0, 0}, 0.0f);
    return made;
  }
  // Hands each marker `name` (without "fx_") to the fountain with a part of its own.
  void Classify(Fountain& f, const std::vector<std::string>& names) {
    // Emptied by hand so that results of an earlier call do not mix in, and before parts.clear()
    // destroys the parts handed over then.
    f.nozzles.clear();
    f.sheets.clear();
    f.sheetSlots.clear();
    f.hasWaterParts = false;
    parts.clear();
    for (const std::string& name : names) {
      parts.push_back(std::make_unique<ModelPart>("fx_" + name, nullptr));
      parts.back()->SetVisible(true);
      EffectSetEntry entry;
      entry.name = name;
      entry.part = parts.back().get();
      f.ClassifyPart(entry);
    }
  }
  std::vector<std::unique_ptr<ModelPart>> parts;
};

TEST(SprayLayoutTest, TheNozzlesSizeSetsSpacingAndColumns) {
  // Radius 5 makes a ring about 31.4 round, which takes 32 columns at a spacing of 1. Radius 100
  // at a spacing of 3 would take about 209 and gets 64, and the smallest ring gets 16.
  const SprayLayout small = ComputeSprayLayout(Cube(10));
  EXPECT_FLOAT_EQ(small.radius, 5.0f);
  EXPECT_FLOAT_EQ(small.spacing, 1.0f);
  EXPECT_EQ(small.columns, 32);
  const SprayLayout large = ComputeSprayLayout(Cube(200));
  EXPECT_FLOAT_EQ(large.spacing, 3.0f);
  EXPECT_EQ(large.columns, 64);
  // A point-sized nozzle still sprays a ring of one unit.
  EXPECT_FLOAT_EQ(ComputeSprayLayout(Cube(0)).radius, 1.0f);
  EXPECT_EQ(ComputeSprayLayout(Cube(0)).columns, 16);
}

TEST(SprayLayoutTest, TrumpetsRiseAndBellsFallFromTheNozzle) {
  const float r = 8.0f;
  const Point3 top{0, 40, 0};
  const float bottom = top.y - 1.5f * r;
  const std::vector<Point3> trumpet = BellControlPoints(top, {r, 40, 0}, bottom, kNozzleTrumpet);
  const std::vector<Point3> bell = BellControlPoints(top, {r, 40, 0}, bottom, kNozzleBell);
  ASSERT_EQ(trumpet.size(), 5u);
  // With r = 8 and the nozzle at 40, the middle point of the trumpet is at 44.5 and that of the
  // bell at 38.5; the bell ends at 40 - 12 = 28.
  EXPECT_FLOAT_EQ(trumpet[2].y, top.y + 0.5625f * r);
  EXPECT_FLOAT_EQ(bell[2].y, top.y - 0.1875f * r);
  EXPECT_FLOAT_EQ(bell[2].x, 0.625f * r);
  EXPECT_FLOAT_EQ(bell[4].y, bottom);
}

TEST_F(FountainTest, NozzleMarkersAreFoundAndHidden) {
  Fountain* f = NewFountain();
  ASSERT_NE(f, nullptr);
  Classify(*f, {"bell1", "trump1", "wf_ring", "wf2_1", "gusher"});
  // Five markers give four nozzles: wf2_1 adds none and goes to slot 2, corner 1, which is why
  // three slots are expected below.
  ASSERT_EQ(f->nozzles.size(), 4u);
  EXPECT_EQ(f->nozzles[0].kind, kNozzleBell);
  EXPECT_EQ(f->nozzles[1].kind, kNozzleTrumpet);
  EXPECT_EQ(f->nozzles[2].kind, kNozzleRing);
  EXPECT_EQ(f->nozzles[3].kind, kNozzleBubbler);
  EXPECT_FALSE(parts[0]->IsVisible());
  EXPECT_FALSE(parts[1]->IsVisible());
  // A ring marker is not hidden, and a numbered one is still a sheet corner.
  EXPECT_TRUE(parts[2]->IsVisible());
  ASSERT_EQ(f->sheetSlots.size(), 3u);
  EXPECT_NE(f->sheetSlots[2].corners[1].x, SheetCorners::kUnset);
  EXPECT_TRUE(f->hasWaterParts);
  // Without flowing water: no nozzles and the parts keep their visibility, but the page still
  // offers the box.
  f->addFlowingWater = false;
  Classify(*f, {"bell1", "gusher"});
  EXPECT_TRUE(f->nozzles.empty());
  EXPECT_TRUE(parts[0]->IsVisible());
  // Classify sets this to false beforehand, so ClassifyPart must raise it even with flowing water
  // switched off.
  EXPECT_TRUE(f->hasWaterParts);
}

TEST_F(FountainTest, KeysSaveLoadAndSaveAgainWithTheFountainsVersion) {
  Fountain* f = NewFountain();
  ASSERT_NE(f, nullptr);
  f->SetProp(Waterfall::kColorRow, "255", nullptr);
  f->SetProp(Waterfall::kOnTimeRow, "1", nullptr);
  const std::string saved = SavedKeys(*f);
  const std::vector<std::string> lines = KeyLines(saved);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Version=101");
  auto* again = dynamic_cast<Fountain*>(table.CreateObject(Fountain::TypeId));
  ASSERT_NE(again, nullptr);
  LoadKeys(*again, saved);
  EXPECT_EQ(again->color, 0xFFu);
  EXPECT_EQ(again->onTime, 1);
  EXPECT_EQ(SavedKeys(*again), saved);
  std::vector<Prop> props;
  again->GetProps(props);
  EXPECT_EQ(GetPropValueText(GetPropTemplate(Fountain::TypeId), Accessory::kModelPropId),
            Fountain::kModelPath);
  EXPECT_GE(FindPropIndex(GetPropTemplate(Fountain::TypeId), Waterfall::kEffectOffsetRow), 0);
}

TEST_F(FountainTest, ABubblerSplashesOnTheWaterBelowAndMakesNoSheet) {
  Object* pond = dynamic_cast<Object*>(table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(pond, nullptr);
  FountainSprayBuilder wet(FountainPlane(0.0f, pond, true));
  WaterSplashList splashes;
  EXPECT_EQ(BuildFountainSpray(wet, splashes, nullptr, {0, 20, 0}, Cube(10), kNozzleBubbler, 3),
            nullptr);
  EXPECT_EQ(wet.splashHits.size(), 1u);
  FountainSprayBuilder dry(WaterRayTest{});
  EXPECT_EQ(BuildFountainSpray(dry, splashes, nullptr, {0, 20, 0}, Cube(10), kNozzleBubbler, 3),
            nullptr);
  EXPECT_TRUE(dry.splashHits.empty());
}

TEST_F(FountainTest, ABellStoppedByTheWaterKeepsItsRowsAndTurnsClear) {
  Object* pond = dynamic_cast<Object*>(table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(pond, nullptr);
  // The bell drops 1.5 r = 7.5 below the nozzle at 5: the water at 0 stops it on the way.
  FountainSprayBuilder builder(FountainPlane(0.0f, pond, true));
  WaterSplashList splashes;
  // Seeds the shared random state so that the spray comes out the same on each run.
  RandomState = 3;
  std::unique_ptr<WaterSheet> sheet =
      BuildFountainSpray(builder, splashes, nullptr, {0, 5, 0}, Cube(10), kNozzleBell, 2);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(builder.columns.size(), 32u);
  const WaterColumn& column = builder.columns.front();
  // Stopping at the water does not shorten a column: the sheet is a grid of rowCount by
  // columnCount vertices, so the rows past the water are kept but clear, with 0 in byte 3 of their
  // attributes.
  ASSERT_EQ(static_cast<int32_t>(column.size()), builder.rowCount);
  EXPECT_EQ(ColumnByte(column.back().attributes, 3), 0u);
  size_t clear = 0;
  for (const ColumnPoint& p : column)
    if (ColumnByte(p.attributes, 3) == 0) ++clear;
  // The bell would end at 5 - 7.5 = -2.5, so a third of its drop lies under the water; asking for
  // a quarter leaves room for uneven rows.
  EXPECT_GT(clear, column.size() / 4);
  EXPECT_EQ(sheet->vertexCount(), builder.rowCount * builder.columnCount);
}

TEST_F(FountainTest, RingWaterRunsOutAndFallsWithStyleOneFadingIn) {
  FountainSprayBuilder builder(WaterRayTest{});
  WaterSplashList splashes;
  std::unique_ptr<WaterSheet> sheet =
      BuildFountainSpray(builder, splashes, nullptr, {0, 30, 0}, Cube(10), kNozzleRing, 1);
  ASSERT_NE(sheet, nullptr);
  for (const WaterColumn& column : builder.columns) {
    // Three points at least, so that the second and the last, both clear here, are not the same
    // point.
    ASSERT_GE(column.size(), 3u);
    EXPECT_EQ(ColumnByte(column[1].attributes, 3), 0u);
    EXPECT_EQ(ColumnByte(column.back().attributes, 3), 0u);
    EXPECT_LT(column.back().position.y, column.front().position.y);
  }
}

}  // namespace
}  // namespace caldrix::test
