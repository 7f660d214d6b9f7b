/*
 * Tests how a curve is turned into a polyline, with a record for each vertex telling its source
 * point, its parameter t and its type. Two helpers run the same conversion with and without
 * simplification: the raw samples show the step counts, the simplified form shows what is left for
 * drawing. A vertex with t equal to 0 starts a segment, and the tests count these to find the
 * segments again. Further tests cover arcs, heights taken from a surface, corner flags, and input
 * such as coinciding points or NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/curves/curvecorners.h"
#include "foundation/surfaceheight.h"

namespace caldrix {
namespace {

// Passed for an optional number that is to have no effect, such as the chord limit or the fixed
// height.
constexpr float kNone = Curve::kNoValue;

using test::Corners;

// The two lists run in parallel: info[i] describes points[i].
struct Result {
  std::vector<Point3> points;
  std::vector<PolylineVertexInfo> info;
};

// Tessellates keeping every sample (tolerance 0 removes nothing), so the counts show.
Result Samples(const Curve& curve, bool useIds = false) {
  Result r;
  curve.Tessellate(r.points, useIds, &r.info, kNone, 0, 0, 0.0f);
  return r;
}

// Uses the default settings, so samples that the remaining polyline represents closely enough are
// dropped.
Result Adaptive(const Curve& curve, bool useIds = false) {
  Result r;
  curve.Tessellate(r.points, useIds, &r.info);
  return r;
}

TEST(CurveTessellateTest, NothingFromNoPointsOrOneOpenPoint) {
  // Filled beforehand to show that the output is cleared even when there is nothing to draw.
  std::vector<Point3> out = {{1, 1, 1}};
  Curve().Tessellate(out);
  EXPECT_TRUE(out.empty());
  Corners({{1, 2, 3}}, false).Tessellate(out);
  EXPECT_TRUE(out.empty());
}

TEST(CurveTessellateTest, AdaptiveStepCounts) {
  struct Case {
    float length;
    size_t samples;
  };
  // round(4 x control polygon length), at least 12 and at most 200.
  const Case cases[] = {{1, 12}, {2.9f, 12}, {3.125f, 13}, {10, 40}, {49.9f, 200}, {100, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const Result r = Samples(Corners({{0, 0, 0}, {c.length, 0, 0}}, false));
    EXPECT_EQ(r.points.size(), c.samples);
    ASSERT_EQ(r.info.size(), r.points.size());
    EXPECT_EQ(r.info.front().t, 0.0f);
    EXPECT_EQ(r.points.back(), (Point3{c.length, 0, 0}));
  }
}

TEST(CurveTessellateTest, StraightSegmentSimplifiesToItsEnds) {
  const Result r = Adaptive(Corners({{0, 0, 0}, {10, 0, 0}}, false));
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.points[0], (Point3{0, 0, 0}));
  EXPECT_EQ(r.points[1], (Point3{10, 0, 0}));
  EXPECT_EQ(r.info[0].sourceId, 0);
  EXPECT_EQ(r.info[0].type, 0);
  // An open curve ends with the sample at t 1 of its last segment, which no other segment repeats.
  EXPECT_NEAR(r.info[1].t, 1.0f, 1e-5f);
}

TEST(CurveTessellateTest, FixedSteps) {
  const std::vector<Point3> three = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    Curve curve = Corners(three, closed);
    std::vector<Point3> out;
    std::vector<PolylineVertexInfo> info;
    curve.Tessellate(out, false, &info, kNone, 0, 80);
    // Closing the curve adds a third segment: 3 x 80 samples instead of 2 x 80.
    EXPECT_EQ(out.size(), closed ? 240u : 160u);
    ASSERT_EQ(info.size(), out.size());
    int starts = 0;
    for (const PolylineVertexInfo& i : info) starts += i.t == 0.0f;
    EXPECT_EQ(starts, closed ? 3 : 2);
    EXPECT_EQ(info[80].t, 0.0f);
    EXPECT_EQ(info[80].sourceId, 1);
    EXPECT_EQ(out[80], three[1]);
    // A segment followed by another one leaves out its own end. Its t goes up in steps of 1/80, so
    // sample 79 has 79/80, and the point itself comes as sample 80 with t 0.
    EXPECT_NEAR(info[79].t, 79.0f / 80.0f, 1e-5f);
  }
  // The last point of an open curve is its last control point.
  std::vector<Point3> out;
  Corners(three, false).Tessellate(out, false, nullptr, kNone, 0, 80);
  EXPECT_EQ(out.back(), three[2]);
}

TEST(CurveTessellateTest, CubicSamplesLieOnTheBezier) {
  Curve curve = Corners({{0, 0, 0}, {10, 3, 0}}, false);
  curve.points[0].type = CurvePoint::kFreeCubic;
  curve.points[0].handleOut = {2, 5, 8};
  curve.points[1].type = CurvePoint::kFreeCubic;
  curve.points[1].handleIn = {9, -4, 6};
  std::vector<Point3> out;
  std::vector<PolylineVertexInfo> info;
  curve.Tessellate(out, false, &info, kNone, 0, 17);
  ASSERT_EQ(out.size(), 17u);
  const Point3 p = curve.points[0].position, c0 = curve.points[0].handleOut;
  const Point3 c1 = curve.points[1].handleIn, q = curve.points[1].position;
  for (size_t m = 0; m < out.size(); ++m) {
    // The expected place is worked out from the t that was reported, so the test holds for any
    // spacing of the samples and also ties t to the position.
    const float t = info[m].t, s = 1 - t;
    const Point3 expected =
        (s * s * s) * p + (3 * s * s * t) * c0 + (3 * s * t * t) * c1 + (t * t * t) * q;
    EXPECT_NEAR(out[m].x, expected.x, 1e-3f);
    EXPECT_NEAR(out[m].y, expected.y, 1e-3f);
    EXPECT_NEAR(out[m].z, expected.z, 1e-3f);
    EXPECT_EQ(info[m].type, CurvePoint::kFreeCubic);  // a free point with a kink
  }
  // A free point whose handles are opposite reports smooth.
  curve.points[0].handleIn = {-2, -5, -8};
  curve.Tessellate(out, false, &info, kNone, 0, 3);
  // The last sample still belongs to the segment of point 0 and carries its type, not that of the
  // free point 1 on which it lies.
  EXPECT_EQ(info.back().type, CurvePoint::kSmoothCubic);
}

TEST(CurveTessellateTest, ClosedSquareWithIds) {
  Curve square = Corners({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
  // Gives the ids 1000 to 1003, which cannot be mistaken for the indices 0 to 3 reported without
  // ids.
  square.RenumberIds(1000);
  const Result r = Adaptive(square, true);
  // The sides are straight, so only their starting points remain, and the first point is not
  // repeated at the end.
  ASSERT_EQ(r.points.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.points[i], square.points[i].position);
    EXPECT_EQ(r.info[i].sourceId, 1000 + i);
    EXPECT_EQ(r.info[i].t, 0.0f);
    EXPECT_EQ(r.info[i].type, 0);
  }
  std::vector<uint8_t> flags;
  GetCornerFlags(r.info, flags);
  EXPECT_EQ(flags, std::vector<uint8_t>({1, 1, 1, 1}));
}

// A flag needs both t 0 and a type of 0, 3 or 4. The second sample has type 0 but lies inside its
// segment, and types 1 and 2 are smooth.
TEST(CurveTessellateTest, CornerFlags) {
  const std::vector<PolylineVertexInfo> info = {{0, 0.0f, 0}, {0, 0.5f, 0}, {1, 0.0f, 1},
                                                {2, 0.0f, 2}, {3, 0.0f, 3}, {4, 0.0f, 4}};
  std::vector<uint8_t> flags;
  GetCornerFlags(info, flags);
  EXPECT_EQ(flags, std::vector<uint8_t>({1, 0, 0, 0, 1, 1}));
  // The flags of the call before must be cleared by an empty input.
  GetCornerFlags({}, flags);
  EXPECT_TRUE(flags.empty());
}

TEST(CurveTessellateTest, PointWithoutSourceGivesAStraightSegment) {
  Curve curve = Corners({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}}, false);
  curve.points[0].id = -1;
  curve.points[0].type = CurvePoint::kFreeCubic;
  curve.points[0].handleOut = {10, 0, 30};  // ignored: the segment is straight
  const Result withIds = Samples(curve, true);
  // Two samples for the first segment, less the shared point, then the second segment.
  ASSERT_EQ(withIds.points.size(), 1u + 200u);
  EXPECT_EQ(withIds.info[0].sourceId, -1);
  EXPECT_EQ(withIds.points[1], (Point3{50, 0, 0}));
  // Without ids the segment is still straight, sampled normally.
  const Result withoutIds = Samples(curve, false);
  EXPECT_EQ(withoutIds.info[0].sourceId, 0);
  // A segment of length 50 gets 200 samples, so the first 100 lie inside it. Had the handle at z
  // 30 been followed, their z would rise above 0.
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(withoutIds.points[i].z, 0.0f);
}

TEST(CurveTessellateTest, ArcHalvesLieOnTheCircle) {
  // A, B, C on the circle of radius 10 about (0, 0, 0); B is the arc point.
  Curve curve = Corners({{-10, 0, 0}, {0, 0, 10}, {10, 0, 0}}, false);
  curve.points[1].type = CurvePoint::kArc;
  curve.UpdateAutoTangents();
  for (const Result& r : {Adaptive(curve), Samples(curve)}) {
    ASSERT_GT(r.points.size(), 8u);
    EXPECT_EQ(r.points.front(), curve.points[0].position);
    EXPECT_EQ(r.points.back(), curve.points[2].position);
    bool passesB = false;
    // Lies left of the first point at x -10, so that the first comparison holds too.
    float previousX = -11.0f;
    for (size_t i = 0; i < r.points.size(); ++i) {
      const Point3& p = r.points[i];
      EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 1e-4f);
      EXPECT_GT(p.z, -1e-4f);
      EXPECT_GT(p.x, previousX);  // in the order of travel
      previousX = p.x;
      // The arc point must appear as an exact vertex, although the two halves are sampled
      // separately.
      passesB |= p == curve.points[1].position;
      EXPECT_EQ(r.info[i].type, CurvePoint::kArc);
      // B is at x 0 and starts the second half, so it already counts as source 1.
      EXPECT_EQ(r.info[i].sourceId, p.x < 0 ? 0 : 1);
    }
    EXPECT_TRUE(passesB);
  }
  // The adaptive form stays within the tolerance of the circle between its samples.
  const Result r = Adaptive(curve);
  for (size_t i = 0; i + 1 < r.points.size(); ++i) {
    // The middle of a chord is where it lies furthest from the circle, so checking there covers
    // the whole chord.
    const Point3 mid = (r.points[i] + r.points[i + 1]) * 0.5f;
    EXPECT_LT(10.0f - std::hypot(mid.x, mid.z), 0.0051f);
  }
}

TEST(CurveTessellateTest, ClosedCircleOfArcs) {
  Curve circle = Corners({{10, 0, 0}, {0, 0, -10}, {-10, 0, 0}, {0, 0, 10}}, true);
  for (CurvePoint& p : circle.points) p.type = CurvePoint::kArc;
  const Result r = Adaptive(circle);
  ASSERT_GT(r.points.size(), 16u);
  // Each vertex must lie on the circle through the four points, whose radius is 10.
  for (const Point3& p : r.points) EXPECT_NEAR(std::hypot(p.x, p.z), 10.0f, 1e-4f);
  EXPECT_NE(r.points.back(), r.points.front());  // no duplicate closing point
}

TEST(CurveTessellateTest, CollinearArcPointIsDrawnStraight) {
  Curve curve = Corners({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
  curve.points[1].type = CurvePoint::kArc;
  curve.UpdateAutoTangents();
  const Result r = Adaptive(curve);
  // Three points on a line define no circle. The middle point survives the simplification although
  // it lies on the straight line between its neighbours.
  ASSERT_EQ(r.points.size(), 3u);
  EXPECT_EQ(r.points[1], (Point3{5, 0, 0}));
  for (const PolylineVertexInfo& i : r.info) EXPECT_EQ(i.type, CurvePoint::kFreeCubic);
  for (const Point3& p : Samples(curve).points) EXPECT_EQ(p.z, 0.0f);
}

TEST(CurveTessellateTest, NearlyStraightArcsKeepMorePoints) {
  // The flatter the arc, the smaller the tolerance it is simplified with.
  Curve shallow = Corners({{-100, 0, 0}, {0, 0, 1}, {100, 0, 0}}, false);
  shallow.points[1].type = CurvePoint::kArc;
  shallow.UpdateAutoTangents();
  const Result r = Adaptive(shallow);
  EXPECT_GT(r.points.size(), 10u);
}

// Reports one height everywhere and remembers the mask it was asked with. `lastMask` is mutable
// because the method is const.
struct FixedSurface : SurfaceHeightSource {
  float height = 0.0f;
  mutable uint32_t lastMask = 0;
  bool PickSurfaceHeight(float, float, uint32_t mask, float* out) const override {
    lastMask = mask;
    *out = height;
    return true;
  }
};

TEST(CurveTessellateTest, HeightModesAndRules) {
  Curve curve = Corners({{0, 3, 0}, {10, 3, 0}, {10, -4, 10}}, false);
  std::vector<Point3> out;
  curve.Tessellate(out, false, nullptr, kNone, 5, 0, kNone, kNone);
  EXPECT_EQ(out[0].y, 3.0f);
  EXPECT_EQ(out.back().y, -4.0f);
  // A fixed height replaces the points' own heights, which mode 5 kept in the call before.
  curve.Tessellate(out, false, nullptr, kNone, 5, 0, kNone, 12.0f);
  for (const Point3& p : out) EXPECT_EQ(p.y, 12.0f);

  FixedSurface surface;
  surface.height = 2.0f;
  curve.Tessellate(out, false, nullptr, kNone, 1, 0, kNone, kNone, 0x8u, &surface);
  // The caller's bit 0x8 is kept and 0x10000 is added to it. In the later call a mask of 0 arrives
  // as 0x70000.
  EXPECT_EQ(surface.lastMask, 0x10008u);
  // Mode 1 adds the surface height to the point's own: 3 + 2 is 5 and -4 + 2 is -2.
  EXPECT_EQ(out[0].y, 5.0f);
  EXPECT_EQ(out.back().y, -2.0f);
  curve.Tessellate(out, false, nullptr, kNone, 3, 0, kNone, -kNone, 0, &surface);
  EXPECT_EQ(surface.lastMask, 0x70000u);
  // Mode 3 takes the higher of the two: 3 against 2 stays 3, and -4 against 2 becomes 2.
  EXPECT_EQ(out[0].y, 3.0f);
  EXPECT_EQ(out.back().y, 2.0f);
  // Without a surface every pick misses: surface height 0.
  curve.Tessellate(out, false, nullptr, kNone, 2, 0, kNone, kNone);
  EXPECT_EQ(out[0].y, 3.0f);
}

TEST(CurveTessellateTest, MaxChordSamplesDensely) {
  Curve curve = Corners({{0, 0, 0}, {1, 0, 0}}, false);
  std::vector<Point3> out;
  std::vector<PolylineVertexInfo> info;
  curve.Tessellate(out, false, &info, 0.5f, 0, 0, 0.0f);
  // By its length of 1 this segment would get 12 samples; the chord limit raises that to the
  // maximum.
  EXPECT_EQ(out.size(), 200u);
}

TEST(CurveTessellateTest, ZeroLengthSegments) {
  // Two of the five segments have no length, and the smooth point 2 has a neighbour in the same
  // place, so directions there cannot be found by dividing by a length.
  Curve curve = Corners({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, true);
  curve.points[2].type = CurvePoint::kAutoSmooth;
  curve.UpdateAutoTangents();
  const Result r = Adaptive(curve, true);
  ASSERT_EQ(r.info.size(), r.points.size());
  for (const Point3& p : r.points) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  // Every control point still starts its segment exactly once.
  int starts = 0;
  for (const PolylineVertexInfo& i : r.info) starts += i.t == 0.0f;
  EXPECT_EQ(starts, 5);
}

TEST(CurveTessellateTest, NotANumberDoesNotBreakTheSampling) {
  Curve curve = Corners({{0, 0, 0}, {10, 0, 0}}, false);
  curve.points[1].position.x = std::nanf("");
  std::vector<Point3> out;
  curve.Tessellate(out);
  // The length is NaN as well, and comparisons with it are false, so limits on the step count must
  // still give a usable number. 12 is the smallest count for a normal segment.
  EXPECT_GE(out.size(), 2u);
  EXPECT_LE(out.size(), 12u);
}

}  // namespace
}  // namespace caldrix
