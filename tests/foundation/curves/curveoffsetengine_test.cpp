#include "foundation/curves/curveoffsetengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/lines.h"
#include "foundation/pointexpect.h"

namespace caldrix {
namespace {

using test::ExpectNear3;

// A closed curve of corners through the (x, z) points, in the order given (not reoriented),
// point i with id 1000 + i and data value 0 = i + 1.
Curve CornerCurve(const std::vector<Point2>& xz, bool closed) {
  Curve curve;
  for (size_t i = 0; i < xz.size(); ++i) {
    CurvePoint p;
    p.position = p.handleIn = p.handleOut = {xz[i].x, 0.0f, xz[i].y};
    p.type = CurvePoint::kCorner;
    p.id = Curve::kFirstId + static_cast<int32_t>(i);
    p.data[0] = static_cast<float>(i + 1);
    curve.points.push_back(p);
  }
  curve.closed = closed;
  curve.nextId = Curve::kFirstId + static_cast<int32_t>(xz.size());
  return curve;
}

// A 10 x 10 square facing up (anticlockwise seen from above) and the same square facing down.
const std::vector<Point2> kSquareUp = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<Point2> kSquareDown = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

double Distance2D(const Point3& a, double x, double z) { return std::hypot(a.x - x, a.z - z); }

// Whether two segments of the tessellated closed outline that share no end cross.
bool SelfIntersects(const std::vector<Point3>& outline) {
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2 a0{outline[i].x, outline[i].z};
    const Point2 a1{outline[(i + 1) % n].x, outline[(i + 1) % n].z};
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j + 1 == n) continue;
      const Point2 b0{outline[j].x, outline[j].z};
      const Point2 b1{outline[(j + 1) % n].x, outline[(j + 1) % n].z};
      if (SegmentsIntersect2D(a0, a1, b0, b1)) return true;
    }
  }
  return false;
}

struct SquareCase {
  const char* name;
  const std::vector<Point2>* source;
  float width;
  // The offset of each source point, in the source's order.
  std::vector<Point3> expected;
};

// A square gives its four mitred corners (or the four crossings inside), each a free cubic
// point with both handles on it, in the source's order from the offset of its first point,
// with the ids and data of the points they come from. A positive width moves to the left of
// the direction of travel: outward facing up, inward facing down.
TEST(CurveOffsetTest, SquareGivesItsFourCornersInOrder) {
  const SquareCase cases[] = {
      {"up, outward", &kSquareUp, 10.0f, {{-10, 0, -10}, {-10, 0, 20}, {20, 0, 20}, {20, 0, -10}}},
      {"up, inward", &kSquareUp, -3.0f, {{3, 0, 3}, {3, 0, 7}, {7, 0, 7}, {7, 0, 3}}},
      {"down, inward", &kSquareDown, 2.0f, {{2, 0, 2}, {8, 0, 2}, {8, 0, 8}, {2, 0, 8}}},
      {"down, outward", &kSquareDown, -5.0f, {{-5, 0, -5}, {15, 0, -5}, {15, 0, 15}, {-5, 0, 15}}},
  };
  for (const SquareCase& c : cases) {
    SCOPED_TRACE(c.name);
    Curve curve = CornerCurve(*c.source, true);
    ASSERT_TRUE(curve.Offset(c.width, false));
    EXPECT_TRUE(curve.closed);
    EXPECT_EQ(curve.nextId, 1004);
    ASSERT_EQ(curve.points.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const CurvePoint& p = curve.points[i];
      ExpectNear3(p.position, c.expected[i], 1e-3f);
      ExpectNear3(p.handleIn, p.position, 1e-3f);
      ExpectNear3(p.handleOut, p.position, 1e-3f);
      EXPECT_EQ(p.type, CurvePoint::kFreeCubic);
      EXPECT_EQ(p.id, 1000 + static_cast<int>(i));
      EXPECT_EQ(p.data[0], static_cast<float>(i + 1));
    }
  }
}

TEST(CurveOffsetTest, TinyOrEndlessWidthsFailAndLeaveTheCurve) {
  for (float width : {0.005f, -0.005f, 0.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
    for (bool closed : {true, false}) {
      SCOPED_TRACE(width);
      SCOPED_TRACE(closed);
      Curve curve = CornerCurve(kSquareUp, closed);
      EXPECT_FALSE(curve.Offset(width, true));
      EXPECT_EQ(curve.points.size(), 4u);
      ExpectNear3(curve.points[1].position, {0, 0, 10});
    }
  }
}

TEST(CurveOffsetTest, TessellatorErrorFailsWithAMessage) {
  Curve curve = CornerCurve(kSquareUp, true);
  curve.points[2].position.x = std::numeric_limits<float>::quiet_NaN();
  LogCapture log;
  EXPECT_FALSE(curve.Offset(2.0f, false));
  EXPECT_TRUE(log.Contains("Triangulation error ("));
  EXPECT_EQ(curve.points.size(), 4u);
  ExpectNear3(curve.points[1].position, {0, 0, 10});
}

// A source that crosses itself (a bow tie whose lobes cancel) has no area seen from above, so
// it is not turned round; it keeps one lobe and offsets it as a simple outline. The source runs
// round the kept lobe (0, 0), (0, 10), (5, 5) so that its left, where a positive width goes,
// is the lobe's outside.
TEST(CurveOffsetTest, SelfCrossingSourceKeepsOneLobe) {
  Curve curve = CornerCurve({{0, 0}, {0, 10}, {10, 0}, {10, 10}}, true);
  ASSERT_TRUE(curve.Offset(1.0f, false));
  std::vector<Point3> outline;
  curve.Tessellate(outline);
  EXPECT_FALSE(SelfIntersects(outline));
  float minX = 1e9f, maxX = -1e9f;
  for (const Point3& p : outline) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // The lobe grown by 1: its tip moves out by the square root of 2.
  EXPECT_NEAR(minX, -1.0f, 0.05f);
  EXPECT_NEAR(maxX, 5.0f + std::sqrt(2.0f), 0.05f);
}

// A corner that folds back to within 15 degrees is rounded about the source vertex instead of
// getting a mitre that reaches far out.
TEST(CurveOffsetTest, SpikeGetsARoundJoin) {
  Curve curve = CornerCurve({{0, -10}, {100, 0}, {0, 10}, {-10, 0}}, true);
  curve.SetWinding(1);
  ASSERT_TRUE(curve.Offset(2.0f, false));
  std::vector<Point3> outline;
  curve.Tessellate(outline);
  float farthest = -1e9f;
  for (const Point3& p : outline) farthest = std::max(farthest, p.x);
  // The tip is rounded with the width as radius, where the mitre would stand 20 out.
  EXPECT_NEAR(farthest, 102.0f, 0.3f);
}

// With keepArcs the offset of an arc segment becomes an arc point between two free cubic points
// on the offset circle; without it the arc is fitted with cubic points.
TEST(CurveOffsetTest, ArcsStayArcsWhenAsked) {
  // A square whose top side bulges as an arc of radius 5 about (5, 10).
  Curve source;
  const std::vector<int32_t> types = {0, 0, 4, 0, 0};
  ASSERT_TRUE(
      source.SetPoints({{0, 0, 0}, {0, 0, 10}, {5, 0, 15}, {10, 0, 10}, {10, 0, 0}}, &types, true));
  for (bool keepArcs : {true, false}) {
    SCOPED_TRACE(keepArcs);
    Curve curve;
    curve.points = source.points;
    curve.closed = true;
    ASSERT_TRUE(curve.Offset(2.0f, keepArcs));
    std::vector<int> arcs;
    for (size_t i = 0; i < curve.points.size(); ++i) {
      if (curve.points[i].type == CurvePoint::kArc) arcs.push_back(static_cast<int>(i));
    }
    if (!keepArcs) {
      EXPECT_TRUE(arcs.empty());
      continue;
    }
    ASSERT_EQ(arcs.size(), 1u);
    const int n = static_cast<int>(curve.points.size());
    const CurvePoint& arc = curve.points[arcs[0]];
    EXPECT_NEAR(Distance2D(arc.position, 5, 10), 7.0, 0.05);
    EXPECT_NEAR(arc.position.x, 5.0f, 0.5f);
    for (int side : {-1, 1}) {
      const CurvePoint& end = curve.points[(arcs[0] + side + n) % n];
      EXPECT_EQ(end.type, CurvePoint::kFreeCubic);
      EXPECT_NEAR(Distance2D(end.position, 5, 10), 7.0, 0.05);
    }
  }
}

TEST(CurveOffsetTest, CircleOfArcsBecomesTwoArcs) {
  Curve curve;
  const std::vector<int32_t> types = {4, 4, 4, 4};
  ASSERT_TRUE(curve.SetPoints({{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}}, &types, true));
  ASSERT_TRUE(curve.Offset(3.0f, true));
  ASSERT_EQ(curve.points.size(), 4u);
  int arcs = 0;
  for (const CurvePoint& p : curve.points) {
    EXPECT_NEAR(Distance2D(p.position, 0, 0), 13.0, 0.05);
    arcs += p.type == CurvePoint::kArc ? 1 : 0;
  }
  EXPECT_EQ(arcs, 2);
}

TEST(CurveOffsetTest, OpenCurveMovesToTheLeftOfItsDirection) {
  for (float width : {3.0f, -3.0f}) {
    SCOPED_TRACE(width);
    Curve curve = CornerCurve({{0, 0}, {10, 0}, {20, 0}}, false);
    ASSERT_TRUE(curve.Offset(width, false));
    EXPECT_FALSE(curve.closed);
    ASSERT_EQ(curve.points.size(), 2u);
    ExpectNear3(curve.points.front().position, {0, 0, width}, 1e-3f);
    ExpectNear3(curve.points.back().position, {20, 0, width}, 1e-3f);
  }
}

// An open path whose offset overlaps itself at an inner corner has the loop cut out.
TEST(CurveOffsetTest, OpenCurveLosesItsLoops) {
  Curve curve = CornerCurve({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 3}, {30, 3}}, false);
  ASSERT_TRUE(curve.Offset(2.0f, false));
  std::vector<Point3> path;
  curve.Tessellate(path);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    for (size_t j = i + 2; j + 1 < path.size(); ++j) {
      EXPECT_FALSE(SegmentsIntersect2D({path[i].x, path[i].z}, {path[i + 1].x, path[i + 1].z},
                                       {path[j].x, path[j].z}, {path[j + 1].x, path[j + 1].z}))
          << i << " " << j;
    }
  }
}

// Outward and inward offsets of random star-shaped outlines are simple outlines: whatever the
// corners collapse into, no two of their segments cross.
TEST(CurveOffsetTest, RandomOutlinesOffsetWithoutSelfIntersection) {
  std::mt19937 random(63);
  std::uniform_real_distribution<float> radius(20.0f, 100.0f);
  std::uniform_real_distribution<float> width(-15.0f, 15.0f);
  std::uniform_int_distribution<int> corners(5, 30);
  int offsets = 0;
  for (int round = 0; round < 60; ++round) {
    const int n = corners(random);
    std::vector<Point2> star;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      const float r = radius(random);
      star.push_back({r * std::sin(a), r * std::cos(a)});
    }
    Curve curve = CornerCurve(star, true);
    const float w = width(random);
    SCOPED_TRACE(round);
    SCOPED_TRACE(w);
    if (!curve.Offset(w, round % 2 == 0)) continue;
    ++offsets;
    std::vector<Point3> outline;
    curve.Tessellate(outline);
    EXPECT_FALSE(SelfIntersects(outline));
  }
  EXPECT_GT(offsets, 50);
}

}  // namespace
}  // namespace caldrix
