#include "foundation/curves/bezierfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace caldrix {
namespace {

DPoint2 Bezier(const std::vector<DPoint2>& c, size_t segment, double u) {
  const DPoint2* p = &c[4 * segment];
  const double w = 1.0 - u;
  return p[0] * (w * w * w) + p[1] * (3 * w * w * u) + p[2] * (3 * w * u * u) + p[3] * (u * u * u);
}

// The largest distance from the points to the fitted chain (each point against a fine
// sampling of every segment).
double WorstDistance(const std::vector<DPoint2>& control, const std::vector<DPoint2>& points) {
  double worst = 0.0;
  for (const DPoint2& p : points) {
    double best = 1e30;
    for (size_t s = 0; s < control.size() / 4; ++s) {
      for (int k = 0; k <= 400; ++k) {
        const DPoint2 d = Bezier(control, s, k / 400.0) - p;
        best = std::min(best, std::sqrt(Dot(d, d)));
      }
    }
    worst = std::max(worst, best);
  }
  return worst;
}

TEST(FitBezierCurveTest, CollinearPointsGiveOneSegmentOnTheLine) {
  const std::vector<DPoint2> points = {{0, 0}, {3, 3}, {10, 10}};
  std::vector<DPoint2> control;
  FitBezierCurve(control, points, 0, 2, {5, 5}, {-1, -1}, 0.1);
  ASSERT_EQ(control.size(), 4u);
  EXPECT_EQ(control[0], points[0]);
  EXPECT_EQ(control[3], points[2]);
  for (const DPoint2& c : control) EXPECT_NEAR(c.x, c.y, 1e-9);
}

// Points on a quarter circle are fitted within the error (a squared distance) by a short chain
// whose ends and joins are shared.
TEST(FitBezierCurveTest, QuarterCircleFitsWithinTheError) {
  std::vector<DPoint2> points;
  for (int i = 0; i <= 40; ++i) {
    const double a = 1.5707963267948966 * i / 40.0;
    points.push_back({100 * std::cos(a), 100 * std::sin(a)});
  }
  std::vector<DPoint2> control;
  FitBezierCurve(control, points, 0, 40, {0, 1}, {1, 0}, 0.1);
  ASSERT_GE(control.size(), 4u);
  ASSERT_EQ(control.size() % 4, 0u);
  EXPECT_EQ(control.front(), points.front());
  EXPECT_EQ(control.back(), points.back());
  for (size_t s = 1; s < control.size() / 4; ++s) EXPECT_EQ(control[4 * s], control[4 * s - 1]);
  EXPECT_LT(WorstDistance(control, points), std::sqrt(0.1));
}

// Handles of a two-point run point into the segment and are a third of the chord long, even
// when the tangents given point away from it.
TEST(FitBezierCurveTest, TwoPointsGetInwardHandles) {
  const std::vector<DPoint2> points = {{0, 0}, {9, 0}};
  struct Case {
    DPoint2 start;
    DPoint2 end;
  };
  for (const Case& c : {Case{{1, 0}, {-1, 0}}, Case{{-1, 0}, {1, 0}}}) {
    std::vector<DPoint2> control;
    FitBezierCurve(control, points, 0, 1, c.start, c.end, 0.1);
    ASSERT_EQ(control.size(), 4u);
    EXPECT_EQ(control[1], (DPoint2{3, 0}));
    EXPECT_EQ(control[2], (DPoint2{6, 0}));
  }
}

// A sharp corner in the middle of the run ends a segment, and the chain still follows the
// points within the error.
TEST(FitBezierCurveTest, SharpCornerSplitsTheRun) {
  std::vector<DPoint2> points;
  for (int i = 0; i <= 10; ++i) points.push_back({i * 1.0, i * 0.3});
  for (int i = 1; i <= 10; ++i) points.push_back({10 - i * 1.0, 3 + i * 0.3});
  std::vector<DPoint2> control;
  FitBezierCurve(control, points, 0, 20, points[1] - points[0], points[19] - points[20], 0.1);
  ASSERT_GE(control.size(), 8u);
  bool cornerIsAJoin = false;
  for (size_t s = 1; s < control.size() / 4; ++s) {
    EXPECT_EQ(control[4 * s], control[4 * s - 1]);
    cornerIsAJoin = cornerIsAJoin || control[4 * s] == points[10];
  }
  EXPECT_TRUE(cornerIsAJoin);
  EXPECT_LT(WorstDistance(control, points), std::sqrt(0.1));
}

// Points taken from one cubic, with its own end tangents, are fitted by one segment.
TEST(FitBezierCurveTest, PointsOnOneSegmentAreNotSplit) {
  const std::vector<DPoint2> cubic = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  std::vector<DPoint2> points;
  for (int i = 0; i <= 10; ++i) points.push_back(Bezier(cubic, 0, i / 10.0));
  std::vector<DPoint2> control;
  FitBezierCurve(control, points, 0, 10, {1, 2}, {-1, 2}, 0.1);
  ASSERT_EQ(control.size(), 4u);
  EXPECT_LT(WorstDistance(control, points), std::sqrt(0.1));
}

TEST(FitBezierCurveTest, BadRangesAppendNothing) {
  const std::vector<DPoint2> points = {{0, 0}, {1, 1}, {2, 0}};
  struct Case {
    int first;
    int last;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{-1, 2}, Case{0, 3}}) {
    std::vector<DPoint2> control;
    FitBezierCurve(control, points, c.first, c.last, {1, 0}, {-1, 0}, 0.1);
    EXPECT_TRUE(control.empty()) << c.first << " " << c.last;
  }
}

}  // namespace
}  // namespace caldrix
