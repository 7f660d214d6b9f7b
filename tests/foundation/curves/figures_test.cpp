/*
 * Tests the builders that make control points for arcs, rounded corners, rounded rectangles and
 * ellipses, and those that place plain points along an arc around the vertical axis. Angles start
 * at the positive z axis and grow towards positive x, so a point lies at the centre plus radius
 * times (sin, cos) in x and z. The control point builders replace what the output held, though the
 * ellipse keeps the ids of existing points, while the sweeps append to it. Input that is not
 * finite or too small must give empty or finite results.
 */
#include "foundation/curves/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/pointexpect.h"

namespace caldrix {
namespace {

using test::ExpectNear3;

// Collects the types in order, so that a whole curve can be compared at once.
std::vector<int32_t> PointTypes(const std::vector<CurvePoint>& points) {
  std::vector<int32_t> types;
  for (const CurvePoint& p : points) types.push_back(p.type);
  return types;
}

TEST(BuildArcCurveTest, PointCountsAndTypes) {
  struct Case {
    double degrees;
    int maxPoints;
    size_t count;
  };
  // The number of whole 45-degree steps decides the count, with one point more than steps: 200
  // degrees holds 4 steps and gives 5 points. 30 degrees still gets 2 steps, the sign only sets
  // the direction, and a limit of 4 points cuts the 5 down.
  const std::vector<Case> cases = {
      {90, 100, 3},
      {200, 100, 5},
      {30, 100, 3},
      {-200, 100, 5},
      {200, 4, 4},
      // 45 degrees as a float is a little more than the true angle: 7 steps for a full turn.
      {360, 100, 8},
  };
  for (const Case& c : cases) {
    std::vector<CurvePoint> out;
    BuildArcCurve({5, 2, 7}, 3.0, 0.25, 0.25 + c.degrees * kPi / 180, out, c.maxPoints);
    ASSERT_EQ(out.size(), c.count) << c.degrees;
    // The inner points have handles on both sides and are smooth; the two ends have one on the
    // inner side only and are free.
    std::vector<int32_t> expected(c.count, CurvePoint::kSmoothCubic);
    expected.front() = expected.back() = CurvePoint::kFreeCubic;
    EXPECT_EQ(PointTypes(out), expected) << c.degrees;
    for (const CurvePoint& p : out) {
      EXPECT_NEAR(std::hypot(p.position.x - 5, p.position.z - 7), 3.0f, 1e-5f) << c.degrees;
      EXPECT_EQ(p.position.y, 2.0f);
      EXPECT_EQ(p.id, 0);
    }
    // The ends keep their outer handles on the point.
    EXPECT_EQ(out.front().handleIn, out.front().position);
    EXPECT_EQ(out.back().handleOut, out.back().position);
    ExpectNear3(out.back().position,
                {5 + 3 * std::sin(0.25f + static_cast<float>(c.degrees * kPi / 180)), 2,
                 7 + 3 * std::cos(0.25f + static_cast<float>(c.degrees * kPi / 180))});
  }
}

TEST(BuildArcCurveTest, QuarterCircleHandles) {
  // Two 45-degree steps: handles reach 0.635127 of the way to where the end tangents meet.
  std::vector<CurvePoint> out;
  BuildArcCurve({0, 0, 0}, 1.0, 0.0, kPi / 2, out, 100);
  ASSERT_EQ(out.size(), 3u);
  // The tangent at the start runs along x at z 1 and meets that of the 45-degree point at x =
  // tan(22.5 degrees), about 0.4142. The handle therefore ends near x 0.2631.
  const float toCrossing = static_cast<float>(std::tan(kPi / 8));
  ExpectNear3(out[0].handleOut, {toCrossing * 0.635127f, 0, 1}, 1e-5f);
  ExpectNear3(out[2].handleIn, {1, 0, toCrossing * 0.635127f}, 1e-5f);
  // One 90-degree step: the classic quarter-circle factor.
  BuildArcCurve({0, 0, 0}, 1.0, 0.0, kPi / 2, out, 2);
  ASSERT_EQ(out.size(), 2u);
  ExpectNear3(out[0].handleOut, {0.5522848f, 0, 1}, 1e-5f);
}

TEST(BuildArcCurveTest, HalfTurnInOneStepGivesBareEnds) {
  std::vector<CurvePoint> out;
  BuildArcCurve({0, 0, 0}, 2.0, 0.0, kPi, out, 2);
  // The tangents at both ends of a half turn are parallel and never meet, so there is no crossing
  // to place handles by. They stay on the points, and the points become corners.
  ASSERT_EQ(out.size(), 2u);
  for (const CurvePoint& p : out) {
    EXPECT_EQ(p.handleIn, p.position);
    EXPECT_EQ(p.handleOut, p.position);
    EXPECT_EQ(p.type, CurvePoint::kCorner);
  }
  ExpectNear3(out[1].position, {0, 0, -2});
  BuildArcCurve({0, 0, 0}, 2.0, 0.0, std::numeric_limits<double>::quiet_NaN(), out, 10);
  // The output still held two points, so an angle that is NaN must also clear it.
  EXPECT_TRUE(out.empty());
}

TEST(FilletCornerTest, RightAngleBothWays) {
  for (bool clockwise : {false, true}) {
    const Point3 a{10, 5, 0}, corner{0, 5, 0}, b{0, 5, 10};
    // Swapping the neighbours turns the corner the other way round; the arc must then start on the
    // other edge.
    const Point3& previous = clockwise ? b : a;
    const Point3& next = clockwise ? a : b;
    std::vector<CurvePoint> out;
    ASSERT_TRUE(FilletCorner(previous, corner, next, 1.0f, out, false));
    ASSERT_EQ(out.size(), 3u) << clockwise;
    // From the previous edge's side to the next one's, at height 0.
    const Point3 onPrevious = clockwise ? Point3{0, 0, 1} : Point3{1, 0, 0};
    const Point3 onNext = clockwise ? Point3{1, 0, 0} : Point3{0, 0, 1};
    ExpectNear3(out[0].position, onPrevious);
    ExpectNear3(out[2].position, onNext);
    // The circle of radius 1 touches both edges and has its centre at (1, 0, 1). Its point nearest
    // the corner is sqrt(0.5) from the centre along each axis, which leaves about 0.2929.
    const float inset = 1.0f - std::sqrt(0.5f);
    ExpectNear3(out[1].position, {inset, 0, inset});
    EXPECT_EQ(PointTypes(out), (std::vector<int32_t>{3, 2, 3}));
    // The handles of the first point lead towards the middle point, not away from it.
    EXPECT_GT(Dot(out[0].handleOut - out[0].position, out[1].position - out[0].position), 0.0f);

    ASSERT_TRUE(FilletCorner(previous, corner, next, 1.0f, out, true));
    // With the last argument true the arc is replaced by a straight cut: only the two points on
    // the edges remain, as corners.
    ASSERT_EQ(out.size(), 2u);
    ExpectNear3(out[0].position, onPrevious);
    ExpectNear3(out[1].position, onNext);
    EXPECT_EQ(PointTypes(out), (std::vector<int32_t>{0, 0}));
  }
}

TEST(FilletCornerTest, TinyOrBadRadiusFails) {
  // Starts with three points to show that a failure empties the output.
  std::vector<CurvePoint> out(3);
  EXPECT_FALSE(FilletCorner({10, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0.005f, out, false));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(FilletCorner({10, 0, 0}, {0, 0, 0}, {0, 0, 10},
                            std::numeric_limits<float>::quiet_NaN(), out, false));
  // A straight-through "corner" still gives a finite answer.
  ASSERT_TRUE(FilletCorner({-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1.0f, out, false));
  for (const CurvePoint& p : out) EXPECT_TRUE(std::isfinite(p.position.x));
}

TEST(BuildRoundRectCurveTest, RadiusLimitedToHalfTheShortSide) {
  Box3 rect;
  rect.minX = 0, rect.maxX = 10, rect.minY = 3, rect.maxY = 3, rect.minZ = 0, rect.maxZ = 4;
  std::vector<CurvePoint> out;
  // The short side is 4, so the requested radius 5 is cut to 2, and the radius in use is returned.
  EXPECT_FLOAT_EQ(BuildRoundRectCurve(rect, 5.0f, out), 2.0f);
  // Four arcs of 3 points whose ends meet in the middle of the short sides.
  EXPECT_EQ(out.size(), 10u);
  for (const CurvePoint& p : out) EXPECT_EQ(p.position.y, 0.0f);
  for (size_t i = 0; i < out.size(); ++i) {
    // The index wraps round, so the last point is also checked against the first. Two equal
    // neighbours would leave a segment without length.
    const Point3 d = out[(i + 1) % out.size()].position - out[i].position;
    EXPECT_GT(Dot(d, d), 1e-6f) << i;
  }

  EXPECT_FLOAT_EQ(BuildRoundRectCurve(rect, 1.0f, out), 1.0f);
  // With radius 1 straight pieces remain between the arcs, so no points coincide and all 12 stay.
  EXPECT_EQ(out.size(), 12u);
  ExpectNear3(out[0].position, {1, 0, 0});  // corner (minX, minZ), coming from (maxX, minZ)

  EXPECT_FLOAT_EQ(BuildRoundRectCurve(rect, 0.0f, out), 0.0f);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(PointTypes(out), (std::vector<int32_t>{0, 0, 0, 0}));
  // With radius 0 the corners themselves are the points, going from (minX, minZ) to (minX, maxZ).
  ExpectNear3(out[1].position, {0, 0, 4});

  EXPECT_FLOAT_EQ(BuildRoundRectCurve(Box3{}, 1.0f, out), 0.0f);
  EXPECT_TRUE(out.empty());
}

TEST(BuildEllipseCurveTest, InscribedInTheRectangle) {
  Box3 square;
  square.minX = -1, square.maxX = 1, square.minY = 0, square.maxY = 0, square.minZ = -1,
  square.maxZ = 1;
  std::vector<CurvePoint> out;
  BuildEllipseCurve(square, out);
  ASSERT_EQ(out.size(), 4u);
  for (const CurvePoint& p : out) {
    EXPECT_EQ(p.type, CurvePoint::kSmoothCubic);
    // The points lie very slightly outside the square's half width of 1.
    EXPECT_FLOAT_EQ(std::hypot(p.position.x, p.position.z), 1.0000552f);
  }
  ExpectNear3(out[0].position, {-1.0000552f, 0, 0}, 1e-7f);

  Box3 rect;
  rect.minX = 8, rect.maxX = 12, rect.minY = 2, rect.maxY = 4, rect.minZ = 19, rect.maxZ = 21;
  // The output already has four points, and the next call updates them in place: the id set here
  // must survive while the geometry changes.
  out[2].id = 77;
  BuildEllipseCurve(rect, out);
  EXPECT_EQ(out[2].id, 77);
  // The centre is (10, 3, 20), with the height midway between 2 and 4. The half sizes are 2 along
  // x and 1 along z, and they scale the factor 1.0000552 to 12.00011 in x and 21.0000552 in z.
  ExpectNear3(out[1].position, {10, 3, 21.0000552f}, 1e-4f);
  ExpectNear3(out[2].position, {12.00011f, 3, 20}, 1e-4f);
  ExpectNear3(out[2].handleOut, {10 + 2 * 0.99873585f, 3, 20 - 0.55342686f}, 1e-5f);
}

TEST(SweepPointAroundYTest, DerivedCounts) {
  std::vector<Point3> out = {{9, 9, 9}};
  SweepPointAroundY({1, 2, 3}, out, 0.0f, static_cast<float>(kPi / 2), 10.0f);
  // The point that was there before stays in front of the 18 new ones.
  ASSERT_EQ(out.size(), 1u + 18u);  // appended
  ExpectNear3(out[1], {1, 2, 13});
  ExpectNear3(out.back(), {11, 2, 3});

  out.clear();
  SweepPointAroundY({0, 0, 0}, out, 0.0f, static_cast<float>(10 * kPi / 180), 10.0f);
  EXPECT_EQ(out.size(), 2u);
  out.clear();
  // The explicit count of 4 replaces the derived one, and the points run from angle 1 down to
  // angle 0.
  SweepPointAroundY({0, 0, 0}, out, 1.0f, 0.0f, 0.0f, 4);  // backwards, radius 0 counts as 1
  ASSERT_EQ(out.size(), 4u);
  ExpectNear3(out[0], {std::sin(1.0f), 0, std::cos(1.0f)});
  ExpectNear3(out[3], {0, 0, 1});
  out.clear();
  SweepPointAroundY({0, 0, 0}, out, 0.0f, std::numeric_limits<float>::infinity(), 1.0f);
  // An endless sweep adds nothing to the output.
  EXPECT_TRUE(out.empty());
  SweepPointAroundY({0, 0, 0}, out, 0.0f, 1.0f, 1.0f, 1);
  EXPECT_EQ(out.size(), 1u);

  std::vector<DPoint3> out3;
  SweepPointAroundYDouble({0, 0, 0}, out3, 0.0, 10 * kPi / 180, 10.0);
  // For the same 10 degrees and radius the double version gives 6 points where the float version
  // gave 2; for a quarter turn both give 18.
  EXPECT_EQ(out3.size(), 6u);
  out3.clear();
  SweepPointAroundYDouble({0, 0, 0}, out3, 0.0, kPi / 2, 10.0);
  EXPECT_EQ(out3.size(), 18u);

  std::vector<DPoint2> out2;
  SweepPointAroundYDouble2D({1, 3}, out2, 0.0, kPi / 2, 10.0);
  ASSERT_EQ(out2.size(), 18u);
  EXPECT_NEAR(out2[0].x, 1, 1e-12);
  // In the flat version y takes the part of z: the start is 3 + 10 along y, and the end is 1 + 10
  // along x.
  EXPECT_NEAR(out2[0].y, 13, 1e-12);
  EXPECT_NEAR(out2.back().x, 11, 1e-12);
}

}  // namespace
}  // namespace caldrix
