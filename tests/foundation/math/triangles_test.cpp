#include "foundation/math/triangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace caldrix {
namespace {

TEST(PolygonPlane, NewellPlaneOfATiltedQuad) {
  // A square in the plane y = 2, wound so that its normal points up.
  const Point3 quad[] = {{0, 2, 0}, {0, 2, 1}, {1, 2, 1}, {1, 2, 0}};
  Plane plane;
  ComputePolygonPlane(plane, quad, 4);
  EXPECT_EQ(plane, (Plane{0, 1, 0, -2}));
  EXPECT_TRUE(IsPolygonNormalUp({quad, quad + 4}));
  EXPECT_FALSE(IsPolygonNormalUp({quad[3], quad[2], quad[1], quad[0]}));
  EXPECT_TRUE(IsPolygonNormalUp({quad[0]}));
  // Facing: up, down, and neither for what has no area seen from above.
  const struct {
    std::vector<Point3> points;
    int facing;
  } facings[] = {
      {{quad, quad + 4}, 1},
      {{quad[3], quad[2], quad[1], quad[0]}, -1},
      {{quad[0]}, 1},
      {{quad[0], quad[2]}, 0},
      {{{0, 0, 0}, {5, 0, 5}, {10, 3, 10}}, 0},
      {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0},
  };
  for (const auto& f : facings) EXPECT_EQ(PolygonFacing(f.points), f.facing) << f.points.size();

  DPlane dplane;
  ComputePolygonDPlaneFromPoints(dplane, quad, 4);
  EXPECT_EQ(dplane, (DPlane{0, 1, 0, -2}));
  // The strided version reads DPoint3 positions out of larger records.
  struct Vertex {
    DPoint3 position;
    double extra;
  };
  const Vertex vertices[] = {{{0, 0, 0}, 9}, {{1, 0, 0}, 9}, {{1, 1, 0}, 9}};
  ComputePolygonDPlane(dplane, &vertices[0].position, 3, sizeof(Vertex));
  EXPECT_EQ(dplane, (DPlane{0, 0, 1, 0}));

  ComputePolygonPlane(plane, quad, 2);
  EXPECT_EQ(plane, Plane{});
  ComputePolygonDPlane(dplane, &vertices[0].position, 2, sizeof(Vertex));
  EXPECT_EQ(dplane, DPlane{});
  // Collinear points: the sums stay zero and are not normalized.
  const Point3 line[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  ComputePolygonPlane(plane, line, 3);
  EXPECT_EQ(plane, Plane{});
}

TEST(PolygonPlane, GroundWindingGivesUpOrDown) {
  const Point2 ccw[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // counter-clockwise, x right, z up
  const Point2 cw[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const Point2 flat[] = {{0, 0}, {1, 0}, {2, 0}};
  Plane plane;
  ComputePolygonPlane2D(plane, ccw, 4);
  EXPECT_EQ(plane, (Plane{0, -1, 0, 0}));
  ComputePolygonPlane2D(plane, cw, 4);
  EXPECT_EQ(plane, (Plane{0, 1, 0, 0}));
  ComputePolygonPlane2D(plane, flat, 3);
  EXPECT_EQ(plane, Plane{});
  ComputePolygonPlane2D(plane, cw, 2);
  EXPECT_EQ(plane, Plane{});
}

TEST(TriangleNormal, UnitOrZero) {
  Point3 n;
  ComputeTriangleNormal(n, {0, 0, 0}, {0, 0, 3}, {3, 0, 0});
  EXPECT_EQ(n, (Point3{0, 1, 0}));
  ComputeTriangleNormal(n, {0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ(n, (Point3{0, 0, 0}));
  DPoint3 d;
  ComputeTriangleNormalDouble(d, {0, 0, 0}, {3, 0, 0}, {0, 0, 3});
  EXPECT_EQ(d, (DPoint3{0, -1, 0}));
  // Tiny triangles (cross product up to 1e-5 long) keep their unnormalized normal.
  ComputeTriangleNormalDouble(d, {0, 0, 0}, {1e-3, 0, 0}, {0, 0, 1e-3});
  EXPECT_DOUBLE_EQ(d.y, -1e-6);
}

TEST(TriangleNormal, DegeneracyThreshold) {
  EXPECT_TRUE(IsTriangleNonDegenerate({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(IsTriangleNonDegenerate({0, 0, 0}, {1, 0, 0}, {2, 0, 0}));
  // The squared cross product must exceed 1e-10: a side of 0.9e-5 against 1 is too thin.
  EXPECT_FALSE(IsTriangleNonDegenerateDouble({0, 0, 0}, {1, 0, 0}, {0, 0.9e-5, 0}));
  EXPECT_TRUE(IsTriangleNonDegenerateDouble({0, 0, 0}, {1, 0, 0}, {0, 2e-5, 0}));
}

TEST(InterpolateOnTriangle, WeighsTheNormalsByArea) {
  const MeshVertex a{{0, 0, 0}, {1, 0, 0}, 0, 0};
  const MeshVertex b{{2, 0, 0}, {0, 1, 0}, 0, 0};
  const MeshVertex c{{0, 0, 2}, {0, 0, 1}, 0, 0};
  Point3 out;
  InterpolateOnTriangle(out, a, b, c, {0, 0, 0});
  EXPECT_TRUE(Point3::IsNear(out, {1, 0, 0}, 1e-6f));
  InterpolateOnTriangle(out, a, b, c, {1, 0, 0});  // halfway between a and b
  EXPECT_TRUE(Point3::IsNear(out, {std::sqrt(0.5f), std::sqrt(0.5f), 0}, 1e-6f));
  // A degenerate triangle gives the first vertex's attribute as it is.
  const MeshVertex flat{{1, 0, 0}, {0, 5, 0}, 0, 0};
  InterpolateOnTriangle(out, flat, b, {{3, 0, 0}, {1, 0, 0}, 0, 0}, {9, 9, 9});
  EXPECT_EQ(out, (Point3{0, 5, 0}));
}

TEST(GrowTriangleInPlane, MovesEveryEdgeByTheDistance) {
  DPoint3 t[3] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}};
  GrowTriangleInPlane(t, 0.5);
  // Edge A–B (x = 0) moves to x = -0.5, edge C–A (z = 0) to z = -0.5, the hypotenuse
  // x + z = 4 out by 0.5 along its normal.
  EXPECT_NEAR(t[0].x, -0.5, 1e-12);
  EXPECT_NEAR(t[0].z, -0.5, 1e-12);
  EXPECT_NEAR(t[1].x, -0.5, 1e-12);
  EXPECT_NEAR(t[2].z, -0.5, 1e-12);
  EXPECT_NEAR((t[1].x + t[1].z - 4) / std::sqrt(2.0), 0.5, 1e-12);
  EXPECT_NEAR((t[2].x + t[2].z - 4) / std::sqrt(2.0), 0.5, 1e-12);
  EXPECT_EQ(t[0].y, 0.0);
  GrowTriangleInPlane(t, -0.5);  // shrinking undoes it
  EXPECT_NEAR(t[0].x, 0.0, 1e-12);
  EXPECT_NEAR(t[2].x, 4.0, 1e-12);
}

}  // namespace
}  // namespace caldrix
