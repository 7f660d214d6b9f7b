#include "foundation/curves/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/curves/curvecorners.h"
#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "foundation/surfaceheight.h"

namespace caldrix {
namespace {

void ExpectNear(const Point3& a, const Point3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

using test::Corners;

Point3 Bezier(const Point3& p, const Point3& c0, const Point3& c1, const Point3& q, float t) {
  const float s = 1 - t;
  return (s * s * s) * p + (3 * s * s * t) * c0 + (3 * s * t * t) * c1 + (t * t * t) * q;
}

// A surface at a fixed height that remembers the last mask it was asked with.
struct FlatSurface : SurfaceHeightSource {
  float height = 0.0f;
  bool hits = true;
  mutable uint32_t lastMask = 0;
  bool PickSurfaceHeight(float, float, uint32_t mask, float* out) const override {
    lastMask = mask;
    *out = height;
    return hits;
  }
};

TEST(CurveTest, NewCurve) {
  const Curve curve;
  EXPECT_TRUE(curve.points.empty());
  EXPECT_FALSE(curve.closed);
  EXPECT_EQ(curve.nextId, 1000);
  EXPECT_EQ(curve.GetMaxPointId(), 1000);
  EXPECT_TRUE(curve.GetBounds().IsEmpty());
}

TEST(CurveTest, SetPointsNumbersTypesAndOrients) {
  // Counter-clockwise seen on the x-z chart: its Newell normal points down, so it is turned.
  const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  Curve curve;
  curve.nextId = 2000;
  ASSERT_TRUE(curve.SetPoints(square, nullptr, true));
  ASSERT_EQ(curve.points.size(), 4u);
  EXPECT_EQ(curve.nextId, 1004);
  EXPECT_TRUE(curve.closed);
  EXPECT_EQ(curve.points[0].position, square[3]);
  EXPECT_EQ(curve.points[3].position, square[0]);
  for (const CurvePoint& p : curve.points) {
    EXPECT_EQ(p.type, CurvePoint::kAutoSmooth);
    EXPECT_GE(p.id, 1000);
    EXPECT_LT(p.id, 1004);
  }

  // The same points open keep their order; the types come from the list.
  const std::vector<int32_t> types = {0, 0, 0, 0};
  ASSERT_TRUE(curve.SetPoints(square, &types, false));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(curve.points[i].position, square[i]);
    EXPECT_EQ(curve.points[i].id, 1000 + i);
    EXPECT_EQ(curve.points[i].type, 0);
    EXPECT_EQ(curve.points[i].handleIn, square[i]);
  }
}

TEST(CurveTest, BadPointListsAreRefusedAndTheCurveKept) {
  Curve curve = Corners({{1, 2, 3}, {4, 5, 6}}, false);
  const std::vector<int32_t> shortTypes = {0};
  const std::vector<Point3> three = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<Point3> notANumber = {{0, 0, 0}, {std::nanf(""), 0, 0}};
  const std::vector<Point3> tooMany(Curve::kMaxPoints + 1);
  LogCapture capture;
  EXPECT_FALSE(curve.SetPoints(three, &shortTypes, false));
  EXPECT_FALSE(curve.SetPoints(notANumber, nullptr, false));
  EXPECT_FALSE(curve.SetFromPolyline(notANumber));
  EXPECT_FALSE(curve.SetFromPolyline(tooMany));
  EXPECT_EQ(capture.Count(), 4u);
  ASSERT_EQ(curve.points.size(), 2u);
  EXPECT_EQ(curve.points[1].position, (Point3{4, 5, 6}));
}

TEST(CurveTest, AutomaticTangents) {
  Curve curve;
  ASSERT_TRUE(curve.SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, nullptr, false));
  // The ends of an open curve get their handles on the point.
  EXPECT_EQ(curve.points[0].handleIn, curve.points[0].position);
  EXPECT_EQ(curve.points[0].handleOut, curve.points[0].position);
  EXPECT_EQ(curve.points[2].handleOut, curve.points[2].position);
  ExpectNear(curve.points[1].handleIn, {8, 0, -2});
  ExpectNear(curve.points[1].handleOut, {12, 0, 2});

  // Corners collapse their handles; free points keep theirs.
  curve.points[1].type = CurvePoint::kCorner;
  curve.points[2].type = CurvePoint::kFreeCubic;
  curve.points[2].handleIn = {9, 0, 9};
  curve.UpdateAutoTangents();
  EXPECT_EQ(curve.points[1].handleIn, curve.points[1].position);
  EXPECT_EQ(curve.points[1].handleOut, curve.points[1].position);
  EXPECT_EQ(curve.points[2].handleIn, (Point3{9, 0, 9}));
}

TEST(CurveTest, ArcPointHandlesFollowTheCircle) {
  Curve curve = Corners({{-10, 0, 0}, {0, 3, 10}, {10, 0, 0}}, false);
  curve.points[1].type = CurvePoint::kArc;
  curve.UpdateAutoTangents();
  // Centre (0, 0) and radius 10: the handles lie on the tangent at half the radius, pointing
  // along the travel from the first point to the last, at the point's height.
  ExpectNear(curve.points[1].handleIn, {-5, 3, 10});
  ExpectNear(curve.points[1].handleOut, {5, 3, 10});

  // Travelling the other way turns the tangent round.
  Curve reversed = Corners({{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}}, false);
  reversed.points[1].type = CurvePoint::kArc;
  reversed.UpdateAutoTangents();
  ExpectNear(reversed.points[1].handleOut, {-5, 0, 10});

  // Without a circle (collinear) or at an open end the handles go onto the point.
  Curve line = Corners({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
  line.points[1].type = CurvePoint::kArc;
  line.points[0].type = CurvePoint::kArc;
  line.points[0].handleOut = {1, 1, 1};
  line.UpdateAutoTangents();
  EXPECT_EQ(line.points[1].handleIn, line.points[1].position);
  EXPECT_EQ(line.points[1].handleOut, line.points[1].position);
  EXPECT_EQ(line.points[0].handleOut, line.points[0].position);
}

TEST(CurveTest, ArcPointValidity) {
  Curve curve = Corners({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}}, false);
  for (CurvePoint& p : curve.points) p.type = CurvePoint::kArc;
  Point3 a, b, c;
  EXPECT_FALSE(curve.GetArcPoints(0, &a, &b, &c));
  EXPECT_TRUE(curve.GetArcPoints(1, &a, &b, &c));
  EXPECT_EQ(a, curve.points[0].position);
  EXPECT_EQ(c, curve.points[2].position);
  EXPECT_FALSE(curve.GetArcPoints(2, &a, &b, &c));
  EXPECT_FALSE(curve.GetArcPoints(3, &a, &b, &c));
  EXPECT_FALSE(curve.GetArcPoints(-1, &a, &b, &c));
  curve.closed = true;
  EXPECT_TRUE(curve.GetArcPoints(0, &a, &b, &c));
  EXPECT_EQ(a, curve.points[2].position);
  curve.points.pop_back();  // two points can never form an arc
  EXPECT_FALSE(curve.IsValidArcPoint(0));
  EXPECT_FALSE(curve.IsValidArcPoint(1));
}

TEST(CurveTest, ReverseKeepsSegmentAttributes) {
  Curve curve = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  for (int i = 0; i < 3; ++i) {
    curve.points[i].data[0] = static_cast<float>(i + 1);
    curve.points[i].type = i;
  }
  curve.points[0].handleIn = {-1, 0, 0};
  curve.Reverse(true);
  const Point3 expected[] = {{10, 0, 10}, {10, 0, 0}, {0, 0, 0}};
  const int ids[] = {1001, 1000, 1002};
  const float data[] = {2, 1, 3};
  const int types[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(curve.points[i].position, expected[i]);
    EXPECT_EQ(curve.points[i].id, ids[i]);
    EXPECT_EQ(curve.points[i].data[0], data[i]);
    EXPECT_EQ(curve.points[i].type, types[i]);
  }
  EXPECT_EQ(curve.points[2].handleOut, (Point3{-1, 0, 0}));

  // Without rotateData the data stay with the positions.
  curve.Reverse(false);
  EXPECT_EQ(curve.points[0].data[0], 3.0f);
  EXPECT_EQ(curve.points[0].id, 1000);
}

TEST(CurveTest, SetClosedManagesTheClosingPoint) {
  Curve repeat = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0.000001f}}, false);
  repeat.SetClosed(true, false);
  EXPECT_TRUE(repeat.closed);
  EXPECT_EQ(repeat.points.size(), 3u);

  Curve two = Corners({{0, 0, 0}, {0, 0, 0}}, false);
  two.SetClosed(true, false);
  EXPECT_EQ(two.points.size(), 2u);

  Curve triangle = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  triangle.SetClosed(false, true);
  EXPECT_FALSE(triangle.closed);
  ASSERT_EQ(triangle.points.size(), 4u);
  EXPECT_EQ(triangle.points[3].position, triangle.points[0].position);
  EXPECT_EQ(triangle.points[3].id, 1003);
  EXPECT_EQ(triangle.nextId, 1004);

  // Opening without the closing point, or a curve already ending on its start, adds nothing.
  Curve plain = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  plain.SetClosed(false, false);
  EXPECT_EQ(plain.points.size(), 3u);
}

TEST(CurveTest, SplitStraightSegmentBetweenCorners) {
  Curve curve = Corners({{0, 0, 0}, {8, 0, 0}}, false);
  EXPECT_EQ(curve.SplitSegment(0, 0.5f, -1, false, nullptr, nullptr), 1);
  ASSERT_EQ(curve.points.size(), 3u);
  const CurvePoint& n = curve.points[1];
  EXPECT_EQ(n.position, (Point3{4, 0, 0}));
  EXPECT_EQ(n.handleIn, (Point3{2, 0, 0}));
  EXPECT_EQ(n.handleOut, (Point3{6, 0, 0}));
  EXPECT_EQ(n.type, CurvePoint::kCorner);
  EXPECT_EQ(n.id, 1002);
  curve.UpdateAutoTangents();
  EXPECT_EQ(curve.points[1].handleIn, curve.points[1].position);

  // Nothing after the end of an open curve or outside the list.
  EXPECT_EQ(curve.SplitSegment(2, 0.5f, -1, false, nullptr, nullptr), -1);
  EXPECT_EQ(curve.SplitSegment(-1, 0.5f, -1, false, nullptr, nullptr), -1);
  EXPECT_EQ(curve.points.size(), 3u);

  // Nothing for a parameter beyond the segment's ends, with a log line.
  const float inf = std::numeric_limits<float>::infinity();
  for (float t : {-0.1f, 1.5f, -inf, inf, std::nanf("")}) {
    LogCapture log;
    EXPECT_EQ(curve.SplitSegment(0, t, -1, false, nullptr, nullptr), -1) << t;
    EXPECT_EQ(log.Count(), 1u) << t;
  }
  EXPECT_EQ(curve.points.size(), 3u);
  // The ends themselves are within the segment.
  EXPECT_EQ(curve.SplitSegment(0, 0.0f, -1, false, nullptr, nullptr), 1);
  EXPECT_EQ(curve.SplitSegment(0, 1.0f, -1, false, nullptr, nullptr), 1);
  EXPECT_EQ(curve.points.size(), 5u);
}

TEST(CurveTest, SplitCubicKeepsTheShape) {
  Curve curve = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  curve.points[0].type = CurvePoint::kSmoothCubic;
  curve.points[0].handleOut = {3, 0, -4};
  curve.points[1].type = CurvePoint::kFreeCubic;
  curve.points[1].handleIn = {8, 2, -3};
  const Curve before = curve;
  const float t = 0.3f;
  ASSERT_EQ(curve.SplitSegment(0, t, -1, false, nullptr, nullptr), 1);
  ASSERT_EQ(curve.points.size(), 4u);
  const CurvePoint& p = curve.points[0];
  const CurvePoint& n = curve.points[1];
  const CurvePoint& q = curve.points[2];
  EXPECT_EQ(n.type, CurvePoint::kFreeCubic);
  EXPECT_EQ(p.type, CurvePoint::kFreeCubic);
  const Point3 c0 = before.points[0].handleOut, c1 = before.points[1].handleIn;
  const Point3 p0 = before.points[0].position, q0 = before.points[1].position;
  // Both halves trace the original segment.
  for (float u : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    ExpectNear(Bezier(p.position, p.handleOut, n.handleIn, n.position, u),
               Bezier(p0, c0, c1, q0, u * t));
    ExpectNear(Bezier(n.position, n.handleOut, q.handleIn, q.position, u),
               Bezier(p0, c0, c1, q0, t + u * (1 - t)));
  }

  // The closing segment of a closed curve appends the new point.
  EXPECT_EQ(curve.SplitSegment(3, 0.5f, -1, false, nullptr, nullptr), 4);
  EXPECT_EQ(curve.points.size(), 5u);
  ExpectNear(curve.points[4].position, {5, 0, 5});
}

TEST(CurveTest, SplitArcSegmentStaysOnTheCircle) {
  Curve curve = Corners({{-10, 0, 0}, {0, 0, 10}, {10, 0, 0}}, false);
  curve.points[1].type = CurvePoint::kArc;
  curve.UpdateAutoTangents();
  for (int segment : {0, 1}) {
    Curve copy = curve;
    const int at = copy.SplitSegment(segment, 0.5f, -1, false, nullptr, nullptr);
    ASSERT_EQ(at, segment + 1);
    const CurvePoint& n = copy.points[at];
    EXPECT_EQ(n.type, CurvePoint::kArc);
    EXPECT_NEAR(std::hypot(n.position.x, n.position.z), 10.0f, 1e-3f);
    // Half way along the quarter circle.
    EXPECT_NEAR(std::fabs(n.position.x), 10.0f * std::sin(3.14159265f / 4), 2e-2f);
    EXPECT_EQ(copy.points[0].position, curve.points[0].position);
  }
}

TEST(CurveTest, SplitDataSlotModes) {
  Curve curve = Corners({{0, 0, 0}, {10, 0, 0}}, false);
  curve.points[0].position.y = curve.points[0].handleIn.y = curve.points[0].handleOut.y = 4;
  CurvePoint& p = curve.points[0];
  CurvePoint& q = curve.points[1];
  for (int k = 0; k < 16; ++k) p.data[k] = 2;
  for (int k = 0; k < 16; ++k) q.data[k] = 6;
  p.data[2] = 350;
  q.data[2] = 30;
  int modes[16] = {0, 1, 2, 3, 9};
  modes[5] = 4;
  ASSERT_EQ(curve.SplitSegment(0, 0.25f, -1, false, nullptr, modes), 1);
  const CurvePoint& n = curve.points[1];
  EXPECT_EQ(n.data[0], 2.0f);             // copy
  EXPECT_EQ(n.data[1], 3.0f);             // linear
  EXPECT_NEAR(n.data[2], 360.0f, 1e-3f);  // angle, the short way round: 350 + 40 * 0.25
  EXPECT_EQ(n.data[3], 0.0f);             // zero
  EXPECT_EQ(n.data[4], 2.0f);             // unknown mode copies
  EXPECT_EQ(n.data[5], 0.0f);             // zero and at height 0
  EXPECT_EQ(n.position.y, 0.0f);
  EXPECT_EQ(n.handleIn.y, 0.0f);
}

TEST(CurveTest, SplitHeightSlot) {
  // Points at world heights 10 and 20 (the matrix lifts by 5); slot 0 holds their heights
  // above a base of 2.
  Curve curve = Corners({{0, 5, 0}, {10, 15, 0}}, false);
  curve.points[0].data[0] = 8;
  curve.points[1].data[0] = 18;
  Matrix lift;
  lift.m[3][1] = 5;
  ASSERT_EQ(curve.SplitSegment(0, 0.5f, 0, false, &lift, nullptr), 1);
  const CurvePoint& n = curve.points[1];
  EXPECT_NEAR(n.position.y, 10.0f, 1e-5f);
  EXPECT_NEAR(n.data[0], 13.0f, 1e-4f);  // world 15 above the base 2
  // Handle offsets relative to each point, for all three points.
  EXPECT_NEAR(n.data[1], n.handleIn.y - n.position.y, 1e-4f);
  EXPECT_NEAR(n.data[2], n.handleOut.y - n.position.y, 1e-4f);
  EXPECT_NEAR(curve.points[0].data[2], curve.points[0].handleOut.y - 5.0f, 1e-4f);

  // Measured downwards: the base is above.
  Curve deep = Corners({{0, -10, 0}, {10, -20, 0}}, false);
  deep.points[0].data[0] = 10;  // base 0
  ASSERT_EQ(deep.SplitSegment(0, 0.5f, 0, true, nullptr, nullptr), 1);
  EXPECT_NEAR(deep.points[1].data[0], 15.0f, 1e-4f);
}

TEST(CurveTest, MergeClosePoints) {
  Curve open = Corners({{0, 0, 0}, {0.001f, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10.001f, 0, 0}}, false);
  open.points[0].handleIn = {-1, 0, 0};
  std::vector<int> removed;
  open.MergeClosePoints(0.01f, &removed);
  EXPECT_EQ(removed, std::vector<int>({0, 2}));
  ASSERT_EQ(open.points.size(), 3u);
  EXPECT_EQ(open.points[0].handleIn, (Point3{-1, 0, 0}));
  EXPECT_EQ(open.points[0].type, CurvePoint::kFreeCubic);
  EXPECT_EQ(open.points[2].position, (Point3{10.001f, 0, 0}));

  // The last point of a closed curve merges into the first.
  Curve closed = Corners({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 0.001f}}, true);
  closed.points[3].handleIn = {-2, 0, -2};
  removed.clear();
  closed.MergeClosePoints(0.01f, &removed);
  EXPECT_EQ(removed, std::vector<int>({3}));
  EXPECT_EQ(closed.points.size(), 3u);
  EXPECT_EQ(closed.points[0].handleIn, (Point3{-2, 0, -2}));
  EXPECT_EQ(closed.points[0].type, CurvePoint::kFreeCubic);

  // A run of close points merges into its last point, which takes the run's first handleIn;
  // a closed curve all in one spot keeps one point.
  Curve run = Corners({{0, 0, 0}, {0.004f, 0, 0}, {0.008f, 0, 0}, {0.012f, 0, 0}, {5, 0, 0}}, true);
  run.points[0].handleIn = {-3, 0, 0};
  removed.clear();
  run.MergeClosePoints(0.01f, &removed);
  EXPECT_EQ(removed, std::vector<int>({0, 0, 0}));
  ASSERT_EQ(run.points.size(), 2u);
  EXPECT_EQ(run.points[0].position, (Point3{0.012f, 0, 0}));
  EXPECT_EQ(run.points[0].handleIn, (Point3{-3, 0, 0}));
  Curve spot = Corners({{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, true);
  removed.clear();
  spot.MergeClosePoints(0.01f, &removed);
  EXPECT_EQ(removed, std::vector<int>({0, 0}));
  EXPECT_EQ(spot.points.size(), 1u);
}

TEST(CurveTest, Ids) {
  Curve curve = Corners({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
  curve.points[0].id = 5;
  curve.points[1].id = 9;
  curve.points[2].id = 2;
  EXPECT_EQ(curve.GetMaxPointId(), 1000);
  curve.points[1].id = 1200;
  EXPECT_EQ(curve.GetMaxPointId(), 1200);
  curve.RenumberIds(1003);
  EXPECT_EQ(curve.points[2].id, 1005);
  EXPECT_EQ(curve.nextId, 1006);
}

TEST(CurveTest, TransformAndBounds) {
  Curve curve = Corners({{0, 0, 0}, {10, 2, 4}}, false);
  curve.points[1].handleIn = {50, 50, 50};  // handles are not bounded
  Matrix move;
  move.m[3][0] = 1;
  move.m[3][2] = -1;
  curve.Transform(move);
  EXPECT_EQ(curve.points[1].handleIn, (Point3{51, 50, 49}));
  const Box3 box = curve.GetBounds();
  EXPECT_EQ(box.Min(), (Point3{1, 0, -1}));
  EXPECT_EQ(box.Max(), (Point3{11, 2, 3}));
}

TEST(CurveTest, ApplyHeights) {
  Curve curve = Corners({{0, 9, 0}, {10, 9, 0}}, false);
  curve.points[1].type = CurvePoint::kFreeCubic;
  curve.points[1].data[3] = 2;    // height above the surface
  curve.points[1].data[4] = -1;   // handleIn offset
  curve.points[1].data[5] = 0.5;  // handleOut offset
  Matrix lift;
  lift.m[3][1] = 5;  // local = world - 5

  Curve flat = curve;
  flat.ApplyHeights(lift, 0, 7, -1, false, 9999999, 0);
  for (const CurvePoint& p : flat.points) {
    EXPECT_FLOAT_EQ(p.position.y, 2.0f);
    EXPECT_FLOAT_EQ(p.handleOut.y, 2.0f);
    EXPECT_EQ(p.position.x == 0 || p.position.x == 10, true);  // x and z stay
  }

  FlatSurface ground;
  ground.height = 20;
  Curve draped = curve;
  draped.ApplyHeights(lift, 2, 1, 3, false, 9999999, 0x4u, &ground);
  EXPECT_EQ(ground.lastMask, 0x30004u);
  EXPECT_FLOAT_EQ(draped.points[1].position.y, 20 + 1 + 2 - 5);
  EXPECT_FLOAT_EQ(draped.points[1].handleIn.y, 20 + 1 + 2 - 1 - 5);
  EXPECT_FLOAT_EQ(draped.points[1].handleOut.y, 20 + 1 + 2 + 0.5f - 5);
  EXPECT_FLOAT_EQ(draped.points[0].handleOut.y, draped.points[0].position.y);

  Curve deep = curve;
  deep.ApplyHeights(lift, 1, 0, 3, true, 9999999, 0, &ground);
  EXPECT_FLOAT_EQ(deep.points[1].position.y, 20 - 2 - 5);

  // A miss counts as 0; the result is clamped to [minHeight, 3600].
  ground.hits = false;
  Curve missed = curve;
  missed.ApplyHeights(Matrix(), 1, -50, -1, false, -10, 0, &ground);
  EXPECT_FLOAT_EQ(missed.points[0].position.y, -10.0f);
  ground.hits = true;
  ground.height = 5000;
  Curve high = curve;
  high.ApplyHeights(Matrix(), 4, 0, -1, false, 9999999, 0, &ground);
  EXPECT_EQ(ground.lastMask, 0x90000u);
  EXPECT_FLOAT_EQ(high.points[0].position.y, 3600.0f);
  Curve zero = curve;
  zero.ApplyHeights(Matrix(), 5, 3, -1, false, 9999999, 0, &ground);
  EXPECT_FLOAT_EQ(zero.points[0].position.y, 3.0f);
}

TEST(CurveTest, SetWinding) {
  const std::vector<Point3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  Curve curve = Corners(square, true);
  EXPECT_FALSE(curve.SetWinding(-1));
  EXPECT_FALSE(curve.SetWinding(0));  // already down
  EXPECT_TRUE(curve.SetWinding(1));
  EXPECT_EQ(curve.points[0].position, square[3]);
  EXPECT_FALSE(curve.SetWinding(1));
  EXPECT_TRUE(curve.SetWinding(0));
  EXPECT_EQ(curve.points[0].position, square[0]);

  Curve open = Corners(square, false);
  EXPECT_FALSE(open.SetWinding(1));
  // Without area seen from above (two points, points on a line in plan, an upright outline)
  // a curve faces neither way and keeps its order, however often it is oriented.
  const std::vector<Point3> flat[] = {
      {{0, 0, 0}, {1, 0, 0}},
      {{0, 0, 0}, {1, 0, 1}, {2, 5, 2}},
      {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
  };
  for (const std::vector<Point3>& points : flat) {
    Curve none = Corners(points, true);
    for (int up : {1, 0, 1}) EXPECT_FALSE(none.SetWinding(up)) << points.size();
    EXPECT_EQ(none.points[0].position, points[0]);
    EXPECT_EQ(none.points[0].id, Curve::kFirstId);
  }
}

TEST(CurveTest, ConvertToCubic) {
  Curve curve = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false);
  curve.points[1].type = CurvePoint::kAutoSmooth;
  curve.UpdateAutoTangents();
  const Point3 handle = curve.points[1].handleOut;
  curve.ConvertToCubic();
  for (const CurvePoint& p : curve.points) EXPECT_EQ(p.type, CurvePoint::kFreeCubic);
  EXPECT_EQ(curve.points[1].handleOut, handle);
  EXPECT_EQ(curve.points[0].handleOut, curve.points[0].position);
}

// Every tessellated point of the curve lies within `tolerance` of the circle about the origin.
void ExpectOnCircle(const Curve& curve, float radius, float tolerance) {
  std::vector<Point3> out;
  curve.Tessellate(out, false, nullptr, Curve::kNoValue, 0, 16);
  ASSERT_FALSE(out.empty());
  for (const Point3& p : out) EXPECT_NEAR(std::hypot(p.x, p.z), radius, tolerance);
}

TEST(CurveTest, ConvertArcsToCubicKeepsTheShape) {
  Curve open = Corners({{-10, 0, 0}, {0, 0, 10}, {10, 0, 0}}, false);
  open.points[1].type = CurvePoint::kArc;
  open.UpdateAutoTangents();
  open.ConvertArcsToCubic();
  // Two quarter circles of three points each, sharing the middle one.
  ASSERT_EQ(open.points.size(), 5u);
  ExpectNear(open.points[0].position, {-10, 0, 0});
  ExpectNear(open.points[2].position, {0, 0, 10});
  ExpectNear(open.points[4].position, {10, 0, 0});
  for (const CurvePoint& p : open.points) EXPECT_NE(p.type, CurvePoint::kArc);
  ExpectOnCircle(open, 10, 0.01f);

  // A whole circle of arc points, also against the other winding.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    Curve circle = Corners({{10, 0, 0}, {0, 0, -10}, {-10, 0, 0}, {0, 0, 10}}, true);
    if (reversed) circle.Reverse(false);
    for (CurvePoint& p : circle.points) p.type = CurvePoint::kArc;
    circle.UpdateAutoTangents();
    circle.ConvertArcsToCubic();
    EXPECT_TRUE(circle.closed);
    EXPECT_GE(circle.points.size(), 8u);
    ExpectOnCircle(circle, 10, 0.01f);
  }

  // A corner next to an arc: the arc's neighbours are replaced by the pieces' points.
  Curve mixed = Corners({{0, 0, -20}, {-10, 0, 0}, {0, 0, 10}, {10, 0, 0}}, true);
  mixed.points[2].type = CurvePoint::kArc;
  mixed.ConvertArcsToCubic();
  std::vector<Point3> out;
  mixed.Tessellate(out, false, nullptr, Curve::kNoValue, 0, 16);
  for (const Point3& p : out) {
    if (p.z > 0.01f) {
      EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 0.01f);
    }
  }
}

TEST(CurveTest, ConvertArcsToCubicTurnsUnbuildableArcsIntoCorners) {
  Curve curve =
      Corners({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 1}, {50000, 0, 2}, {100000, 0, 1}}, false);
  curve.points[0].type = CurvePoint::kArc;  // open end
  curve.points[1].type = CurvePoint::kArc;  // collinear
  curve.points[4].type = CurvePoint::kArc;  // radius far beyond 36000
  curve.points[1].handleOut = {7, 7, 7};
  curve.ConvertArcsToCubic();
  ASSERT_EQ(curve.points.size(), 6u);
  for (const CurvePoint& p : curve.points) {
    EXPECT_EQ(p.type, CurvePoint::kCorner);
    EXPECT_EQ(p.handleOut, p.position);
  }
}

TEST(CurveTest, ReversePointLists) {
  std::vector<std::vector<Point3>> lists = {{{1, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}};
  ReversePointLists(lists);
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0].x, 2.0f);  // the lists themselves keep their order
  std::vector<std::vector<DPoint3>> doubles(3);
  doubles[2].push_back({1, 1, 1});
  ReversePointLists(doubles);
  EXPECT_EQ(doubles[0].size(), 1u);
}

}  // namespace
}  // namespace caldrix
