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
  EXPECT_NEAR(std::fabs(turned.z - 10.0f), 10.0f, 1e-4f);
  // The centre itself stays where it is.
  const Point3 still = TurnedAboutY(center, center, kQuarterTurn);
  EXPECT_NEAR(still.x, 10.0f, 1e-4f);
  EXPECT_NEAR(still.z, 10.0f, 1e-4f);
}

TEST(PivotMovesTest, AScaleMovesThePointAwayFromTheCentreByEachFactor) {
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

}  // namespace
}  // namespace caldrix::test
