/*
 * Checks the lot arithmetic and the fence routing on plain numbers and points, without a scene. A
 * side index becomes inches through LotSideInches, and those inches feed LotTerrainExtent and
 * PlacedLotSide. LotCorners turns a centre and two sides into four points, and RouteLotFence leads
 * a path past house outlines given as point lists. Its result is optional, so the tests assert
 * that a path exists before they read its points.
 */
#include "buildings/landscapelot.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix::test {
namespace {

TEST(LandscapeLotTest, SidesInFeetAndWholeFiveMetres) {
  const float feet[] = {50, 100, 150, 200, 300, 400, 500};
  const int metres[] = {15, 30, 45, 60, 90, 120, 150};
  // One index reads both tables, so they must stay in step with kLotSideCount. The metric sides
  // are rounded, not converted: 500 feet is 152.4 m and is offered as 150.
  for (int i = 0; i < kLotSideCount; ++i) {
    EXPECT_FLOAT_EQ(LotSideInches(i, false), feet[i] * 12.0f) << i;
    EXPECT_EQ(LotSideMetres(LotSideInches(i, true)), metres[i]) << i;
  }
}

TEST(LandscapeLotTest, GroundIsThreeThousandUpTo200FeetASide) {
  const float s200 = LotSideInches(3, false);
  const float s300 = LotSideInches(4, false);
  EXPECT_EQ(LotTerrainExtent(s200, s200), 3000.0f);
  // One long side is enough, in either position, to double the ground.
  EXPECT_EQ(LotTerrainExtent(s200, s300), 6000.0f);
  EXPECT_EQ(LotTerrainExtent(s300, s200), 6000.0f);
  EXPECT_EQ(LotTerrainExtent(LotSideInches(3, true), LotSideInches(3, true)), 3000.0f);
}

TEST(LandscapeLotTest, A500FootSideIsPlacedWithinTheLargestGround) {
  EXPECT_FLOAT_EQ(PlacedLotSide(LotSideInches(6, false), false), 5856.0f);
  // 150 m is 5905.5 inches, above the 5856 limit. That limit is 148.74 m, which comes back as 148
  // whole metres.
  const float metric = PlacedLotSide(LotSideInches(6, true), true);
  EXPECT_NEAR(metric, 148.0f * 39.37007874015748f, 0.01f);
  // A side of whole metres keeps them.
  EXPECT_NEAR(PlacedLotSide(LotSideInches(0, true), true), LotSideInches(0, true), 0.01f);
  EXPECT_FLOAT_EQ(PlacedLotSide(1200.0f, false), 1200.0f);
}

std::vector<Point3> Square(float x0, float z0, float x1, float z1) {
  return {{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
}

TEST(LandscapeLotTest, AHouseInsideTheLotGetsAClosedRectangle) {
  const std::vector<Point3> corners = LotCorners({1500, 0, 1500}, 1200, 1000);
  const auto path = RouteLotFence(corners, {Square(1300, 1300, 1700, 1600)});
  ASSERT_TRUE(path.has_value());
  ASSERT_EQ(path->size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ((*path)[i], corners[i]);
  EXPECT_EQ(path->back(), corners.front());
  // Without a house too.
  EXPECT_EQ(RouteLotFence(corners, {})->size(), 5u);
}

TEST(LandscapeLotTest, AHouseAcrossOneEdgeIsJoinedFourInchesOffOnBothSides) {
  // The lot's far edge (z = 2000) runs from (900, 2000) to (2100, 2000); the house sits
  // across it from x 1300 to 1700.
  const std::vector<Point3> corners = LotCorners({1500, 0, 1500}, 1200, 1000);
  const auto path = RouteLotFence(corners, {Square(1300, 1800, 1700, 2200)});
  ASSERT_TRUE(path.has_value());
  ASSERT_EQ(path->size(), 6u);
  EXPECT_NEAR(path->front().x, 1296.0f, 1e-3f);
  EXPECT_NEAR(path->front().z, 2000.0f, 1e-3f);
  // The path runs the long way round, from the gap's left end through corners 0, 3, 2 and 1 to its
  // right end, and stays open.
  EXPECT_EQ((*path)[1], corners[0]);
  EXPECT_EQ((*path)[2], corners[3]);
  EXPECT_EQ((*path)[3], corners[2]);
  EXPECT_EQ((*path)[4], corners[1]);
  EXPECT_NEAR(path->back().x, 1704.0f, 1e-3f);
  EXPECT_NEAR(path->back().z, 2000.0f, 1e-3f);
}

TEST(LandscapeLotTest, AHouseOverEveryCornerGetsNoFence) {
  const std::vector<Point3> corners = LotCorners({1500, 0, 1500}, 600, 600);
  // The lot spans 1200 to 1800 both ways, wholly under the house, so no corner is left to start
  // from.
  EXPECT_FALSE(RouteLotFence(corners, {Square(1000, 1000, 2000, 2000)}).has_value());
}

TEST(LandscapeLotTest, AFirstCornerUnderTheHouseStartsTheWalkAtTheNext) {
  // The house covers the first corner (-x, +z) only.
  const std::vector<Point3> corners = LotCorners({1500, 0, 1500}, 1200, 1000);
  const auto path = RouteLotFence(corners, {Square(800, 1800, 1100, 2100)});
  ASSERT_TRUE(path.has_value());
  ASSERT_GE(path->size(), 4u);
  // It starts on the west edge 4 inches south of the house and ends on the far edge 4 inches
  // east of it.
  EXPECT_NEAR(path->front().x, 900.0f, 1e-3f);
  EXPECT_NEAR(path->front().z, 1796.0f, 1e-3f);
  EXPECT_NEAR(path->back().x, 1104.0f, 1e-3f);
  EXPECT_NEAR(path->back().z, 2000.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test
