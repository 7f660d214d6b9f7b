/*
 * Checks the circle, arc and spline helpers against results that can be worked out by hand. Most
 * inputs lie in the ground plane, where x and z matter and y is height. Angles there are bearings
 * from +z towards +x, so a point at angle t is centre + radius * (sin t, cos t); the 2D calls use
 * y in place of z. The tests go from single circles and arcs to single spline spans, then to whole
 * polylines, whose point counts follow from spans and points per span. Failing inputs are tested
 * for their return value and for what is left in the outputs.
 */
#include "foundation/curves/arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/pointexpect.h"
#include "foundation/surfaceheight.h"

namespace caldrix {
namespace {

using test::ExpectNear3;
using test::ExpectNearD;

TEST(CircleThroughPointsTest, GroundCircle) {
  Point3 centre;
  // The angle at p0 is a right angle, so the side from (2, 0) to (0, 2) is the diameter: length 2
  // * sqrt(2), radius sqrt(2), centre at its middle (1, 1).
  EXPECT_NEAR(CircleThroughPoints({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, &centre), std::sqrt(2.0f),
              1e-5f);
  ExpectNear3(centre, {1, 0, 1});
  // Heights are ignored; the centre sits at p0's height.
  EXPECT_NEAR(CircleThroughPoints({0, 3, 0}, {2, 8, 0}, {0, -4, 2}, &centre), std::sqrt(2.0f),
              1e-5f);
  ExpectNear3(centre, {1, 3, 1});

  DPoint3 dCentre;
  EXPECT_NEAR(CircleThroughPointsDouble({0, 0, 0}, {2, 0, 0}, {0, 0, 2}, &dCentre), std::sqrt(2.0),
              1e-12);
  ExpectNearD(dCentre, {1, 0, 1});
  DPoint2 centre2;
  EXPECT_NEAR(CircleThroughPoints2DDouble({0, 0}, {2, 0}, {0, 2}, &centre2), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(centre2.x, 1.0, 1e-12);
  EXPECT_NEAR(centre2.y, 1.0, 1e-12);
}

TEST(CircleThroughPointsTest, NoCircleGivesZeroAndTheFirstPoint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Point3 p0, p1, p2;
  };
  // Each case has no circle in x and z. The vertical line differs only in height, so its three
  // points coincide once height is ignored. The NaN sits in p1, not p0, because the centre is
  // compared with p0 and NaN never compares equal.
  const std::vector<Case> cases = {
      {"collinear", {1, 0, 1}, {2, 0, 2}, {3, 0, 3}},
      {"coincident", {1, 0, 1}, {1, 0, 1}, {3, 0, 0}},
      {"vertical line", {1, 0, 1}, {1, 5, 1}, {1, 9, 1}},
      {"nan", {1, 0, 1}, {nan, 0, 2}, {3, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the comparison below passes only if the failing call
    // writes the centre.
    Point3 centre{9, 9, 9};
    EXPECT_EQ(CircleThroughPoints(c.p0, c.p1, c.p2, &centre), 0.0f) << c.name;
    EXPECT_EQ(centre, c.p0) << c.name;
    DPoint3 dCentre;
    EXPECT_EQ(
        CircleThroughPointsDouble(ToDPoint3(c.p0), ToDPoint3(c.p1), ToDPoint3(c.p2), &dCentre), 0.0)
        << c.name;
    DPoint2 centre2;
    EXPECT_EQ(
        CircleThroughPoints2DDouble({c.p0.x, c.p0.z}, {c.p1.x, c.p1.z}, {c.p2.x, c.p2.z}, &centre2),
        0.0)
        << c.name;
  }
}

TEST(ArcThroughPointsTest, ClockwiseAndReversedGiveTheSameArc) {
  for (bool reverseInput : {false, true}) {
    // Bearings 0, pi/2 and pi on the unit circle, clockwise with y up.
    const DPoint2 a{0, 1}, b{1, 0}, c{0, -1};
    DPoint2 centre;
    double sa, sb, sc, radius;
    bool reversed;
    EXPECT_TRUE(reverseInput
                    ? ArcThroughPoints(c, b, a, &centre, &sa, &sb, &sc, &reversed, &radius)
                    : ArcThroughPoints(a, b, c, &centre, &sa, &sb, &sc, &reversed, &radius));
    EXPECT_EQ(reversed, reverseInput);
    EXPECT_NEAR(centre.x, 0, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    EXPECT_NEAR(radius, 1, 1e-12);
    // The angles are the same for both input orders: they always rise from a to c, and only the
    // reversed flag tells that the caller gave the points the other way round.
    EXPECT_NEAR(sa, 0, 1e-7);
    EXPECT_NEAR(sb, kPi / 2, 1e-7);
    EXPECT_NEAR(sc, kPi, 1e-7);
  }
}

TEST(ArcThroughPointsTest, BearingsAreArrangedBelowTheEnd) {
  // From (-1, 0) over the top to (1, 0): bearings 3pi/2 -> 0 -> pi/2, the start moved below.
  double sa, sb, sc;
  EXPECT_TRUE(ArcThroughPoints({-1, 0}, {0, 1}, {1, 0}, nullptr, &sa, &sb, &sc));
  EXPECT_NEAR(sa, -kPi / 2, 1e-6);
  EXPECT_NEAR(sb, 0, 1e-6);
  EXPECT_NEAR(sc, kPi / 2, 1e-6);
  // On failure the centre is overwritten too: 5 becomes the first point's 0.
  DPoint2 centre{5, 5};
  EXPECT_FALSE(ArcThroughPoints({0, 0}, {1, 1}, {2, 2}, &centre));
  EXPECT_EQ(centre.x, 0.0);
}

TEST(ArcThroughPointsTest, ArcInATiltedPlane) {
  // A circle of radius 5 about (1, 2, 3) in the plane spanned by (1, 0, 0) and (0, 1, 1)/sqrt2.
  const DPoint3 centreWorld{1, 2, 3};
  // e1 and e2 are perpendicular unit vectors, so the angle passed to the lambda is the true angle
  // along the circle.
  const DPoint3 e1{1, 0, 0};
  const DPoint3 e2{0, std::sqrt(0.5), std::sqrt(0.5)};
  auto on = [&](double angle) {
    return centreWorld + e1 * (5 * std::cos(angle)) + e2 * (5 * std::sin(angle));
  };
  DMatrix frame, inverse;
  DPoint3 centre;
  double sa, sb, sc;
  bool reversed;
  const double radius = ArcThroughPoints3D(on(0.1), on(0.9), on(2.0), frame, inverse, centre, &sa,
                                           &sb, &sc, &reversed);
  EXPECT_NEAR(radius, 5.0, 1e-9);
  EXPECT_NEAR(centre.y, 0.0, 1e-12);
  // The points lie at local y = 0 and the centre maps back to the world centre.
  DPoint3 local = on(1.3);
  frame.TransformPoints(&local, 1);
  // The frame turns by the float value of pi/2, so it is exact to about 1e-7.
  EXPECT_NEAR(local.y, 0.0, 1e-6);
  // TransformPoints changes its argument in place, so a copy keeps the local centre intact.
  DPoint3 back = centre;
  inverse.TransformPoints(&back, 1);
  ExpectNearD(back, centreWorld, 1e-6);
  // The arc covers 1.9 radians with the middle inside.
  EXPECT_NEAR(sc - sa, 1.9, 1e-9);
  EXPECT_TRUE(sa <= sb && sb <= sc);

  // Reuses the outputs filled by the successful call above, so the checks below show that a
  // failure resets them.
  const double none = ArcThroughPoints3D({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, frame, inverse, centre,
                                         &sa, &sb, &sc, &reversed);
  EXPECT_EQ(none, 0.0);
  EXPECT_EQ(frame, DMatrix{});
  EXPECT_EQ(inverse, DMatrix{});
  EXPECT_EQ(centre, DPoint3{});
  EXPECT_EQ(sa, 0.0);
  EXPECT_FALSE(reversed);
}

TEST(ArcMidpointForRadiusTest, NewMidpointLiesOnACircleOfThatRadius) {
  const DPoint3 a{-1, 0, 0}, c{1, 0, 0};
  struct Case {
    DPoint3 b;
    double radius;
    double expectedRadius;
  };
  // The chord from a to c is 2 long, so no circle through both ends can have a radius below 1; 0.3
  // is therefore raised to 1. The sign of the radius doesn't change the size of the circle.
  const std::vector<Case> cases = {
      {{0, 0, 0.5}, 2.0, 2.0},   {{0, 0, 0.5}, -2.0, 2.0}, {{0, 0, -3}, 2.0, 2.0},
      {{0, 0, 0.5}, 0.3, 1.0},  // shorter than half the chord: the half circle
      {{0, 0, 0.5}, 10.0, 10.0},
  };
  for (const Case& k : cases) {
    DPoint3 mid;
    ArcMidpointForRadius(mid, a, k.b, c, k.radius);
    EXPECT_NEAR(mid.y, 0.0, 1e-6);
    // With x at 0 the new point is as far from a as from c, the middle of the arc.
    EXPECT_NEAR(mid.x, 0.0, 1e-6);
    EXPECT_NEAR(CircleThroughPointsDouble(a, mid, c), k.expectedRadius, 1e-6)
        << k.b.z << " " << k.radius;
  }
  DPoint3 mid;
  // A middle point on the chord defines no circle, and comes back unchanged.
  ArcMidpointForRadius(mid, a, {0, 0, 0}, c, 2.0);
  ExpectNearD(mid, {0, 0, 0});
  ArcMidpointForRadius(mid, a, {0, 4, 0}, c, 2.0);  // a vertical plane
  EXPECT_NEAR(mid.z, 0.0, 1e-6);
  // Measured directly in x and y, as the ground circle functions ignore height. The centre is
  // sqrt(2 * 2 - 1 * 1) = sqrt(3) above the chord, so the middle lies near y = 3.73.
  EXPECT_NEAR(std::hypot(mid.x, mid.y - std::sqrt(3.0)), 2.0, 1e-6);
}

TEST(CardinalSplineTest, HermiteForm) {
  Point3 out;
  const Point3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 0, 0}, p3{2, 0, 0};
  EvalCardinalSpline(out, p0, p1, p2, p3, 0.0f, 0, 0);
  ExpectNear3(out, p1);
  EvalCardinalSpline(out, p0, p1, p2, p3, 1.0f, 0, 0);
  ExpectNear3(out, p2);
  // Evenly spaced points: Catmull-Rom moves uniformly.
  EvalCardinalSpline(out, p0, p1, p2, p3, 0.25f, 0, 0);
  ExpectNear3(out, {0.25f, 0, 0});
  // A bend: the curve leaves p1 towards p2 - p0 and stays off the chord in between.
  EvalCardinalSpline(out, {0, 0, -1}, p1, p2, {1, 0, 1}, 0.5f, 0, 0);
  EXPECT_NEAR(out.x, 0.5f, 1e-6f);
  // Both tangents have z = 0.5, and halfway their weights are 1/8 and -1/8, so they cancel.
  EXPECT_NEAR(out.z, 0.0f, 1e-6f);
  EvalCardinalSpline(out, {0, 0, -1}, p1, p2, {0, 0, -1}, 0.5f, 0, 0);
  // Now the tangents have z = 0.5 at p1 and -0.5 at p2, so the weights add up: 0.5 / 8 + 0.5 / 8 =
  // 0.125.
  EXPECT_NEAR(out.z, 0.125f, 1e-6f);
  // Tension 1 at both ends: zero tangents, the point stays on the chord.
  EvalCardinalSpline(out, {0, 0, -1}, p1, p2, {0, 0, -1}, 0.5f, 1, 1);
  ExpectNear3(out, {0.5f, 0, 0});
}

TEST(SubdivideSplineTest, TwoPointsGiveTheStraightSegment) {
  std::vector<Point3> out;
  SubdivideSpline({{0, 0, 0}, {3, 0, 0}}, nullptr, out, false, nullptr, 0, 4, false);
  // Catmull-Rom with repeated end points at t = 0, 1/3, 2/3, 1: on the segment, not evenly.
  ASSERT_EQ(out.size(), 4u);
  // At t = 1/3 the end point's weight is 7/27, giving 7/9; the two tangents of 1.5 add 1.5 * (4/27
  // - 2/27) = 1/9, in all 8/9. The third point mirrors it.
  const float expectedX[4] = {0.0f, 8.0f / 9.0f, 3.0f - 8.0f / 9.0f, 3.0f};
  for (int i = 0; i < 4; ++i) ExpectNear3(out[i], {expectedX[i], 0, 0});
  SubdivideSpline({{0, 0, 0}, {3, 0, 0}}, nullptr, out, false, nullptr, 0, 1, false);
  ASSERT_EQ(out.size(), 1u);
  ExpectNear3(out[0], {0, 0, 0});
  // The output still holds a point from the call before, so empty here also means that old
  // contents are cleared.
  SubdivideSpline({{1, 1, 1}}, nullptr, out, false, nullptr, 0, 4, false);
  EXPECT_TRUE(out.empty());
  SubdivideSpline({}, nullptr, out, true, nullptr, 0, 4, false);
  EXPECT_TRUE(out.empty());
}

TEST(SubdivideSplineTest, CornerFlagsKeepAClosedSquareStraight) {
  const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  const std::vector<int32_t> corners = {0, 0, 0, 0};
  std::vector<Point3> out;
  // Four closed spans of 3 points each share their ends, leaving 4 * 2 = 8 points; the first point
  // isn't repeated at the end.
  SubdivideSpline(square, &corners, out, true, nullptr, 0, 3, false);
  const std::vector<Point3> expected = {{0, 0, 0},   {5, 0, 0},  {10, 0, 0}, {10, 0, 5},
                                        {10, 0, 10}, {5, 0, 10}, {0, 0, 10}, {0, 0, 5}};
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i) ExpectNear3(out[i], expected[i]);

  // keepDuplicates writes each segment's end again.
  SubdivideSpline(square, &corners, out, true, nullptr, 0, 3, true);
  EXPECT_EQ(out.size(), 12u);

  // Smooth points bulge the sides out; the open ends stay corners.
  const std::vector<int32_t> smooth = {1, 1, 1, 1};
  SubdivideSpline(square, &smooth, out, false, nullptr, 0, 3, false);
  // Left open, the square has three spans: 3 * 2 + 1 = 7 points.
  ASSERT_EQ(out.size(), 7u);
  ExpectNear3(out.front(), {0, 0, 0});
  ExpectNear3(out.back(), {0, 0, 10});
  // The tangent at (10, 0, 0) points towards +z and has a negative weight halfway along the span,
  // which pushes the first side out to negative z.
  EXPECT_LT(out[1].z, 0.0f);
}

class SplineSurface : public SurfaceHeightSource {
 public:
  mutable uint32_t lastMask = 0;
  bool PickSurfaceHeight(float x, float, uint32_t mask, float* height) const override {
    lastMask = mask;
    if (x > 5) return false;
    *height = 42.0f;
    return true;
  }
};

TEST(SubdivideSplineTest, HeightModesAndMatrix) {
  const std::vector<Point3> line = {{0, 7, 0}, {10, 7, 0}};
  SplineSurface surface;
  std::vector<Point3> out;
  struct Case {
    int mode;
    uint32_t mask;
    float yStart, yEnd;
  };
  // Modes 1 to 4 each ask with their own mask: the start at x = 0 gets 42, the end at x = 10 finds
  // no surface and gets 0. Mode 5 flattens to 0 without a query, and modes 0 and 9 keep the
  // points' own height of 7.
  const std::vector<Case> cases = {
      {0, 0, 7, 7},        {1, 0x10000, 42, 0}, {2, 0x30000, 42, 0}, {3, 0x70000, 42, 0},
      {4, 0x90000, 42, 0}, {5, 0, 0, 0},        {9, 0, 7, 7},
  };
  for (const Case& c : cases) {
    // Cleared so that a mode that makes no query can't pass or fail on the mask of the case
    // before.
    surface.lastMask = 0;
    SubdivideSpline(line, nullptr, out, false, nullptr, c.mode, 2, false, &surface);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].y, c.yStart) << c.mode;
    EXPECT_FLOAT_EQ(out[1].y, c.yEnd) << c.mode;
    EXPECT_EQ(surface.lastMask, c.mask) << c.mode;
  }
  // A mode that needs a surface but is given none also falls back to height 0.
  SubdivideSpline(line, nullptr, out, false, nullptr, 1, 2, false, nullptr);
  EXPECT_FLOAT_EQ(out[0].y, 0.0f);

  Matrix move;
  move.TranslateXYZ(100, 0, 0);
  SubdivideSpline(line, nullptr, out, false, &move, 0, 2, false);
  ExpectNear3(out[0], {100, 7, 0});
  ExpectNear3(out[1], {110, 7, 0});
}

TEST(BuildArcPolylineTest, FullCircleGivesSixteenPointsWithoutRepeat) {
  std::vector<Point3> out;
  BuildArcPolyline({1, 2, 3}, out, 0.0f, 6.2831855f, 10.0f, 1);
  ASSERT_EQ(out.size(), 16u);
  ExpectNear3(out[0], {1, 2, 13});
  ExpectNear3(out[4], {11, 2, 3});  // a quarter turn: towards +X
  for (const Point3& p : out) EXPECT_NEAR(std::hypot(p.x - 1, p.z - 3), 10.0f, 1e-4f);
}

TEST(BuildArcPolylineTest, OpenArcRunsFromStartToEnd) {
  std::vector<Point3> out;
  BuildArcPolyline({0, 0, 0}, out, 0.0f, static_cast<float>(kPi / 2), 10.0f, 4);
  // The 16 points of the coarse arc make 15 spans; each adds 3 points, and the last end adds one:
  // 46.
  ASSERT_EQ(out.size(), 15u * 3u + 1u);
  ExpectNear3(out.front(), {0, 0, 10});
  ExpectNear3(out.back(), {10, 0, 0});
  // A spline through points on the circle: close to it, least so next to the open ends.
  for (const Point3& p : out) EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 1e-2f);
}

}  // namespace
}  // namespace caldrix
