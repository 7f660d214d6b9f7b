#include "foundation/math/lines.h"

#include <gtest/gtest.h>

#include <limits>

namespace caldrix {
namespace {

constexpr float kNaNCoord = std::numeric_limits<float>::quiet_NaN();

TEST(ClosestPointOnSegment, ReportsTheUnclampedParameter) {
  Point3 out;
  float t = 0;
  ClosestPointOnSegment(out, {4, 1, 0}, {0, 0, 0}, {2, 0, 0}, &t, false);
  EXPECT_EQ(t, 2.0f);
  EXPECT_EQ(out, (Point3{4, 0, 0}));
  ClosestPointOnSegment(out, {4, 1, 0}, {0, 0, 0}, {2, 0, 0}, &t, true);
  EXPECT_EQ(t, 2.0f);
  EXPECT_EQ(out, (Point3{2, 0, 0}));
  ClosestPointOnSegment(out, {4, 1, 0}, {1, 1, 1}, {1, 1, 1}, &t, true);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(out, (Point3{1, 1, 1}));

  Point2 out2;
  ClosestPointOnSegment2D(out2, {1, 5}, {0, 0}, {0, 2}, &t, false);
  EXPECT_EQ(t, 2.5f);
  EXPECT_EQ(out2, (Point2{0, 5}));
  // In 2D a segment with squared length up to 1e-5 counts as a point.
  ClosestPointOnSegment2D(out2, {1, 5}, {0, 0}, {0, 0.003f}, &t, false);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(out2, (Point2{0, 0}));
}

TEST(DistanceToLineSquaredDouble, MeasuresToTheInfiniteLine) {
  EXPECT_DOUBLE_EQ(DistanceToLineSquaredDouble({5, 3, 0}, {0, 0, 0}, {1, 0, 0}), 9.0);
  EXPECT_DOUBLE_EQ(DistanceToLineSquaredDouble({-5, 0, 4}, {0, 0, 0}, {1, 0, 0}), 16.0);
  EXPECT_EQ(DistanceToLineSquaredDouble({5, 3, 0}, {1, 1, 1}, {1, 1, 1}), 0.0);
}

TEST(ClosestPointsOfLines, SkewLinesInEveryVersion) {
  Point3 a;
  Point3 b;
  float s = 0;
  float t = 0;
  ASSERT_TRUE(
      ClosestPointsOfLines({0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, a, b, &s, &t, false));
  EXPECT_EQ(a, (Point3{1, 0, 0}));
  EXPECT_EQ(b, (Point3{1, 0, 1}));
  EXPECT_EQ(s, 0.5f);
  EXPECT_EQ(t, 0.5f);

  DPoint3 da;
  DPoint3 db;
  double ds = 0;
  double dt = 0;
  ASSERT_TRUE(ClosestPointsOfLinesDouble({0, 0, 0}, {2, 0, 0}, {3, -1, 1}, {3, 1, 1}, da, db, &ds,
                                         &dt, true));
  EXPECT_EQ(ds, 1.0);  // 1.5 clamped on its own; t is not recomputed
  EXPECT_EQ(dt, 0.5);
  EXPECT_EQ(da, (DPoint3{2, 0, 0}));

  Point2 p;
  Point2 q;
  ASSERT_TRUE(IntersectLines2D({0, 0}, {4, 4}, {0, 4}, {4, 0}, p, q, &s, &t, true));
  EXPECT_EQ(p, (Point2{2, 2}));
  EXPECT_EQ(q, (Point2{2, 2}));
  DPoint2 dp;
  DPoint2 dq;
  ASSERT_TRUE(IntersectLines2DDouble({0, 0}, {1, 0}, {5, -1}, {5, 1}, dp, dq, &ds, &dt, false));
  EXPECT_EQ(ds, 5.0);
  EXPECT_EQ(dq, (DPoint2{5, 0}));
}

TEST(ClosestPointsOfLines, ParallelOrDegenerateLeaveTheOutputs) {
  const Point3 marker{7, 7, 7};
  struct Case {
    Point3 a0, a1, b0, b1;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 1, 0}},  // parallel
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}},  // zero-length b
      {{2, 2, 2}, {2, 2, 2}, {0, 1, 0}, {0, 1, 1}},  // zero-length a
      {{0, 0, 0}, {kNaNCoord, 0, 0}, {0, 1, 0}, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    Point3 a = marker;
    Point3 b = marker;
    EXPECT_FALSE(ClosestPointsOfLines(c.a0, c.a1, c.b0, c.b1, a, b, nullptr, nullptr, true));
    EXPECT_EQ(a, marker);
    EXPECT_EQ(b, marker);
  }
  // The double version treats a cosine of 0.999999999848 (about 1e-5 rad) as parallel.
  DPoint3 a;
  DPoint3 b;
  EXPECT_FALSE(ClosestPointsOfLinesDouble({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1 + 1e-6, 0}, a, b,
                                          nullptr, nullptr, false));
  EXPECT_TRUE(ClosestPointsOfLinesDouble({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1 + 1e-4, 0}, a, b,
                                         nullptr, nullptr, false));
}

TEST(SegmentsIntersect2D, CountsTheStartOfBButNotOfA) {
  struct Case {
    Point2 a0, a1, b0, b1;
    bool crosses;
  };
  const Case cases[] = {
      {{0, 0}, {2, 0}, {0, -1}, {0, 1}, false},  // crossing at a0
      {{-1, 0}, {1, 0}, {0, 0}, {0, 1}, true},   // crossing at b0
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {{0, 0}, {2, 2}, {3, 0}, {5, 2}, false},              // rejected by the integer pre-test
      {{0, 0}, {1, 0}, {0.5f, 0.5f}, {0.5f, 0.1f}, false},  // same unit cell, no crossing
      {{0, 0}, {4, 0}, {1, 0}, {3, 0}, false},              // collinear overlap
      {{0, 0}, {4, 0}, {0, 1}, {4, 1}, false},              // parallel
      {{-2.5f, 0.5f}, {-0.5f, 0.5f}, {-1.5f, 0}, {-1.5f, 1}, true},
      {{0, 0}, {kNaNCoord, 1}, {0, 1}, {1, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentsIntersect2D(c.a0, c.a1, c.b0, c.b1), c.crosses)
        << c.a0.x << "," << c.a0.y << " " << c.b0.x << "," << c.b0.y;
  }
}

TEST(CollectSegmentCrossings, SortedFromAWithSkippedEdges) {
  const std::vector<Point2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  std::vector<Point2> out = {{99, 99}};
  CollectSegmentCrossings({12, 5}, {-2, 5}, square, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], (Point2{10, 5}));
  EXPECT_EQ(out[1], (Point2{0, 5}));
  const std::vector<std::uint8_t> skip = {0, 1, 0, 0};  // edge 1 runs (10,0)–(10,10)
  CollectSegmentCrossings({12, 5}, {-2, 5}, square, out, &skip);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], (Point2{0, 5}));
  CollectSegmentCrossings({1, 1}, {1, 1}, square, out);
  EXPECT_TRUE(out.empty());
  CollectSegmentCrossings({12, 5}, {-2, 5}, {{0, 0}, {10, 0}}, out);
  EXPECT_TRUE(out.empty());
  CollectSegmentCrossings({kNaNCoord, 5}, {-2, 5}, square, out);
  EXPECT_TRUE(out.empty());
}

TEST(MovingPointHitTime, FindsTheEarliestContact) {
  // A point moving up through a fixed horizontal segment at y = 1 hits at t = 0.5.
  DPoint2 hit;
  EXPECT_NEAR(MovingPointHitTime({0, 0}, {0, 2}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}, &hit), 0.5,
              1e-12);
  EXPECT_NEAR(hit.y, 1.0, 1e-12);
  // A point that starts on the segment hits at 0.
  EXPECT_EQ(MovingPointHitTime({0, 1}, {0, 3}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}), 0.0);
  // A segment moving down onto a fixed point (the quadratic's linear case).
  EXPECT_NEAR(MovingPointHitTime({0, 0}, {0, 0}, {-1, 4}, {1, 4}, {-1, -4}, {1, -4}), 0.5, 1e-12);
  // A shrinking segment that passes the point's line beside it: no hit.
  EXPECT_EQ(MovingPointHitTime({5, 0}, {5, 2}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}, &hit), 9999999.0);
  EXPECT_EQ(hit, (DPoint2{0, 0}));
  // Boxes that do not overlap, and not-finite input.
  EXPECT_EQ(MovingPointHitTime({50, 50}, {60, 60}, {-1, 1}, {1, 1}, {-1, 1}, {1, 1}), 9999999.0);
  EXPECT_EQ(MovingPointHitTime({0, 0}, {0, 2}, {-1, kNaNCoord}, {1, 1}, {-1, 1}, {1, 1}),
            9999999.0);
}

}  // namespace
}  // namespace caldrix
