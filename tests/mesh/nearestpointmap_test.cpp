/*
 * Checks the nearest-point map twice: on a tiny set with a repeated point, then against a
 * brute-force scan of 3000 points, using fixed-seed random data so that runs repeat.
 */
#include "mesh/nearestpointmap.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace caldrix {
namespace {

TEST(NearestPointMap, KeepsTheFirstValueOfARepeatedPoint) {
  NearestPointMap map;
  map.Add({1, 0, 1}, 10);
  map.Add({5, 0, 5}, 20);
  map.Add({1, 0, 1}, 30);
  EXPECT_EQ(map.NodeCount(), 2);
  EXPECT_EQ(map.map.pointCount, 2);
  NearestPointQuery<Point3> query;
  // Both stored points have y 0, so the 99 cannot favour either; x and z decide, with squared
  // offsets of 0.5 against 24.5.
  query.query = {1.5f, 99, 1.5f};
  map.FindNearest(query);
  EXPECT_EQ(query.best, (Point3{1, 0, 1}));
  EXPECT_EQ(query.bestValue, 10);
}

TEST(NearestPointMap, AgreesWithAPlainSearchInInsertionOrder) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coordinate(-100, 100);
  NearestPointMap map;
  std::vector<Point3> points;
  // A stream's points arrive along its course: mostly in order, so the tree is lopsided.
  for (int i = 0; i < 3000; ++i) {
    const Point3 p = i < 1500 ? Point3{static_cast<float>(i), 0, coordinate(random) * 0.01f}
                              : Point3{coordinate(random), coordinate(random), coordinate(random)};
    points.push_back(p);
    map.Add(p, i);
  }
  for (int q = 0; q < 300; ++q) {
    NearestPointQuery<Point3> query;
    // x reaches 1500 either way, so negative queries can fall far outside the points, which go no
    // lower than about -100.
    query.query = {coordinate(random) * 15, 0, coordinate(random)};
    map.FindNearest(query);
    int best = -1;
    float bestDistance = 1e30f;
    for (size_t i = 0; i < points.size(); ++i) {
      const float d = detail::KdDistanceSquared(query.query, points[i]);
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    EXPECT_EQ(query.bestDistanceSquared, bestDistance);
    // Values were added as insertion indices, so bestValue must lead back to the returned point.
    EXPECT_EQ(query.best, points[static_cast<size_t>(query.bestValue)]);
    // Compares distances, not indices, so a tie may be settled differently by the two searches.
    EXPECT_EQ(detail::KdDistanceSquared(query.query, points[static_cast<size_t>(best)]),
              query.bestDistanceSquared);
  }
}

}  // namespace
}  // namespace caldrix
