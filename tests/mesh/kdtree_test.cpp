/*
 * Checks nearest-point searches in a 2D tree and in a tree that measures by x and z only. Each
 * test builds a tree, fills in a query record and lets FindNearest improve that record in place.
 * The last test compares many random queries with a linear scan.
 */
#include "mesh/kdtree.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace caldrix {
namespace {

TEST(KdTree2, AnswersTheNearestPoint) {
  struct Case {
    const char* name;
    std::vector<Point2> points;
    Point2 query;
    Point2 nearest;
  };
  // In the last case the query lies 0.1 left of the splitting line x = 5. On its own side (2, 0)
  // has squared distance 8.45, but (6, 0) across the line has 1.25, so the search must visit the
  // far side too.
  const Case cases[] = {
      {"one point answers everything", {{3, 4}}, {-100, 50}, {3, 4}},
      {"the point off the axis", {{0, 0}, {10, 0}, {5, 5}}, {6, 4}, {5, 5}},
      {"beyond the root's splitting line",
       {{0, 0}, {2, 0}, {5, 5}, {6, 0}, {8, 0}},
       {4.9f, 0.2f},
       {6, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KdTree2 tree;
    tree.Build(c.points);
    NearestPointQuery<Point2> query;
    query.query = c.query;
    tree.FindNearest(0, query, 0);
    EXPECT_EQ(query.best, c.nearest);
  }
}

TEST(KdTreeXZ, IgnoresHeight) {
  KdTreeXZ tree;
  tree.Build({{0, 100, 0}, {1, 0, 1}});
  NearestPointQuery<Point3> query;
  query.query = {0, 0, 0};
  tree.FindNearest(0, query, 0);
  // This point is at xz distance 0 and beats (1, 0, 1) at squared distance 2; the answer still
  // carries its height.
  EXPECT_EQ(query.best, (Point3{0, 100, 0}));
  EXPECT_EQ(query.bestDistanceSquared, 0.0f);
}

TEST(KdTreeXZ, KeepsTheRecordWhenNothingIsNearer) {
  KdTreeXZ tree;
  tree.Build({{10, 0, 0}, {0, 0, 10}});
  NearestPointQuery<Point3> query;
  query.query = {0, 0, 0};
  // A preset best acts as a search limit: both points have squared distance 100, beyond 4, so the
  // record must stay.
  query.best = {7, 7, 7};
  query.bestDistanceSquared = 4.0f;
  tree.FindNearest(0, query, 0);
  EXPECT_EQ(query.best, (Point3{7, 7, 7}));
  EXPECT_EQ(query.bestDistanceSquared, 4.0f);

  KdTreeXZ empty;
  empty.Build({});
  empty.FindNearest(0, query, 0);
  EXPECT_EQ(query.best, (Point3{7, 7, 7}));
}

// Against a plain search, on clustered points with many equal coordinates.
TEST(KdTreeXZ, AgreesWithAPlainSearch) {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> coarse(0, 40);
  std::uniform_real_distribution<float> fine(-500, 500);
  std::vector<Point3> points;
  for (int i = 0; i < 2000; ++i) {
    points.push_back(
        i % 2 ? Point3{static_cast<float>(coarse(random)), 0, static_cast<float>(coarse(random))}
              : Point3{fine(random), fine(random), fine(random)});
  }
  KdTreeXZ tree;
  tree.Build(points);
  ASSERT_EQ(tree.nodeCount, 2000);
  for (int q = 0; q < 500; ++q) {
    NearestPointQuery<Point3> query;
    query.query = {fine(random), 0, fine(random)};
    tree.FindNearest(0, query, 0);
    float best = 1e30f;
    for (const Point3& p : points) {
      best = std::min(best, detail::KdDistanceSquared(query.query, p));
    }
    // Compares distances and not points, because equal or equally distant points can tie.
    EXPECT_EQ(query.bestDistanceSquared, best);
  }
}

}  // namespace
}  // namespace caldrix
