#include "mesh/delaunaytriangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "foundation/math/box3.h"

namespace caldrix {
namespace {

using IndexTriangle = std::array<int32_t, 3>;

Box3 BoundsOf(const std::vector<Point3>& points) {
  Box3 box;
  for (const Point3& p : points) box.AddPoint(p);
  return box;
}

struct Result {
  std::vector<IndexTriangle> triangles;
  std::vector<std::pair<int32_t, int32_t>> hull;
};

Result Triangulate(std::vector<Point3> points) {
  DelaunayTriangulation delaunay;
  std::vector<int32_t> triangles;
  std::vector<int32_t> hull;
  delaunay.Build(BoundsOf(points), points, nullptr, triangles, &hull);
  Result result;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    result.triangles.push_back({triangles[i], triangles[i + 1], triangles[i + 2]});
  }
  for (size_t i = 0; i + 1 < hull.size(); i += 2) result.hull.push_back({hull[i], hull[i + 1]});
  return result;
}

// The triangles with each one's smallest index first (cyclic order kept), sorted.
std::vector<IndexTriangle> Canonical(std::vector<IndexTriangle> triangles) {
  for (IndexTriangle& t : triangles) {
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  }
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

double Orientation(const Point3& a, const Point3& b, const Point3& c) {
  return (double(b.x) - a.x) * (double(c.z) - a.z) - (double(b.z) - a.z) * (double(c.x) - a.x);
}

// Positive when p lies strictly inside the circle through a, b, c (in either turning order).
double InCircle(const Point3& a, const Point3& b, const Point3& c, const Point3& p) {
  const double ax = double(a.x) - p.x, az = double(a.z) - p.z;
  const double bx = double(b.x) - p.x, bz = double(b.z) - p.z;
  const double cx = double(c.x) - p.x, cz = double(c.z) - p.z;
  const double det = (ax * ax + az * az) * (bx * cz - cx * bz) -
                     (bx * bx + bz * bz) * (ax * cz - cx * az) +
                     (cx * cx + cz * cz) * (ax * bz - bx * az);
  return Orientation(a, b, c) > 0 ? det : -det;
}

TEST(DelaunayTriangulation, SmallSets) {
  struct Case {
    const char* name;
    std::vector<Point3> points;
    size_t triangles;
    size_t hullEdges;
  };
  const Case cases[] = {
      {"three points", {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, 1, 3},
      {"a square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 2, 4},
      {"a square and its centre",
       {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {5, 0, 5}},
       4,
       4},
      {"points on one line", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Triangulate(c.points);
    EXPECT_EQ(result.triangles.size(), c.triangles);
    EXPECT_EQ(result.hull.size(), c.hullEdges);
    for (const IndexTriangle& t : result.triangles) {
      EXPECT_GT(t[0], t[1]);  // the largest index first
      EXPECT_GT(t[0], t[2]);
    }
  }
  const Result three = Triangulate({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}});
  ASSERT_EQ(three.triangles.size(), 1u);
  EXPECT_EQ(three.triangles[0][0], 2);
  std::set<std::pair<int32_t, int32_t>> edges;
  for (auto [a, b] : three.hull) edges.insert({std::min(a, b), std::max(a, b)});
  EXPECT_EQ(edges, (std::set<std::pair<int32_t, int32_t>>{{0, 1}, {0, 2}, {1, 2}}));
}

TEST(DelaunayTriangulation, ARepeatedPointJoinsNoTriangle) {
  const Result result =
      Triangulate({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {10.0000005f, 0, 0}, {5, 0, 4}});
  ASSERT_EQ(result.triangles.size(), 4u);
  for (const IndexTriangle& t : result.triangles) {
    EXPECT_EQ(std::count(t.begin(), t.end(), 4), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), 5), 1);  // later indices are unchanged
  }

  // Repeats listed long after their originals (points are not inserted in input order): the
  // originals are kept, the repeats join nothing, the rest is as without them.
  std::mt19937 random(23);
  std::uniform_real_distribution<float> unit(0.0f, 1000.0f);
  std::vector<Point3> points;
  for (int i = 0; i < 500; ++i) points.push_back({unit(random), 0, unit(random)});
  const Result alone = Triangulate(points);
  for (const int original : {3, 250, 499, 0}) points.push_back(points[original]);
  const Result repeated = Triangulate(points);
  EXPECT_EQ(Canonical(repeated.triangles), Canonical(alone.triangles));
}

TEST(DelaunayTriangulation, APointOnAnEdgeSplitsIt) {
  std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}, {12, 0, 10}, {0, 0, 8}};
  const Result before = Triangulate(points);
  ASSERT_EQ(before.triangles.size(), 2u);
  // The diagonal both triangles share.
  std::vector<int32_t> shared;
  for (int32_t v : before.triangles[0]) {
    if (std::count(before.triangles[1].begin(), before.triangles[1].end(), v)) shared.push_back(v);
  }
  ASSERT_EQ(shared.size(), 2u);
  const Point3 a = points[shared[0]];
  const Point3 b = points[shared[1]];
  // A quarter of the way along: exact in binary, so the point lies exactly on the edge.
  points.push_back(a + (b - a) * 0.25f);
  ASSERT_EQ(Orientation(a, b, points.back()), 0.0);
  const Result after = Triangulate(points);
  ASSERT_EQ(after.triangles.size(), 4u);
  for (const IndexTriangle& t : after.triangles) EXPECT_EQ(std::count(t.begin(), t.end(), 4), 1);
}

// A site inserted after the build is joined to its neighbours, and the edges name it by its
// place in `vertices` like the input points.
TEST(DelaunayTriangulation, ASiteInsertedAfterTheBuildJoinsItsNeighbours) {
  std::vector<Point3> points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  DelaunayTriangulation delaunay;
  std::vector<int32_t> triangles;
  delaunay.Build(BoundsOf(points), points, nullptr, triangles, nullptr);
  delaunay.InsertSite({4, 5});
  const auto site = static_cast<int32_t>(delaunay.vertices.size()) - 1;
  ASSERT_EQ(site, 7);
  DelaunayTriangulation::EdgeId e = delaunay.Locate({4, 5});
  ASSERT_GE(e, 0);
  if (delaunay.Org(e) != site) e = DelaunayTriangulation::Sym(e);
  ASSERT_EQ(delaunay.Org(e), site);
  std::set<int32_t> neighbours;
  DelaunayTriangulation::EdgeId around = e;
  do {
    neighbours.insert(delaunay.Dest(around));
    around = delaunay.Onext(around);
  } while (around != e && neighbours.size() < 16);
  EXPECT_EQ(neighbours, (std::set<int32_t>{3, 4, 5, 6}));
}

TEST(DelaunayTriangulation, EnclosingTriangleFromTheBounds) {
  std::vector<Point3> points = {{100, 0, 50}};
  std::vector<int32_t> triangles;
  DelaunayTriangulation delaunay;
  delaunay.Build(BoundsOf(points), points, nullptr, triangles, nullptr);
  // A box of no width and depth becomes 40 by 40 round the point.
  ASSERT_GE(delaunay.vertices.size(), 4u);
  EXPECT_EQ(delaunay.vertices[0], (DPoint2{40, 30}));
  EXPECT_EQ(delaunay.vertices[1], (DPoint2{100, 90}));
  EXPECT_EQ(delaunay.vertices[2], (DPoint2{160, 30}));
  EXPECT_EQ(delaunay.vertices[3], (DPoint2{100, 50}));

  // An empty box is used as it is: its corners come from the inverted bounds unwidened, a
  // triangle large enough to hold points near the origin, which triangulate as usual.
  points = {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {5, 0, 5}, {3, 0, 1}};
  DelaunayTriangulation unwidened;
  unwidened.Build(Box3{}, points, nullptr, triangles, nullptr);
  const Box3 empty;
  const double w = double(empty.maxX) - empty.minX;
  const double d = double(empty.maxZ) - empty.minZ;
  EXPECT_EQ(unwidened.vertices[0], (DPoint2{empty.minX - d, empty.minZ}));
  EXPECT_EQ(unwidened.vertices[1], (DPoint2{empty.minX + w / 2, empty.maxZ + w / 2}));
  EXPECT_EQ(unwidened.vertices[2], (DPoint2{empty.maxX + d, empty.minZ}));
  EXPECT_EQ(unwidened.vertices.size(), 8u);
  EXPECT_EQ(unwidened.heights.size(), 5u);
  std::vector<IndexTriangle> found;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    found.push_back({triangles[i], triangles[i + 1], triangles[i + 2]});
  }
  EXPECT_EQ(Canonical(found), Canonical(Triangulate(points).triangles));
}

// The edges of the convex hull of `points` (no two equal, not all on one line), points on its
// sides counted as corners: Andrew's monotone chain, which shares nothing with the
// triangulation.
std::set<std::pair<int32_t, int32_t>> ConvexHullEdges(const std::vector<Point3>& points) {
  std::vector<int32_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return points[a].x < points[b].x || (points[a].x == points[b].x && points[a].z < points[b].z);
  });
  std::vector<int32_t> chain;
  const auto extend = [&](int32_t v, size_t keep) {
    while (chain.size() > keep &&
           Orientation(points[chain[chain.size() - 2]], points[chain.back()], points[v]) < 0) {
      chain.pop_back();
    }
    chain.push_back(v);
  };
  for (const int32_t v : order) extend(v, 1);
  const size_t lower = chain.size();
  for (size_t i = order.size() - 1; i-- > 0;) extend(order[i], lower);
  std::set<std::pair<int32_t, int32_t>> edges;
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    edges.insert({std::min(chain[i], chain[i + 1]), std::max(chain[i], chain[i + 1])});
  }
  return edges;
}

// Checks the Delaunay and triangulation properties of the result over `points` (no two
// equal): no point strictly inside a triangle's circumcircle, every point used, every triangle
// turning the same way, the hull edges bounding the triangles and equal to the convex hull's
// (found apart from the triangulation), and Euler's count.
void ExpectDelaunay(const std::vector<Point3>& points) {
  const Result result = Triangulate(points);
  ASSERT_FALSE(result.triangles.empty());
  std::vector<int> used(points.size(), 0);
  double scale = 0;
  for (const Point3& p : points)
    scale = std::max({scale, std::abs(double(p.x)), std::abs(double(p.z))});
  const double tolerance = 1e-9 * scale * scale * scale * scale;
  int turning = 0;
  for (const IndexTriangle& t : result.triangles) {
    const Point3& a = points[t[0]];
    const Point3& b = points[t[1]];
    const Point3& c = points[t[2]];
    const int sign = Orientation(a, b, c) > 0 ? 1 : -1;
    if (turning == 0) turning = sign;
    EXPECT_EQ(sign, turning);
    for (int32_t v : t) used[v] = 1;
    for (size_t p = 0; p < points.size(); ++p) {
      if (static_cast<int32_t>(p) == t[0] || static_cast<int32_t>(p) == t[1] ||
          static_cast<int32_t>(p) == t[2]) {
        continue;
      }
      ASSERT_LE(InCircle(a, b, c, points[p]), tolerance)
          << "point " << p << " inside triangle " << t[0] << " " << t[1] << " " << t[2];
    }
  }
  EXPECT_EQ(std::count(used.begin(), used.end(), 1), static_cast<long>(points.size()));
  // The hull edges are the boundary of the triangulated region: each lies on exactly one
  // triangle, and every edge on only one triangle is a hull edge; and that region is the
  // convex hull, down to its thinnest triangles.
  std::map<std::pair<int32_t, int32_t>, int> uses;
  for (const IndexTriangle& t : result.triangles) {
    for (int k = 0; k < 3; ++k) {
      const int32_t a = t[k];
      const int32_t b = t[(k + 1) % 3];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  }
  std::set<std::pair<int32_t, int32_t>> boundary;
  for (const auto& [edge, count] : uses) {
    EXPECT_LE(count, 2);
    if (count == 1) boundary.insert(edge);
  }
  std::set<std::pair<int32_t, int32_t>> hull;
  for (auto [i, j] : result.hull) hull.insert({std::min(i, j), std::max(i, j)});
  EXPECT_EQ(hull.size(), result.hull.size());  // each once
  EXPECT_EQ(hull, boundary);
  EXPECT_EQ(hull, ConvexHullEdges(points));
  EXPECT_EQ(result.triangles.size(), 2 * points.size() - 2 - result.hull.size());
}

TEST(DelaunayTriangulation, EmptyCirclesOnRandomSets) {
  struct Case {
    const char* name;
    int count;
    unsigned seed;
    // 0 uniform, 1 clusters, 2 a grid (many points on one circle), 3 a thin band, 4 on a
    // circle (every point on the hull), 5 a square's inside with many points near its sides
    int kind;
  };
  const Case cases[] = {{"uniform", 1500, 1, 0},
                        {"uniform, large", 4000, 5, 0},
                        {"on a circle", 300, 2, 4},
                        {"crowding the sides", 1500, 8, 5},
                        {"uniform, other seed", 700, 99, 0},
                        {"clusters", 1200, 7, 1},
                        {"integer grid", 400, 3, 2},
                        {"thin band", 600, 11, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Point3> points;
    std::set<std::pair<float, float>> seen;
    while (static_cast<int>(points.size()) < c.count) {
      Point3 p;
      switch (c.kind) {
        case 0:
          p = {unit(random) * 5000 - 2500, unit(random) * 10, unit(random) * 3000};
          break;
        case 1: {
          const float cx = std::floor(unit(random) * 5) * 700;
          p = {cx + unit(random) * 20, 0, cx * 0.5f + unit(random) * 20};
          break;
        }
        case 2: {
          const int i = static_cast<int>(points.size());
          p = {static_cast<float>(i % 20) * 12, 0, static_cast<float>(i / 20) * 12};
          break;
        }
        case 3:
          p = {unit(random) * 4000, 0, unit(random) * 3};
          break;
        case 4: {
          const double a = 6.283185307179586 * unit(random);
          p = {static_cast<float>(1000 * std::cos(a)), 0, static_cast<float>(1000 * std::sin(a))};
          break;
        }
        default: {
          // Nine in ten points within a hair of one of the sides: hull triangles very thin.
          const float along = unit(random) * 1000, off = unit(random);
          const float depth = unit(random) < 0.9f ? off * 0.5f : off * 1000;
          const int side = static_cast<int>(unit(random) * 4) % 4;
          p = side == 0   ? Point3{along, 0, depth}
              : side == 1 ? Point3{depth, 0, along}
              : side == 2 ? Point3{along, 0, 1000 - depth}
                          : Point3{1000 - depth, 0, along};
        }
      }
      if (seen.insert({p.x, p.z}).second) points.push_back(p);
    }
    ExpectDelaunay(points);
  }
}

// The point indices do not have to fit in 20 bits: a run of a million repeats of one point
// (each joins no triangle) puts the real points above 2^20, and they triangulate exactly as
// they do alone.
TEST(DelaunayTriangulation, IndicesBeyondTwentyBitsStayApart) {
  std::mt19937 random(4);
  std::uniform_real_distribution<float> unit(0.0f, 100.0f);
  std::vector<Point3> few = {{50, 0, 50}};
  for (int i = 0; i < 40; ++i) few.push_back({unit(random), 0, unit(random)});
  const Result alone = Triangulate(few);

  constexpr int32_t kRepeats = (1 << 20) + 5;
  std::vector<Point3> many(kRepeats, few[0]);
  many.insert(many.end(), few.begin() + 1, few.end());
  const Result result = Triangulate(many);

  std::vector<IndexTriangle> shifted = result.triangles;
  for (IndexTriangle& t : shifted) {
    for (int32_t& v : t) v = v >= kRepeats ? v - kRepeats + 1 : v;
  }
  EXPECT_EQ(Canonical(shifted), Canonical(alone.triangles));
}

// Each build keeps its own state, so builds on several threads give what one thread gives.
TEST(DelaunayTriangulation, BuildsOnSeveralThreadsAtOnce) {
  std::vector<std::vector<Point3>> sets;
  for (unsigned seed = 0; seed < 4; ++seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1000.0f);
    std::vector<Point3> points;
    for (int i = 0; i < 3000; ++i) points.push_back({unit(random), 0, unit(random)});
    sets.push_back(points);
  }
  std::vector<Result> alone;
  for (const auto& points : sets) alone.push_back(Triangulate(points));
  std::vector<Result> together(sets.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < sets.size(); ++i) {
    threads.emplace_back([&, i] { together[i] = Triangulate(sets[i]); });
  }
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_EQ(together[i].triangles, alone[i].triangles);
}

// Two contour lines: line 0 at height 0, line 1 at height 10. Points are listed line by line,
// each line in order along itself.
struct Contours {
  std::vector<Point3> points;
  std::vector<int32_t> ids;

  void AddLine(int32_t id, float height, const std::vector<std::pair<float, float>>& corners,
               float step) {
    for (size_t k = 0; k + 1 < corners.size(); ++k) {
      const auto [x0, z0] = corners[k];
      const auto [x1, z1] = corners[k + 1];
      const float length = std::hypot(x1 - x0, z1 - z0);
      const int n = static_cast<int>(length / step);
      for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / n;
        points.push_back({x0 + (x1 - x0) * t, height, z0 + (z1 - z0) * t});
        ids.push_back(id);
      }
    }
    points.push_back({corners.back().first, height, corners.back().second});
    ids.push_back(id);
  }

  size_t SupportPoints(std::vector<Point3>& out) const {
    out = points;
    std::vector<int32_t> triangles;
    DelaunayTriangulation delaunay;
    delaunay.Build(BoundsOf(out), out, &ids, triangles, nullptr, 6.0f);
    return out.size() - points.size();
  }
};

TEST(DelaunayTriangulation, SupportPointsBridgeTheBendOfALine) {
  // A U of line 0 round a stub of line 1 at its heart, 480 between the arms (ten times the
  // support spacing of 8 × 6).
  Contours u;
  u.AddLine(0, 0, {{0, 600}, {0, 0}, {480, 0}, {480, 600}}, 40);
  u.AddLine(1, 10, {{240, 300}, {240, 500}}, 40);
  std::vector<Point3> enlarged;
  const size_t added = u.SupportPoints(enlarged);
  EXPECT_GT(added, 20u);
  for (size_t i = u.points.size(); i < enlarged.size(); ++i) {
    const Point3& p = enlarged[i];
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 10.0f);
    EXPECT_GE(p.x, 0.0f);
    EXPECT_LE(p.x, 480.0f);
  }
  // Triangulated again with the support points, the surface has more, smaller triangles.
  std::vector<int32_t> first;
  std::vector<int32_t> second;
  std::vector<Point3> original = u.points;
  DelaunayTriangulation().Build(BoundsOf(original), original, nullptr, first, nullptr);
  DelaunayTriangulation().Build(BoundsOf(enlarged), enlarged, nullptr, second, nullptr);
  EXPECT_GT(second.size(), first.size());

  // Two straight parallel lines: every triangle joins consecutive points of one line to the
  // other line, and none needs support.
  Contours parallel;
  parallel.AddLine(0, 0, {{0, 0}, {600, 0}}, 40);
  parallel.AddLine(1, 10, {{0, 300}, {600, 300}}, 40);
  EXPECT_EQ(parallel.SupportPoints(enlarged), 0u);
  // A level U needs no support either.
  Contours level;
  level.AddLine(0, 0, {{0, 600}, {0, 0}, {480, 0}, {480, 600}}, 40);
  EXPECT_EQ(level.SupportPoints(enlarged), 0u);
}

}  // namespace
}  // namespace caldrix
