#include "mesh/polygontessellator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/log.h"
#include "mesh/outlinetriangulation.h"

namespace caldrix {
namespace {

double Area(const std::vector<int32_t>& indices, const std::vector<Point3>& vertices) {
  double area = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Point3& a = vertices[indices[t]];
    const Point3 n = Cross(vertices[indices[t + 1]] - a, vertices[indices[t + 2]] - a);
    area += 0.5 * std::sqrt(double(Dot(n, n)));
  }
  return area;
}

std::vector<Point3> Square(float x0, float z0, float size, bool reversed = false) {
  std::vector<Point3> s = {
      {x0, 0, z0}, {x0 + size, 0, z0}, {x0 + size, 0, z0 + size}, {x0, 0, z0 + size}};
  if (reversed) std::reverse(s.begin(), s.end());
  return s;
}

TEST(PolygonTessellatorTest, OutlinesWithHolesAndOverlaps) {
  struct Case {
    const char* name;
    std::vector<std::vector<Point3>> contours;
    size_t triangles;  // 0: any
    size_t vertices;
    double area;
  };
  const Case cases[] = {
      {"square with a hole", {Square(0, 0, 30), Square(10, 10, 10, true)}, 8, 8, 800},
      {"empty contour skipped", {Square(0, 0, 30), {}, Square(10, 10, 10, true)}, 8, 8, 800},
      // Two overlapping squares of one winding fill their union; the crossings add vertices.
      {"overlap", {Square(0, 0, 10), Square(5, 5, 10)}, 0, 10, 175},
  };
  PolygonTessellator tessellator;  // reused across calls
  for (const Case& c : cases) {
    ASSERT_TRUE(tessellator.Tessellate(c.contours.data(), static_cast<int>(c.contours.size())))
        << c.name;
    if (c.triangles) {
      EXPECT_EQ(tessellator.indices.size(), 3 * c.triangles) << c.name;
    }
    EXPECT_EQ(tessellator.vertices.size(), c.vertices) << c.name;
    EXPECT_NEAR(Area(tessellator.indices, tessellator.vertices), c.area, 1e-3) << c.name;
    EXPECT_EQ(tessellator.error, 0u);
  }
}

// A rectangle with `perSide` points along each side, anticlockwise seen from +y unless
// `clockwise`: long straight runs of points, the hardest case for exact turn tests.
std::vector<Point3> DenseRectangle(float x0, float z0, float x1, float z1, int perSide,
                                   bool clockwise) {
  const Point3 corners[4] = {{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
  std::vector<Point3> ring;
  for (int side = 0; side < 4; ++side) {
    const Point3& a = corners[side];
    const Point3& b = corners[(side + 1) % 4];
    for (int i = 0; i < perSide; ++i) ring.push_back(a + (b - a) * (float(i) / perSide));
  }
  if (!clockwise) std::reverse(ring.begin(), ring.end());
  return ring;
}

// Long outlines whose contours cross or touch take the quick way too (the system tessellator
// needs most of a minute for 100,000 such points): the same triangles as the quick
// triangulation, over the input points and the crossings, covering the right area.
TEST(PolygonTessellatorTest, LongCrossingAndTouchingContoursTakeTheQuickWay) {
  const std::vector<Point3> outline = DenseRectangle(0, 0, 1000, 1000, 20000, false);
  // Across the right side, off the side's points: a hole there is filled where it runs
  // outside the outline too (it winds -1 there), an outline adds what lies outside.
  const std::vector<Point3> across =
      DenseRectangle(900.25f, 400.26f, 1100.25f, 600.26f, 2000, true);
  const std::vector<Point3> beside =
      DenseRectangle(900.25f, 400.26f, 1100.25f, 600.26f, 2000, false);
  // One hole of two squares that touch at a corner, walked as one contour.
  std::vector<Point3> touching = DenseRectangle(200, 200, 300, 300, 1000, true);
  std::vector<Point3> second = DenseRectangle(300, 300, 400, 400, 1000, true);
  std::rotate(touching.begin(), touching.begin() + 2000, touching.end());  // starts at (300, 300)
  touching.insert(touching.end(), second.begin(), second.end());
  struct Case {
    const char* name;
    std::vector<std::vector<Point3>> contours;
    double area;
    size_t made;
  };
  const Case cases[] = {
      {"a hole across the outline", {outline, across}, 1e6 + 0.5 * 200, 2},
      {"an outline across the outline", {outline, beside}, 1e6 + 100.25 * 200, 2},
      {"a hole touching itself", {outline, touching}, 1e6 - 2 * 100 * 100, 0},
      {"both", {outline, touching, beside}, 1e6 - 2 * 100 * 100 + 100.25 * 200, 2},
  };
  PolygonTessellator tessellator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(c.contours.size());
    std::vector<int32_t> quick;
    std::vector<Point3> made;
    ASSERT_TRUE(TriangulateOutline(c.contours.data(), count, quick, made));
    ASSERT_TRUE(tessellator.Tessellate(c.contours.data(), count));
    EXPECT_EQ(tessellator.indices, quick);
    EXPECT_EQ(made.size(), c.made);
    size_t points = made.size();
    for (const auto& contour : c.contours) points += contour.size();
    ASSERT_EQ(tessellator.vertices.size(), points);
    EXPECT_NEAR(Area(tessellator.indices, tessellator.vertices), c.area, 1e-6 * c.area);
    EXPECT_EQ(tessellator.error, 0u);
  }
}

TEST(PolygonTessellatorTest, LongJaggedOutlineKeepsItsPointsAreaAndFacing) {
  // 500 points at random radii: a zigzag the quick triangulation takes.
  std::vector<Point3> outline;
  unsigned seed = 1;
  double twiceArea = 0;
  for (int i = 0; i < 500; ++i) {
    seed = seed * 1103515245u + 12345u;
    const float r = 50.0f + static_cast<float>(seed >> 16 & 0xFF) / 255.0f * 50.0f;
    const double a = -6.283185307179586 * i / 500;  // clockwise seen from above
    outline.push_back(
        {r * static_cast<float>(std::cos(a)), 2, r * static_cast<float>(std::sin(a))});
  }
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point3& a = outline[i];
    const Point3& b = outline[(i + 1) % outline.size()];
    twiceArea += double(a.z) * b.x - double(b.z) * a.x;
  }
  PolygonTessellator tessellator;
  ASSERT_TRUE(tessellator.Tessellate(&outline, 1));
  EXPECT_EQ(tessellator.vertices, outline);
  EXPECT_EQ(tessellator.indices.size(), 3u * 498);
  EXPECT_NEAR(Area(tessellator.indices, tessellator.vertices), std::fabs(twiceArea) / 2,
              1e-6 * std::fabs(twiceArea));
  // Every triangle turns as the outline does: its normal points up for this one.
  for (size_t t = 0; t < tessellator.indices.size(); t += 3) {
    const Point3& a = tessellator.vertices[tessellator.indices[t]];
    const Point3 n = Cross(tessellator.vertices[tessellator.indices[t + 1]] - a,
                           tessellator.vertices[tessellator.indices[t + 2]] - a);
    EXPECT_GT(n.y * twiceArea, 0.0) << t / 3;
  }
}

TEST(PolygonTessellatorTest, FailuresReturnFalse) {
  PolygonTessellator tessellator;
  EXPECT_FALSE(tessellator.Tessellate(nullptr, 0));
  const std::vector<Point3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_FALSE(tessellator.Tessellate(&line, 1)) << "no triangle";

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Point3> bad = {{0, 0, 0}, {nan, 0, 0}, {1, 0, 1}};
  LogCapture log;
  EXPECT_FALSE(tessellator.Tessellate(&bad, 1));
  EXPECT_NE(tessellator.error, 0u);
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Triangulation error ("));
}

TEST(VertexTessellatorTest, BowTieBlendsTheCrossingVertex) {
  // A bow tie crossing at (1, 0, 1); the normals and u differ per corner.
  const MeshVertex input[] = {{{0, 0, 0}, {1, 0, 0}, 0, 0},
                              {{2, 0, 2}, {0, 1, 0}, 1, 0},
                              {{2, 0, 0}, {0, 0, 1}, 0, 0},
                              {{0, 0, 2}, {0, 1, 0}, 1, 0}};
  VertexTessellator tessellator;
  ASSERT_TRUE(tessellator.Tessellate(input, 4));
  ASSERT_EQ(tessellator.vertices.size(), 5u) << "one vertex made at the crossing, after the input";
  const MeshVertex& made = tessellator.vertices[4];
  EXPECT_NEAR(made.position.x, 1, 1e-5);
  EXPECT_NEAR(made.position.z, 1, 1e-5);
  // Halfway along both crossing edges: each end weighs a quarter.
  EXPECT_NEAR(made.normal.x, 0.25, 1e-4);
  EXPECT_NEAR(made.normal.y, 0.5, 1e-4);
  EXPECT_NEAR(made.normal.z, 0.25, 1e-4);
  EXPECT_NEAR(made.u, 0.5, 1e-4);
  EXPECT_EQ(tessellator.indices.size(), 6u);

  EXPECT_FALSE(tessellator.Tessellate(input, 1));
}

}  // namespace
}  // namespace caldrix
