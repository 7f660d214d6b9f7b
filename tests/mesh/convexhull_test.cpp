#include "mesh/convexhull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace caldrix {
namespace {

std::set<int32_t> HullSet(const std::vector<DPoint3>& points) {
  const std::vector<int32_t> indices = ComputeConvexHullIndices(points.data(), points.size());
  std::set<int32_t> set(indices.begin(), indices.end());
  EXPECT_EQ(set.size(), indices.size()) << "an index came back twice";
  return set;
}

std::vector<DPoint3> BoxCorners(double size, DPoint3 offset = {}) {
  std::vector<DPoint3> corners;
  for (int i = 0; i < 8; ++i) {
    corners.push_back({offset.x + ((i & 1) ? size : -size), offset.y + ((i & 2) ? size : -size),
                       offset.z + ((i & 4) ? size : -size)});
  }
  return corners;
}

TEST(ConvexHullTest, BoxCornersWithInsidePointsGiveTheCorners) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> inside(-0.99, 0.99);
  for (int insideCount : {0, 1, 50, 5000}) {
    std::vector<DPoint3> points;
    for (int i = 0; i < insideCount; ++i)
      points.push_back({inside(random), inside(random), inside(random)});
    // Corners in the middle of the list, so that their indices are not simply 0..7.
    std::vector<DPoint3> corners = BoxCorners(1.0);
    const size_t at = points.size() / 2;
    points.insert(points.begin() + at, corners.begin(), corners.end());
    std::set<int32_t> expected;
    for (int i = 0; i < 8; ++i) expected.insert(static_cast<int32_t>(at + i));
    EXPECT_EQ(HullSet(points), expected) << insideCount << " points inside";
  }
}

TEST(ConvexHullTest, DegenerateCloudsGiveDegenerateHulls) {
  struct Case {
    const char* name;
    std::vector<DPoint3> points;
    std::set<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"one point", {{1, 2, 3}}, {0}},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, {0, 1}},
      {"four points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 3}},
      {"four equal points", {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {0, 1, 2, 3}},
      {"six equal points", std::vector<DPoint3>(6, DPoint3{2, 2, 2}), {0, 1, 2, 3}},
      // On one line: the two extremes (indices 1 and 3) and the first points that differ from
      // them (0, then 2).
      {"collinear",
       {{1, 1, 1}, {-5, -5, -5}, {2, 2, 2}, {9, 9, 9}, {3, 3, 3}, {0, 0, 0}},
       {0, 1, 2, 3}},
      // In one plane: the outline's corners, plus index 0 for the point added off the plane.
      {"planar square with inside points",
       {{0.2, 0, 0.3}, {-1, 0, -1}, {1, 0, -1}, {0.5, 0, 0.1}, {1, 0, 1}, {-1, 0, 1}, {0, 0, 0}},
       {0, 1, 2, 4, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HullSet(c.points), c.expected) << c.name;
  }
}

TEST(ConvexHullTest, NonFinitePointsAreNeverHullVertices) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<DPoint3> points = BoxCorners(1.0);
  points.push_back({nan, 0, 0});
  points.push_back({0, inf, 0});
  points.push_back({0, 0, -inf});
  // The hull is that of the finite points, wherever the others stand in the list.
  EXPECT_EQ(HullSet(points), (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  std::swap(points[0], points[8]);
  std::swap(points[5], points[10]);
  EXPECT_EQ(HullSet(points), (std::set<int32_t>{1, 2, 3, 4, 6, 7, 8, 10}));
  // Nothing finite: no hull.
  const std::vector<DPoint3> none = {
      {nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}, {inf, inf, inf}, {nan, nan, nan}};
  EXPECT_TRUE(HullSet(none).empty());
}

TEST(ConvexHullTest, ToleranceFollowsTheSizeOfTheCloud) {
  // Around 10^6 the tolerance is about 0.1: a point 0.05 above a face is not a hull vertex, a
  // point 0.5 above it is.
  const DPoint3 centre{1e6, 1e6, 1e6};
  std::vector<DPoint3> points = BoxCorners(10.0, centre);
  points.push_back({centre.x, centre.y + 10.05, centre.z});
  EXPECT_EQ(HullSet(points).count(8), 0u);
  points.back().y = centre.y + 10.5;
  EXPECT_EQ(HullSet(points).count(8), 1u);
}

// The triangles must close into a surface (every edge used once each way) and every point must
// lie on or below every face plane.
void ExpectClosedConvexHull(const std::vector<DPoint3>& points, double tolerance,
                            const char* name) {
  ConvexHullBuilder builder;
  const std::vector<uint64_t> triangles =
      builder.GetHull(points.data(), points.size(), false, 1e-7);
  ASSERT_FALSE(triangles.empty()) << name;
  ASSERT_EQ(triangles.size() % 3, 0u) << name;
  std::map<std::pair<uint64_t, uint64_t>, int> edges;
  for (size_t t = 0; t < triangles.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      ++edges[{triangles[t + k], triangles[t + (k + 1) % 3]}];
    }
    const DPoint3& a = points[triangles[t]];
    const DPoint3& b = points[triangles[t + 1]];
    const DPoint3& c = points[triangles[t + 2]];
    DPoint3 n = Cross(b - a, c - a);
    n.Normalize();
    double worst = -1e300;
    for (const DPoint3& p : points) worst = std::max(worst, Dot(n, p - a));
    EXPECT_LE(worst, tolerance) << name << ": a point lies outside face " << t / 3;
  }
  for (const auto& [edge, uses] : edges) {
    EXPECT_EQ(uses, 1) << name;
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << name << ": open edge";
  }
}

TEST(ConvexHullTest, RandomCloudsGiveClosedConvexHulls) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::normal_distribution<double> normal;
  std::vector<DPoint3> cube;
  std::vector<DPoint3> sphere;
  std::vector<DPoint3> flatBox;
  for (int i = 0; i < 3000; ++i) {
    cube.push_back({unit(random) * 100, unit(random) * 100, unit(random) * 100});
    DPoint3 s{normal(random), normal(random), normal(random)};
    s.Normalize();
    sphere.push_back(s * 50.0);
    flatBox.push_back({unit(random) * 500, unit(random) * 0.5, unit(random) * 500});
  }
  ExpectClosedConvexHull(cube, 1e-4, "cube");
  ExpectClosedConvexHull(sphere, 1e-4, "sphere");
  ExpectClosedConvexHull(flatBox, 1e-3, "flat box");

  // Every point of a sphere is a hull vertex.
  EXPECT_EQ(HullSet(sphere).size(), sphere.size());
}

TEST(ConvexHullTest, CounterClockwiseReversesEveryFace) {
  const std::vector<DPoint3> points = BoxCorners(3.0);
  ConvexHullBuilder builder;
  const std::vector<uint64_t> cw = builder.GetHull(points.data(), points.size(), false, 1e-7);
  const std::vector<uint64_t> ccw = builder.GetHull(points.data(), points.size(), true, 1e-7);
  ASSERT_EQ(cw.size(), ccw.size());
  for (size_t t = 0; t < cw.size(); t += 3) {
    EXPECT_EQ(cw[t], ccw[t]);
    EXPECT_EQ(cw[t + 1], ccw[t + 2]);
    EXPECT_EQ(cw[t + 2], ccw[t + 1]);
  }
  // The default winding has (b − a) × (c − a) pointing away from the centre.
  for (size_t t = 0; t < cw.size(); t += 3) {
    const DPoint3& a = points[cw[t]];
    const DPoint3 n = Cross(points[cw[t + 1]] - a, points[cw[t + 2]] - a);
    EXPECT_GT(Dot(n, a), 0.0);
  }
}

}  // namespace
}  // namespace caldrix
