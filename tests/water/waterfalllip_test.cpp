/*
 * Pours sheets of water over a lip and checks their shape and where they land. ComputeLipLayout
 * turns the four corners into columns, gravity and reach; BuildWaterfallLip lets the columns fall
 * against the builder's ray test, keeps them and the merged landings in the builder, adds splashes
 * to the list and returns the sheet. The ray tests here are plain level planes, so a landing
 * height is known exactly. The free builder draws on the global RandomState, while
 * Waterfall::BuildWater leaves that state as it found it.
 */
#include "water/waterfalllip.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "water/waterfall.h"
#include "water/watertest.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterpool.h"

namespace caldrix::test {
namespace {

// A level plane at `height` that `object` owns, water or dry ground.
WaterRayTest LevelPlane(float height, Object* object, bool water) {
  // Only a ray that starts on or above the plane and ends on or below it hits. A ray lying in the
  // plane is left out, as it would divide by zero. From 6 above to 2 below, t is 6 / 8, so the hit
  // lies at three quarters of the ray.
  return [=](PickRecord& pick) {
    const float above = pick.start.y - height;
    const float below = pick.end.y - height;
    if (above < 0.0f || below > 0.0f || above == below) return;
    const float t = above / (above - below);
    const Point3 point = pick.start + (pick.end - pick.start) * t;
    pick.AddHit(object, point, {0, 1, 0}, t * pick.length, -1, water ? kWaterHitValue : 0);
  };
}

// A square of still water 200 wide about the origin at `height`.
std::unique_ptr<WaterPool> LipPond(float height) {
  const std::vector<WaterPoolVertex> vertices = {{-100, height, -100, 0, 0},
                                                 {100, height, -100, 1, 0},
                                                 {100, height, 100, 1, 1},
                                                 {-100, height, 100, 0, 1}};
  // Two triangles share the diagonal from corner 1 to corner 3, both wound the same way round.
  const std::vector<uint32_t> indices = {0, 3, 1, 1, 3, 2};
  Box3 box;
  for (const WaterPoolVertex& v : vertices) box.AddPoint({v.x, v.y, v.z});
  return std::make_unique<WaterPool>(vertices.data(), 4, indices.data(), 6, box, 2, 0xFFFFFFFFu,
                                     false);
}

// The water of `surface`, owned by `object`, at `height`.
WaterRayTest PondPlane(float height, Object* object, Water* surface) {
  const WaterRayTest plane = LevelPlane(height, object, true);
  // The surface is added only after the plane reports a hit. LevelPlane alone marks a hit as water
  // but names no surface, and a splash needs one. `surface` is a plain pointer, so the pond must
  // outlive the ray test.
  return [=](PickRecord& pick) {
    plane(pick);
    if (pick.hit) pick.hitExtra = surface;
  };
}

class WaterfallLipTest : public WaterTest {};

TEST(LipLayoutTest, ColumnsAndGravityFollowTheCorners) {
  struct Case {
    Point3 b, c, d;
    float ratio;
    int32_t columns;
    float gravity;
    bool vertical;
  };
  // With the first corner at the origin, `b` ends the lip and `c` and `d` are the lower corners.
  // Gravity is -0.5 on a slope and -2 on a steep side, divided by the ratio: 10 gives -0.05 and
  // 0.01 gives -50. A ratio of 0 counts as 0.01 and one of 1e6 as 10.
  const Case cases[] = {
      // A lip narrower than six spacings still gets six columns.
      {{2, 0, 0}, {2, -10, 10}, {0, -10, 10}, 1.0f, 6, -0.5f, false},
      // A long lip is capped.
      {{1000, 0, 0}, {1000, -10, 10}, {0, -10, 10}, 1.0f, 64, -0.5f, false},
      // A side pointing almost straight down falls fast.
      {{5, 0, 0}, {5, -30, 2}, {0, -30, 2}, 1.0f, 6, -2.0f, true},
      // Uneven stretching bends the water less or more, within 0.01..10.
      {{2, 0, 0}, {2, -10, 10}, {0, -10, 10}, 10.0f, 6, -0.05f, false},
      {{2, 0, 0}, {2, -10, 10}, {0, -10, 10}, 0.01f, 6, -50.0f, false},
      {{2, 0, 0}, {2, -10, 10}, {0, -10, 10}, 0.0f, 6, -50.0f, false},
      {{2, 0, 0}, {2, -10, 10}, {0, -10, 10}, 1e6f, 6, -0.05f, false},
  };
  for (const Case& c : cases) {
    const LipLayout layout = ComputeLipLayout({0, 0, 0}, c.b, c.c, c.d, c.ratio);
    EXPECT_EQ(layout.columns, c.columns) << c.b.x << " " << c.ratio;
    EXPECT_FLOAT_EQ(layout.gravity, c.gravity) << c.b.x << " " << c.ratio;
    EXPECT_EQ(layout.vertical, c.vertical) << c.b.x;
  }
  // A lip of 48 at a spacing of 2 has 24 gaps and so 25 columns, between the lower and upper
  // limits tested above.
  const LipLayout wide = ComputeLipLayout({0, 0, 0}, {48, 0, 0}, {48, -30, 2}, {0, -30, 2}, 1);
  EXPECT_FLOAT_EQ(wide.spacing, 2.0f);
  EXPECT_EQ(wide.columns, 25);
  EXPECT_FLOAT_EQ(wide.lipLength, 6.0f);
}

TEST_F(WaterfallLipTest, AVerticalSheetStartsOpaqueAndLandsOnTheWaterBelow) {
  auto* pond = table.CreateObject(Waterfall::TypeId);
  auto* ground = dynamic_cast<Object*>(pond);
  ASSERT_NE(ground, nullptr);
  WaterfallLipBuilder builder(LevelPlane(-30.0f, ground, true));
  WaterSplashList splashes;
  // A known seed, so that the check after the build can tell that random numbers were drawn.
  RandomState = 7;
  std::unique_ptr<WaterSheet> sheet = BuildWaterfallLip(
      builder, splashes, nullptr, {0, 0, 0}, {5, 0, 0}, {5, -30, 2}, {0, -30, 2}, 1.0f);
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(RandomState, 7u);
  ASSERT_EQ(builder.columns.size(), 6u);
  // The water fades from full opacity at the lip to none at its last point, and no point may lie
  // above the one before it. Byte 3 of the attributes holds the opacity.
  for (const WaterColumn& column : builder.columns) {
    ASSERT_GE(column.size(), 3u);
    EXPECT_EQ(ColumnByte(column.front().attributes, 3), 255u);
    EXPECT_EQ(ColumnByte(column.back().attributes, 3), 0u);
    // The water ends where it met the pond.
    EXPECT_NEAR(column.back().position.y, -30.0f, 1e-3f);
    EXPECT_EQ(column.back().hitObject, ground);
    for (size_t j = 1; j < column.size(); ++j)
      EXPECT_LE(column[j].position.y, column[j - 1].position.y + 1e-4f);
  }
  // The six landings lie within 6 of each other: one splash.
  EXPECT_EQ(builder.splashHits.size(), 1u);
  // The hit carries no surface here, so no splash is made of it.
  EXPECT_TRUE(splashes.empty());
  // Columns of different lengths still have to give a full grid, with as many vertices as rows
  // times columns.
  EXPECT_EQ(builder.rowCount * builder.columnCount, sheet->vertexCount());
}

TEST_F(WaterfallLipTest, LandingsOnTheOwnModelNearItsTopMakeNoSplash) {
  auto* own = dynamic_cast<Object*>(table.CreateObject(Waterfall::TypeId));
  auto* other = dynamic_cast<Object*>(table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(other, nullptr);
  struct Case {
    Object* hitObject;
    float waterHeight;
    size_t splashes;
  };
  // The lip is at 10: its own water 10 below makes none, 40 below or another's water does.
  const Case cases[] = {{own, 0.0f, 0}, {own, -30.0f, 1}, {other, 0.0f, 1}};
  // The sides reach down to -40, below both water heights, so each case does land on its pond.
  for (const Case& c : cases) {
    std::unique_ptr<WaterPool> pond = LipPond(c.waterHeight);
    WaterfallLipBuilder builder(PondPlane(c.waterHeight, c.hitObject, pond.get()));
    WaterSplashList splashes;
    BuildWaterfallLip(builder, splashes, own, {0, 10, 0}, {5, 10, 0}, {5, -40, 2}, {0, -40, 2},
                      1.0f);
    // The landing is recorded in every case. The test for the own model near its top comes later,
    // when splashes are made from the landings, so only the second count changes.
    EXPECT_EQ(builder.splashHits.size(), 1u) << c.waterHeight;
    EXPECT_EQ(splashes.size(), c.splashes) << c.waterHeight;
    splashes.clear();
  }
}

TEST_F(WaterfallLipTest, ASlopingSheetOverDryGroundFallsToItsReach) {
  // An empty ray test is allowed and means there is nothing to hit, so the columns end at the
  // reach and not at a landing.
  WaterfallLipBuilder builder(WaterRayTest{});
  WaterSplashList splashes;
  std::unique_ptr<WaterSheet> sheet = BuildWaterfallLip(
      builder, splashes, nullptr, {0, 0, 0}, {24, 0, 0}, {24, -10, 10}, {0, -10, 10}, 10.0f);
  ASSERT_NE(sheet, nullptr);
  const float reach = ComputeLipLayout({0, 0, 0}, {24, 0, 0}, {24, -10, 10}, {0, -10, 10}, 10)
                          .reach;
  // The loop must go by reference: an edge column is recognised by its address, and a copy would
  // match neither end. The lip runs along x at z = 0, so the x offset and z together give the
  // horizontal distance from the column's start.
  for (const WaterColumn& column : builder.columns) {
    // Edge columns carry no water, inner ones do until their last point.
    const bool edge = &column == &builder.columns.front() || &column == &builder.columns.back();
    EXPECT_EQ(ColumnByte(column[1].attributes, 3), edge ? 0u : 255u);
    EXPECT_EQ(ColumnByte(column.back().attributes, 3), 0u);
    for (const ColumnPoint& p : column) EXPECT_LE(std::hypot(p.position.x - column[0].position.x,
                                                             p.position.z), reach + 1e-3f);
    // Texture v grows down the column.
    EXPECT_GT(column.back().v, column.front().v);
  }
  EXPECT_TRUE(builder.splashHits.empty());
}

TEST_F(WaterfallLipTest, TwoBuildsOfOneWaterfallGiveTheSameWater) {
  auto* w = dynamic_cast<Waterfall*>(table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(w, nullptr);
  SheetCorners sheet;
  sheet.corners = {{{0, 40, 0}, {20, 40, 0}, {20, 0, 12}, {0, 0, 12}}};
  // The sheet is put in by hand, so no model has to be set up or classified for this build.
  w->sheets = {sheet};
  RandomState = 12345;
  w->BuildWater();
  // The build uses random numbers but puts the global state back, so other users of it are not
  // disturbed.
  EXPECT_EQ(RandomState, 12345u);
  ASSERT_EQ(w->waterSheets.Size(), 1u);
  const auto* first = dynamic_cast<const WaterSheet*>(w->waterSheets.At(0));
  ASSERT_NE(first, nullptr);
  // A copy, because the next build replaces the sheets and `first` must not be used after it.
  const std::vector<WaterVertex> before = first->vertices();
  // Another global seed must make no difference, which is why the vertices below are compared for
  // exact equality.
  RandomState = 99;
  w->BuildWater();
  const auto* second = dynamic_cast<const WaterSheet*>(w->waterSheets.At(0));
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->vertices().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(second->vertices()[i].u, before[i].u);
    EXPECT_EQ(second->vertices()[i].y, before[i].y);
  }
  EXPECT_FALSE(w->rebuildPending);
  // With the flowing water off nothing is built.
  w->addFlowingWater = false;
  w->BuildWater();
  EXPECT_TRUE(w->waterSheets.Empty());
}

}  // namespace
}  // namespace caldrix::test
