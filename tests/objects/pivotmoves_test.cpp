/*
 * Checks the geometry of moving objects about a centre with worked numbers: turns, scales, height
 * drags, the snap reach and the pivot. The tests share no state, so their order does not matter.
 * Height is y and the ground plane is x and z; a placement's position is read from row 3 of its
 * matrix. Ground positions after a turn are compared with a tolerance, because kQuarterTurn is a
 * rounded angle.
 */
#include "objects/pivotmoves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace caldrix::test {
namespace {

constexpr float kQuarterTurn = 1.5707963f;

float GroundDistance(const Point3& a, const Point3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(PivotMovesTest, ATurnKeepsTheHeightAndTheDistanceFromTheCentre) {
  const Point3 center{10, 0, 10};
  const Point3 start{20, 7, 10};
  const Point3 turned = TurnedAboutY(center, start, kQuarterTurn);
  EXPECT_FLOAT_EQ(turned.y, 7.0f);
  EXPECT_NEAR(GroundDistance(turned, center), 10.0f, 1e-4f);
  // A quarter turn carries the point off the line it stood on, to a side of the centre.
  EXPECT_NEAR(turned.x, 10.0f, 1e-4f);
  // The absolute value accepts either turning direction: z may end at 0 or at 20.
  EXPECT_NEAR(std::fabs(turned.z - 10.0f), 10.0f, 1e-4f);
  // The centre itself stays where it is.
  const Point3 still = TurnedAboutY(center, center, kQuarterTurn);
  EXPECT_NEAR(still.x, 10.0f, 1e-4f);
  EXPECT_NEAR(still.z, 10.0f, 1e-4f);
}

TEST(PivotMovesTest, AScaleMovesThePointAwayFromTheCentreByEachFactor) {
  // Each offset from the centre is multiplied by its own factor: x is 10 + 10 * 2 = 30, y is 0 + 5
  // * 1 = 5 and z is 10 + 2 * 3 = 16.
  const Point3 scaled = ScaledAbout({10, 0, 10}, {20, 5, 12}, {2, 1, 3});
  EXPECT_FLOAT_EQ(scaled.x, 30.0f);
  EXPECT_FLOAT_EQ(scaled.y, 5.0f);
  EXPECT_FLOAT_EQ(scaled.z, 16.0f);
}

TEST(PivotMovesTest, ATurnedPlacementCarriesItsOriginAsAPointIsCarried) {
  Matrix start;
  start.Translate({20, 3, 10});
  const Point3 center{10, 0, 10};
  const Matrix turned = PlacementTurnedAboutY(start, center, kQuarterTurn);
  const Point3 origin = TurnedAboutY(center, {20, 3, 10}, kQuarterTurn);
  EXPECT_NEAR(turned.m[3][0], origin.x, 1e-4f);
  EXPECT_NEAR(turned.m[3][1], origin.y, 1e-4f);
  EXPECT_NEAR(turned.m[3][2], origin.z, 1e-4f);
}

TEST(PivotMovesTest, AVerticalDragStaysWithinTheLimitAndSnapsOntoTheGround) {
  const ElevationDrag drag{3600.0f, 6.0f};
  struct Case {
    float start;
    float rise;
    bool snap;
    float expected;
  };
  // With a limit of 3600 and a snap of 6, 10 - 5 = 5 lies under 6 and becomes 0, while 10 - 16 =
  // -6 lies exactly 6 away and stays.
  const Case cases[] = {
      {10.0f, 20.0f, true, 30.0f},       // plain rise
      {10.0f, -5.0f, true, 0.0f},        // within the snap of the ground
      {10.0f, -5.0f, false, 5.0f},       // no snap asked
      {10.0f, -16.0f, true, -6.0f},      // the snap is strict
      {0.0f, 5000.0f, true, 3600.0f},    // up to the limit
      {0.0f, -5000.0f, true, -3600.0f},  // and down to it
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(DraggedElevation(c.start, c.rise, drag, c.snap), c.expected)
        << c.start << " + " << c.rise;
  }
}

TEST(PivotMovesTest, AMoveChangesTheElevationOrThePlacementNeverBoth) {
  Matrix start;
  start.Translate({5, 0, 5});
  float elevation = 12.0f;
  // The vertical move adds only the y part, 12 + 40 = 52, and drops the 3s in x and z.
  const Matrix up = MoveByElevation(start, 12.0f, {3, 40, 3}, true, false, {3600, 6}, elevation);
  EXPECT_FLOAT_EQ(elevation, 52.0f);
  EXPECT_FLOAT_EQ(up.m[3][0], 5.0f);
  EXPECT_FLOAT_EQ(up.m[3][2], 5.0f);
  const Matrix across =
      MoveByElevation(start, 12.0f, {3, 40, 3}, false, false, {3600, 6}, elevation);
  // The same variable goes in again still holding 52, so this shows the sideways move does not
  // write to it.
  EXPECT_FLOAT_EQ(elevation, 52.0f);
  EXPECT_FLOAT_EQ(across.m[3][0], 8.0f);
  EXPECT_FLOAT_EQ(across.m[3][2], 8.0f);
}

TEST(PivotMovesTest, TheRestSnapReachesATenthOfTheLargestSideWithinTwoAndSix) {
  EXPECT_FLOAT_EQ(RestSnapReach(Box3{}), 2.0f);
  EXPECT_FLOAT_EQ(RestSnapReach(Box3{0, 0, 0, 10, 5, 5}), 2.0f);
  // A tenth of 40 is used as it is; a tenth of 10 is raised to 2 and a tenth of 900 cut to 6.
  EXPECT_FLOAT_EQ(RestSnapReach(Box3{0, 0, 0, 10, 40, 5}), 4.0f);
  EXPECT_FLOAT_EQ(RestSnapReach(Box3{0, 0, 0, 10, 5, 900}), 6.0f);
}

TEST(PivotMovesTest, ThePivotIsTheMiddleOfTheBoundsOrThePlacementWhileEmpty) {
  Matrix placement;
  placement.Translate({7, 2, 9});
  const Point3 built = BoxPivot(Box3{0, 0, 0, 10, 4, 20}, placement, 3.0f);
  EXPECT_FLOAT_EQ(built.x, 5.0f);
  // The height is the third argument, not the box's middle or the placement's y, which are both 2
  // here.
  EXPECT_FLOAT_EQ(built.y, 3.0f);
  EXPECT_FLOAT_EQ(built.z, 10.0f);
  const Point3 empty = BoxPivot(Box3{}, placement, 3.0f);
  EXPECT_FLOAT_EQ(empty.x, 7.0f);
  EXPECT_FLOAT_EQ(empty.y, 3.0f);
  EXPECT_FLOAT_EQ(empty.z, 9.0f);
}

}  // namespace
}  // namespace caldrix::test
