/*
 * Checks measurements on polylines and polygons against small shapes whose answers can be worked
 * out by hand: winding, containment, length, area, points at a distance, closest points, crossings
 * and surface heights. Ground-plane cases often give their points misleading heights, so that a
 * function reading y by mistake fails. The walking functions carry state between calls: the caller
 * keeps a cursor and a distance and passes both back with the next request. The fixture holds that
 * pair, so the order of Walk calls within a test decides the expected results. Surface heights
 * come from a stub that answers from a table.
 */
#include "foundation/polylines/polylinemeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "foundation/pointexpect.h"
#include "foundation/polylines/polyline.h"
#include "foundation/surfaceheight.h"

namespace caldrix {
namespace {

using test::ExpectNear3;

// The answer follows the sign of the shoelace area: the clockwise square sums to 0 - 1 - 1 + 0 =
// -2 and is negative. Collinear points, two points and an empty list have zero area and count as
// not negative.
TEST(PolylineMeasureTest, OrientationOfPolygons) {
  struct Case {
    const char* name;
    std::vector<Point2> points;
    bool negative;
  };
  const std::vector<Case> cases = {
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
      {"anticlockwise square", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, false},
      {"collinear", {{0, 0}, {1, 1}, {2, 2}}, false},
      {"two points", {{0, 0}, {1, 5}}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPolygonNegative2D(c.points), c.negative) << c.name;
    std::vector<DPoint2> d2;
    std::vector<DPoint3> d3;
    for (const Point2& p : c.points) {
      d2.push_back({p.x, p.y});
      // The third coordinate is a decoy: this variant must wind over x and y and agree with the
      // other two.
      d3.push_back({p.x, p.y, 99.0});
    }
    EXPECT_EQ(IsPolygonNegative2DDouble(d2), c.negative) << c.name;
    EXPECT_EQ(IsPolygonNegative2DFromDPoint3(d3), c.negative) << c.name;
  }
}

// With this rule a point on the common edge of two squares laid side by side belongs to just one
// of them: (1, 0.5) is on the right edge here and on the neighbour's left one.
TEST(PolylineMeasureTest, PointInUnitSquareClaimsRightAndTopEdges) {
  const std::vector<Point2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    Point2 point;
    bool inside;
  };
  const std::vector<Case> cases = {
      {{0.5f, 0.5f}, true},  {{1.0f, 0.5f}, true},  {{0.5f, 1.0f}, true},   {{0.0f, 0.5f}, false},
      {{0.5f, 0.0f}, false}, {{1.5f, 0.5f}, false}, {{-0.1f, 0.5f}, false}, {{0.5f, 2.0f}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointInPolygon2D(square, c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
  EXPECT_FALSE(IsPointInPolygon2D({{0, 0}, {1, 1}}, {0.5f, 0.5f}));
  // NaN compares false with everything, so it must come out as outside and not slip through a
  // range test.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(IsPointInPolygon2D(square, {nan, 0.5f}));
}

TEST(PolylineMeasureTest, PointInConcavePolygon) {
  // A U shape: the notch between x = 1 and x = 2 above z = 1 is outside.
  const std::vector<Point2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  EXPECT_TRUE(IsPointInPolygon2D(u, {0.5f, 2.0f}));
  EXPECT_TRUE(IsPointInPolygon2D(u, {2.5f, 2.0f}));
  // At z = 2 a ray towards +x from x = 1.5 meets the sides at x = 2 and x = 3, an even number,
  // hence outside; from x = 0.5 it meets three.
  EXPECT_FALSE(IsPointInPolygon2D(u, {1.5f, 2.0f}));
  EXPECT_TRUE(IsPointInPolygon2D(u, {1.5f, 0.5f}));
}

TEST(PolylineMeasureTest, PointInPolygonXZReadsGroundCoordinates) {
  Polyline polyline;
  // The query's second coordinate is z. The heights differ from corner to corner, so using y would
  // change the shape.
  polyline.points = {{0, 100, 0}, {1, -100, 0}, {1, 5, 1}, {0, 0, 1}};
  polyline.closed = false;  // not looked at
  EXPECT_TRUE(IsPointInPolygonXZ(polyline, {0.5f, 0.5f}));
  EXPECT_TRUE(IsPointInPolygonXZ(polyline, {1.0f, 0.5f}));
  EXPECT_FALSE(IsPointInPolygonXZ(polyline, {0.0f, 0.5f}));
  EXPECT_FALSE(IsPointInPolygonXZ(polyline, {0.5f, 1.5f}));
}

TEST(PolylineMeasureTest, PointInPolygonDistanceReadsStridedDoubles) {
  // The square lies in (x, z); y holds a different shape that must not be read.
  const std::vector<DPoint3> square = {{0, 50, 0}, {10, -50, 0}, {10, 50, 10}, {0, -50, 10}};
  // Both pointers aim into the first point, so successive values lie one DPoint3 apart and the
  // function must step over whole points.
  const double* xs = &square[0].x;
  const double* zs = &square[0].z;
  struct Case {
    double x, z;
    bool inside, nearEdge;
  };
  const std::vector<Case> cases = {
      {5, 5, true, false},      {5, 0.005, true, true},  // within 0.01 of the bottom edge
      {20, 0.005, false, true},  // near the line through the edge, far from the edge itself
      {5, -1, false, false},    {9.995, 5, true, true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails.
    bool nearEdge = !c.nearEdge;
    EXPECT_EQ(PointInPolygonDistanceDouble(c.x, c.z, xs, zs, 4, &nearEdge), c.inside)
        << c.x << ", " << c.z;
    EXPECT_EQ(nearEdge, c.nearEdge) << c.x << ", " << c.z;
  }
  // Two points enclose nothing, and the flag that goes in as true must still be written as false.
  bool nearEdge = true;
  EXPECT_FALSE(PointInPolygonDistanceDouble(5, 5, xs, zs, 2, &nearEdge));
  EXPECT_FALSE(nearEdge);
  // A repeated point (zero-length edge) changes nothing.
  const std::vector<DPoint3> repeated = {
      {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  // The flag is optional: null is accepted.
  EXPECT_TRUE(PointInPolygonDistanceDouble(5, 5, &repeated[0].x, &repeated[0].z, 5, nullptr));
}

TEST(PolylineMeasureTest, Lengths) {
  const std::vector<Point3> path = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
  // The segments measure 5 (a 3-4-5 triangle) and 12; the closing one back to the origin is sqrt(9
  // + 16 + 144) = 13.
  EXPECT_FLOAT_EQ(GetPolylineLength(path, false), 17.0f);
  EXPECT_FLOAT_EQ(GetPolylineLength(path, true), 17.0f + 13.0f);
  EXPECT_FLOAT_EQ(GetPolylineLength({}, true), 0.0f);
  EXPECT_FLOAT_EQ(GetPolylineLength({{1, 2, 3}}, true), 0.0f);

  // On the ground the 4 of height drops out, leaving 3 and 12 and a closing side of sqrt(153),
  // about 12.37.
  EXPECT_FLOAT_EQ(GetPolylineLengthXZ(path.data(), 3, false), 3.0f + 12.0f);
  EXPECT_FLOAT_EQ(GetPolylineLengthXZ(path.data(), 3, true),
                  3.0f + 12.0f + std::hypot(3.0f, 12.0f));
  EXPECT_FLOAT_EQ(GetPolylineLengthXZ(path.data(), 0, true), 0.0f);

  const std::vector<Point2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_FLOAT_EQ(GetPolylineLength2D(square, false), 6.0f);
  EXPECT_FLOAT_EQ(GetPolylineLength2D(square, true), 8.0f);
}

TEST(PolylineMeasureTest, AreaIgnoresWindingAndHeight) {
  std::vector<Point3> square = {{0, 1, 0}, {10, 5, 0}, {10, 0, 10}, {0, 2, 10}};
  EXPECT_FLOAT_EQ(GetPolygonAreaXZ(square), 100.0f);
  // Reversing flips the sign of the shoelace sum, so the result has to be its absolute value.
  std::reverse(square.begin(), square.end());
  EXPECT_FLOAT_EQ(GetPolygonAreaXZ(square), 100.0f);
  EXPECT_FLOAT_EQ(GetPolygonAreaXZ({{0, 0, 0}, {10, 0, 0}}), 0.0f);
}

// Each test gets a fresh fixture, so its first walk begins at cursor 0 and distance 0 unless the
// test sets them. The square is 30 long when open and 40 when closed.
class PolylineWalkTest : public ::testing::Test {
 protected:
  // A closed square of side 10 in the ground plane.
  std::vector<Point3> square_ = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  // Index of the segment the last walk ended on, from point i to point i + 1; an open walk that
  // ran out leaves 3, the last point.
  int cursor_ = 0;
  // Length up to the start of segment cursor_, such as 20 after Walk(29, false). A closed walk
  // past the end, or one held by a stop flag, stores the requested distance instead.
  float cursorDistance_ = 0.0f;
  Point3 out_;

  Point3 Walk(float s, bool closed, const uint8_t* stops = nullptr) {
    GetPolylinePointAtDistance(square_, s, out_, cursor_, cursorDistance_, closed, stops);
    return out_;
  }
};

// The closing side is segment 3, from (0, 0, 10) to the origin, so 35 lies 5 into it. Past the
// full 40 the result is the last listed point, not the start.
TEST_F(PolylineWalkTest, ClosedWalkUsesClosingSideButNeverWrapsPastTheEnd) {
  ExpectNear3(Walk(35, true), {0, 0, 5});
  EXPECT_EQ(cursor_, 3);
  ExpectNear3(Walk(45, true), {0, 0, 10});
  EXPECT_EQ(cursor_, 3);
  EXPECT_FLOAT_EQ(cursorDistance_, 45.0f);
}

TEST_F(PolylineWalkTest, GrowingDistancesContinueFromTheCursor) {
  const std::vector<std::pair<float, Point3>> steps = {
      {0, {0, 0, 0}}, {4, {4, 0, 0}}, {10, {10, 0, 0}}, {15, {10, 0, 5}}, {29, {1, 0, 10}}};
  for (const auto& [s, expected] : steps) ExpectNear3(Walk(s, false), expected);
  // 29 lies 9 into segment 2, which starts at 20.
  EXPECT_EQ(cursor_, 2);
  EXPECT_FLOAT_EQ(cursorDistance_, 20.0f);
  // A closed walk restarts from the beginning for a distance before the cursor.
  ExpectNear3(Walk(5, true), {5, 0, 0});
  EXPECT_EQ(cursor_, 0);
}

TEST_F(PolylineWalkTest, OpenWalkEndsAtTheLastPoint) {
  ExpectNear3(Walk(100, false), {0, 0, 10});
  EXPECT_EQ(cursor_, 3);
  // Back at the start: an open walk cannot go back past its cursor, except to distance 0.
  ExpectNear3(Walk(5, false), {0, 0, 10});
  ExpectNear3(Walk(0, false), {0, 0, 0});
  EXPECT_EQ(cursor_, 0);
}

TEST_F(PolylineWalkTest, StopFlagHoldsTheWalkAtAFlaggedVertex) {
  const uint8_t stops[4] = {0, 1, 0, 0};
  // Distance 12 would be 2 beyond vertex 1, but its flag holds the walk there.
  ExpectNear3(Walk(12, false, stops), {10, 0, 0});
  EXPECT_EQ(cursor_, 1);
  EXPECT_FLOAT_EQ(cursorDistance_, 12.0f);
  // The held walk recorded 12 at vertex 1, so 14 goes only 14 - 12 = 2 into the next segment, not
  // 4.
  ExpectNear3(Walk(14, false, stops), {10, 0, 2});
}

TEST_F(PolylineWalkTest, DegenerateListsAndCursors) {
  Point3 out{7, 7, 7};
  int cursor = 5;
  float distance = 3;
  GetPolylinePointAtDistance({}, 4, out, cursor, distance, true);
  ExpectNear3(out, {0, 0, 0});
  EXPECT_EQ(cursor, 0);
  GetPolylinePointAtDistance({{1, 2, 3}}, 4, out, cursor, distance, false);
  ExpectNear3(out, {1, 2, 3});
  // A cursor left over from a longer list starts over.
  cursor_ = 40;
  cursorDistance_ = 1000;
  ExpectNear3(Walk(5, false), {5, 0, 0});
  // NaN walks to the end and stops.
  cursor_ = 0;
  cursorDistance_ = 0;
  ExpectNear3(Walk(std::numeric_limits<float>::quiet_NaN(), true), {0, 0, 10});
  // Repeated points (zero-length segments) are passed over.
  square_ = {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}};
  // The list has changed, so the old cursor and distance no longer fit it and must be reset
  // together.
  cursor_ = 0;
  cursorDistance_ = 0;
  ExpectNear3(Walk(5, false), {5, 0, 0});
}

TEST(PolylineMeasureTest, GroundWalkMeasuresXZAndInterpolatesHeight) {
  const std::vector<Point3> ramp = {{0, 0, 0}, {10, 100, 0}};
  Point3 out;
  int cursor = 0;
  float distance = 0;
  GetPolylinePointAtDistanceXZ(ramp, 5, out, cursor, distance, false);
  ExpectNear3(out, {5, 50, 0});
}

TEST(PolylineMeasureTest, DoubleWalks) {
  const std::vector<DPoint2> line = {{0, 0}, {10, 0}, {10, 10}};
  DPoint2 out2;
  int cursor = 0;
  double distance = 0;
  GetPolylinePointAtDistance2DDouble(line, 15, out2, cursor, distance);
  EXPECT_DOUBLE_EQ(out2.x, 10);
  EXPECT_DOUBLE_EQ(out2.y, 5);
  EXPECT_EQ(cursor, 1);
  GetPolylinePointAtDistance2DDouble(line, 50, out2, cursor, distance);
  EXPECT_DOUBLE_EQ(out2.y, 10);
  GetPolylinePointAtDistance2DDouble({}, 50, out2, cursor, distance);
  EXPECT_EQ(cursor, 0);

  const std::vector<DPoint3> line3 = {{0, 0, 0}, {0, 0, 0}, {0, 10, 0}};
  DPoint3 out3;
  cursor = 0;
  distance = 0;
  GetPolylinePointAtDistanceDouble(line3, 2.5, out3, cursor, distance);
  EXPECT_DOUBLE_EQ(out3.y, 2.5);
}

TEST(PolylineMeasureTest, ClosestPointOnPolyline) {
  const std::vector<Point3> path = {{0, 0, 0}, {10, 10, 0}, {10, 10, 10}};
  Point3 out;
  float distance = 0;
  int segment = -1;
  float parameter = -1;
  // On the ground the foot of the query is half way along segment 0 and 3 away. If heights
  // counted, the parameter would be 50 / 200 = 0.25 and the point (2.5, 2.5, 0).
  FindClosestPointOnPolyline(out, {5, 0, -3}, path, false, &distance, &segment, &parameter,
                             /*ignoreY=*/true);
  ExpectNear3(out, {5, 5, 0});  // y comes from the segment
  EXPECT_NEAR(distance, 3.0f, 1e-5f);
  EXPECT_EQ(segment, 0);
  EXPECT_NEAR(parameter, 0.5f, 1e-6f);

  // Beyond the end: clamped point, unclamped parameter.
  FindClosestPointOnPolyline(out, {10, 10, 14}, path, false, &distance, &segment, &parameter);
  ExpectNear3(out, {10, 10, 10});
  EXPECT_EQ(segment, 1);
  // The query projects 14 along a segment of length 10, so a parameter above 1 tells the caller it
  // lies past the end.
  EXPECT_NEAR(parameter, 1.4f, 1e-6f);

  // The closing segment only counts when closed.
  FindClosestPointOnPolyline(out, {5, 5, 5}, path, true, &distance, &segment, nullptr);
  // Segment 2 runs from the last point back to the origin and passes exactly through (5, 5, 5).
  EXPECT_EQ(segment, 2);

  // A single point of an open list: no segment, the query itself and 9999999.
  FindClosestPointOnPolyline(out, {1, 2, 3}, {{5, 5, 5}}, false, &distance, &segment, nullptr);
  ExpectNear3(out, {1, 2, 3});
  EXPECT_FLOAT_EQ(distance, 9999999.0f);
  // This index is the same as for a real first segment, so it does not show that none was found;
  // the distance does.
  EXPECT_EQ(segment, 0);
}

TEST(PolylineMeasureTest, FractionAlongPolyline) {
  const std::vector<Point3> path = {{0, 0, 0}, {10, 3, 0}, {20, 0, 0}};
  EXPECT_FLOAT_EQ(GetFractionAlongPolyline({20, 0, 0}, path, false), 1.0f);
  // The foot on the ground is 5 of 20 along. If heights counted, it would fall 50 / 109 along the
  // first segment, giving about 0.23.
  EXPECT_FLOAT_EQ(GetFractionAlongPolyline({5, 0, 2}, path, false), 0.25f);
  EXPECT_FLOAT_EQ(GetFractionAlongPolyline({-5, 0, 0}, path, false), 0.0f);
  EXPECT_FLOAT_EQ(GetFractionAlongPolyline({5, 0, 2}, {}, false), 0.0f);
  // All points in one place: the total counts as 1 and the result stays within [0, 1].
  EXPECT_FLOAT_EQ(GetFractionAlongPolyline({5, 0, 2}, {{1, 0, 1}, {1, 0, 1}}, false), 0.0f);
}

TEST(PolylineMeasureTest, NearestCrossingOfACutWithAnOutline) {
  const std::vector<Point3> square = {{0, 5, 0}, {10, 5, 0}, {10, 5, 10}, {0, 5, 10}};
  Point3 out{-1, -1, -1};
  float distanceSquared = 0;
  // From inside through the right side: segment 1 at (10, 0, 4).
  EXPECT_EQ(FindNearestCrossingXZ({5, 9, 4}, {15, 9, 4}, square, out, distanceSquared), 1);
  // The crossing comes back at height 0, whatever the heights of the cut (9) and the outline (5).
  ExpectNear3(out, {10, 0, 4});
  EXPECT_NEAR(distanceSquared, 25.0f, 1e-3f);
  // Right across: the crossing nearer to the start wins (the closing side here).
  EXPECT_EQ(FindNearestCrossingXZ({-5, 0, 4}, {15, 0, 4}, square, out, distanceSquared), 3);
  // The cut meets side 3 at x = 0 and side 1 at x = 10, at squared distances 25 and 225 from its
  // start.
  ExpectNear3(out, {0, 0, 4});
  // A cut that stops short: -1, out unchanged.
  out = {-1, -1, -1};
  EXPECT_EQ(FindNearestCrossingXZ({2, 0, 2}, {8, 0, 8}, square, out, distanceSquared), -1);
  ExpectNear3(out, {-1, -1, -1});
  // Unlike the point, the distance is written even without a crossing: it is the square of
  // 9999999.
  EXPECT_FLOAT_EQ(distanceSquared, 9.999998e13f);
  EXPECT_EQ(FindNearestCrossingXZ({2, 0, 2}, {8, 0, 8}, {}, out, distanceSquared), -1);
}

// Stub surface that knows heights only at the exact (x, z) pairs put into its table. Elsewhere it
// reports a miss and leaves the caller's height unwritten. The mask does not affect the answer; it
// is only kept for the test to inspect.
class GroundSurface : public SurfaceHeightSource {
 public:
  std::map<std::pair<float, float>, float> heights;
  // Mutable because the query that records it is const.
  mutable uint32_t lastMask = 0;
  bool PickSurfaceHeight(float x, float z, uint32_t mask, float* height) const override {
    lastMask = mask;
    auto it = heights.find({x, z});
    if (it == heights.end()) return false;
    *height = it->second;
    return true;
  }
};

TEST(PolylineMeasureTest, LowestSceneHeight) {
  GroundSurface surface;
  surface.heights[{1, 1}] = 12.0f;
  surface.heights[{2, 2}] = 7.0f;
  // The points' own heights of 500 must not enter the result; only their x and z are looked up.
  const std::vector<Point3> points = {{1, 500, 1}, {2, 500, 2}};
  EXPECT_FLOAT_EQ(GetLowestSceneHeight(points.data(), 2, &surface), 7.0f);
  EXPECT_EQ(surface.lastMask, 0x30000u);
  // A miss contributes 0.
  const std::vector<Point3> withMiss = {{1, 0, 1}, {3, 0, 3}};
  EXPECT_FLOAT_EQ(GetLowestSceneHeight(withMiss.data(), 2, &surface), 0.0f);
  surface.heights[{4, 4}] = -3.0f;
  const std::vector<Point3> below = {{4, 0, 4}, {3, 0, 3}};
  // The miss counts as 0 here too, but -3 is lower, so negative heights are not clamped.
  EXPECT_FLOAT_EQ(GetLowestSceneHeight(below.data(), 2, &surface), -3.0f);
  EXPECT_FLOAT_EQ(GetLowestSceneHeight(nullptr, 0, &surface), 0.0f);
  EXPECT_FLOAT_EQ(GetLowestSceneHeight(points.data(), 2, nullptr), 0.0f);
}

}  // namespace
}  // namespace caldrix
