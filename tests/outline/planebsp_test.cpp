#include "outline/planebsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "cliptesting.h"
#include "foundation/math/triangles.h"

namespace caldrix {
namespace {

using Polygons = std::vector<std::vector<MeshVertex>>;

MeshVertex PlaneV(float x, float y, float z) { return {{x, y, z}, {0, 1, 0}, x, z}; }

// A closed mesh collected face by face; each face is a convex ring of points whose triangles
// are turned to face `outward`.
struct MeshFixture {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  void AddFace(const std::vector<Point3>& ring, const Point3& outward) {
    for (size_t i = 1; i + 1 < ring.size(); ++i)
      AddTriangle(ring[0], ring[i], ring[i + 1], outward);
  }
  void AddTriangle(const Point3& a, const Point3& b, const Point3& c, const Point3& outward) {
    const DPoint3 points[3] = {ToDPoint3(a), ToDPoint3(b), ToDPoint3(c)};
    DPlane plane;
    ComputePolygonDPlane(plane, points, 3, sizeof(DPoint3));
    const bool flip = plane.a * outward.x + plane.b * outward.y + plane.c * outward.z < 0;
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Point3& p : {a, flip ? c : b, flip ? b : c}) vertices.push_back({p, outward, 0, 0});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  // A prism over the convex ground polygon `ring` (counter-clockwise in x right, z up) from y0
  // to y1.
  void AddPrism(const std::vector<Point2>& ring, float y0, float y1) {
    std::vector<Point3> bottom, top;
    for (const Point2& p : ring) {
      bottom.push_back({p.x, y0, p.y});
      top.push_back({p.x, y1, p.y});
    }
    for (size_t i = 0; i < ring.size(); ++i) {
      const Point2& a = ring[i];
      const Point2& b = ring[(i + 1) % ring.size()];
      // Right of the edge direction is outside for a counter-clockwise ring.
      const Point3 outward{b.y - a.y, 0, a.x - b.x};
      AddFace({{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}}, outward);
    }
    AddFace(bottom, {0, -1, 0});
    AddFace(top, {0, 1, 0});
  }
  PlaneBsp Build() const {
    PlaneBsp tree;
    tree.BuildFromMesh(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    return tree;
  }
};

MeshFixture UnitCube() {
  MeshFixture mesh;
  mesh.AddPrism({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 1);
  return mesh;
}

// A horizontal square from (x0, z0) to (x1, z1) at height y, counter-clockwise.
std::vector<MeshVertex> Square(float x0, float z0, float x1, float z1, float y) {
  return {PlaneV(x0, y, z0), PlaneV(x1, y, z0), PlaneV(x1, y, z1), PlaneV(x0, y, z1)};
}

double AreaXZ(const Polygons& polygons) {
  double sum = 0;
  for (const auto& polygon : polygons) {
    std::vector<Point3> points;
    for (const MeshVertex& v : polygon) points.push_back(v.position);
    sum += test::SignedAreaXZ(points);
  }
  return sum;
}

TEST(PlaneBsp, AConvexChainClipsAwayTheVolumeBehindItsPlanes) {
  PlaneBsp empty;
  empty.BuildConvex({});
  Polygons polygons = {Square(-1, -1, 1, 1, 0)};
  const Polygons original = polygons;
  empty.ClipMeshPolygons(polygons);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(polygons, original);

  // One plane: the half-space x < 0.25 is removed.
  PlaneBsp half;
  half.BuildConvex({{1, 0, 0, -0.25f}});
  half.ClipMeshPolygons(polygons);
  EXPECT_NEAR(AreaXZ(polygons), 0.75 * 2, 1e-6);
  for (const auto& polygon : polygons) {
    for (const MeshVertex& v : polygon) {
      EXPECT_GE(v.position.x, 0.25f - 1e-6f);
      EXPECT_FLOAT_EQ(v.u, v.position.x);
    }
  }

  // The unit cube as six planes facing out: a square touching its face from outside stays.
  const std::vector<Plane> cube = {{1, 0, 0, -1}, {-1, 0, 0, 0}, {0, 1, 0, -1},
                                   {0, -1, 0, 0}, {0, 0, 1, -1}, {0, 0, -1, 0}};
  PlaneBsp box;
  box.BuildConvex(cube);
  Polygons touching = {
      {PlaneV(1, 0.2f, 0.2f), PlaneV(1, 0.2f, 0.8f), PlaneV(1, 0.8f, 0.8f), PlaneV(1, 0.8f, 0.2f)},
      Square(0.2f, 0.2f, 0.8f, 0.8f, 1)};
  const Polygons touchingBefore = touching;
  box.ClipMeshPolygons(touching);
  EXPECT_EQ(touching, touchingBefore);
  Polygons through = {Square(-1, -1, 2, 2, 0.5f)};
  box.ClipMeshPolygons(through);
  EXPECT_NEAR(AreaXZ(through), 9 - 1, 1e-5);
}

TEST(PlaneBsp, AClosedMeshClipsAwayItsInside) {
  const PlaneBsp cube = UnitCube().Build();
  EXPECT_EQ(cube.Planes().size(), 6u);  // two triangles per face share its plane
  struct Case {
    const char* name;
    std::vector<MeshVertex> polygon;
    double area;
  } cases[] = {
      {"crossing one face", Square(0.5f, 0.25f, 1.5f, 0.75f, 0.5f), 0.25},
      {"wholly inside", Square(0.25f, 0.25f, 0.75f, 0.75f, 0.5f), 0},
      {"across the whole cube", Square(-1, -1, 2, 2, 0.5f), 8},
      {"beside the cube", Square(2, 0, 3, 1, 0.5f), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polygons polygons = {c.polygon};
    cube.ClipMeshPolygons(polygons);
    EXPECT_NEAR(AreaXZ(polygons), c.area, 1e-6);
  }
  // More than 1 unit away the polygon is not even tested: it comes back as it was.
  Polygons far = {{PlaneV(3, 0.5f, 0.5f), PlaneV(4, 0.5f, 0.5f), PlaneV(3, 0.5f, 0.6f)}};
  const Polygons before = far;
  cube.ClipMeshPolygons(far);
  EXPECT_EQ(far, before);
}

TEST(PlaneBsp, NonConvexMeshesMatchABruteForceCount) {
  // An L of two boxes, [0, 2] x [0, 1] and [0, 1] x [1, 2] in (x, z), built as one closed
  // surface: the inner faces between the boxes are left out.
  MeshFixture mesh;
  const float y0 = -1, y1 = 1;
  const std::vector<Point2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (size_t i = 0; i < l.size(); ++i) {
    const Point2& a = l[i];
    const Point2& b = l[(i + 1) % l.size()];
    mesh.AddFace({{a.x, y0, a.y}, {b.x, y0, b.y}, {b.x, y1, b.y}, {a.x, y1, a.y}},
                 {b.y - a.y, 0, a.x - b.x});
  }
  for (float y : {y0, y1}) {
    const Point3 outward{0, y > 0 ? 1.0f : -1.0f, 0};
    mesh.AddFace({{0, y, 0}, {2, y, 0}, {2, y, 1}, {0, y, 1}}, outward);
    mesh.AddFace({{0, y, 1}, {1, y, 1}, {1, y, 2}, {0, y, 2}}, outward);
  }
  const PlaneBsp tree = mesh.Build();

  std::mt19937 random(3);
  std::uniform_real_distribution<float> coordinate(-0.5f, 2.5f);
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    // A random triangle at a random height inside the slab, counter-clockwise.
    std::vector<Point2> triangle = {{coordinate(random), coordinate(random)},
                                    {coordinate(random), coordinate(random)},
                                    {coordinate(random), coordinate(random)}};
    if (test::SignedArea(triangle) < 0) std::swap(triangle[1], triangle[2]);
    const float y = 0.37f;
    Polygons polygons = {{PlaneV(triangle[0].x, y, triangle[0].y),
                          PlaneV(triangle[1].x, y, triangle[1].y),
                          PlaneV(triangle[2].x, y, triangle[2].y)}};
    tree.ClipMeshPolygons(polygons);
    for (const auto& piece : polygons) {
      for (const MeshVertex& v : piece) EXPECT_NEAR(v.position.y, y, 1e-5f);
    }
    // Sample the triangle: points inside it and outside the L.
    const int steps = 600;
    const double cell = 3.0 / steps;
    int outside = 0;
    for (int i = 0; i < steps; ++i) {
      for (int j = 0; j < steps; ++j) {
        const double x = -0.5 + (i + 0.5) * cell, z = -0.5 + (j + 0.5) * cell;
        outside += test::WindingNumber(triangle, x, z) != 0 && test::WindingNumber(l, x, z) == 0;
      }
    }
    EXPECT_NEAR(AreaXZ(polygons), outside * cell * cell, 0.02);
  }
}

TEST(PlaneBsp, DegenerateTrianglesAndBadIndicesAreLeftOut) {
  MeshFixture cube = UnitCube();
  // A sliver first: it has no plane and must not stand for the whole solid.
  const auto base = static_cast<uint32_t>(cube.vertices.size());
  cube.vertices.push_back(PlaneV(0, 0, 0));
  cube.vertices.push_back(PlaneV(0.5f, 0.5f, 0.5f));
  cube.vertices.push_back(PlaneV(1, 1, 1));
  cube.indices.insert(cube.indices.begin(), {base, base + 1, base + 2});
  // And a triangle that names a vertex that does not exist.
  cube.indices.insert(cube.indices.end(), {0, 1, 9999});
  const PlaneBsp tree = cube.Build();
  Polygons polygons = {Square(0.5f, 0.25f, 1.5f, 0.75f, 0.5f)};
  tree.ClipMeshPolygons(polygons);
  EXPECT_NEAR(AreaXZ(polygons), 0.25, 1e-6);
  EXPECT_EQ(tree.Planes().size(), 6u);

  PlaneBsp none;
  none.BuildFromMesh(cube.vertices.data(), 0, cube.indices.data(),
                     static_cast<int>(cube.indices.size()));
  EXPECT_TRUE(none.IsEmpty());
}

TEST(PlaneBsp, DoublePolygonsClipLikeFloatOnes) {
  const PlaneBsp cube = UnitCube().Build();
  Polygons floats = {Square(-1, -1, 2, 2, 0.5f)};
  std::vector<std::vector<DMeshVertex>> doubles(1);
  for (const MeshVertex& v : floats[0]) {
    doubles[0].push_back({ToDPoint3(v.position), ToDPoint3(v.normal), v.u, v.v});
  }
  cube.ClipMeshPolygons(floats);
  cube.ClipDMeshPolygons(doubles);
  ASSERT_EQ(floats.size(), doubles.size());
  for (size_t i = 0; i < floats.size(); ++i) {
    ASSERT_EQ(floats[i].size(), doubles[i].size());
    for (size_t k = 0; k < floats[i].size(); ++k) {
      EXPECT_EQ(floats[i][k], doubles[i][k].ToMeshVertex());
    }
  }
}

}  // namespace
}  // namespace caldrix
