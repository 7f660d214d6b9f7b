/*
 * Builds cylinders, a sphere and swept profiles, then reads the builder's vertices and triangles
 * back and compares them with geometry worked out by hand. Tests that look at single vertices use
 * a non-welding builder, whose rawList keeps the faces in the order they were added, so a quad can
 * be found by its index. Triangle counts go through SolidTriangles, which leaves out triangles
 * without area, such as those at a cone's apex. Input without size has to add no indices at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/math/matrix.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshtesting.h"
#include "mesh/testmaterial.h"

namespace caldrix {
namespace {

using test::FaceNormal;
using test::Length3;
using test::SolidTriangles;
using test::Triangle;

// Counts corners, not triangles, by their stored normals: a flat cap triangle adds three. The
// callers here ask only whether the count is above zero.
int CountNormals(const std::vector<Triangle>& triangles, const Point3& normal) {
  int count = 0;
  for (const Triangle& t : triangles) {
    for (const MeshVertex& v : t) count += Length3(v.normal - normal) < 1e-5f;
  }
  return count;
}

TEST(MeshPrimitivesTest, CylinderSidesCapsAndApexes) {
  struct Case {
    const char* name;
    float bottomRadius, topRadius;
    // Controls the bottom cap alone. In these cases the top is capped whenever its radius is not
    // zero.
    bool bottomCap;
    int sides;
    // Each side gives two triangles and a cap of n corners gives n - 2, so eight sides with both
    // caps make 16 + 6 + 6. At an apex each side keeps one triangle and the cap there is gone,
    // which leaves 8 + 6 for a cone.
    int triangles;  // after dropping those without area
    bool bottomFaces, topFaces;
  } cases[] = {
      {"cylinder with both caps", 10, 10, true, 8, 16 + 6 + 6, true, true},
      {"top cap without the flag", 10, 10, false, 8, 16 + 6, false, true},
      {"two sides make three", 10, 10, true, 2, 6 + 1 + 1, true, true},
      {"negative sides make three", 10, 10, true, -4, 6 + 1 + 1, true, true},
      {"cone: apex on top", 10, 0, true, 8, 8 + 6, true, false},
      {"cone on its apex", 0, 10, true, 8, 8 + 6, false, true},
      {"truncated cone", 10, 4, true, 6, 12 + 4 + 4, true, true},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddCylinder(20, c.bottomRadius, c.topRadius, c.bottomCap, 1.0f / 36, c.sides, true,
                        nullptr);
    const std::vector<Triangle> triangles = SolidTriangles(builder);
    EXPECT_EQ(triangles.size(), static_cast<size_t>(c.triangles)) << c.name;
    EXPECT_EQ(CountNormals(triangles, {0, -1, 0}) > 0, c.bottomFaces) << c.name;
    EXPECT_EQ(CountNormals(triangles, {0, 1, 0}) > 0, c.topFaces) << c.name;
    // Every face looks away from the axis or out of its cap.
    for (const Triangle& t : triangles) {
      const Point3 centre = (t[0].position + t[1].position + t[2].position) * (1.0f / 3);
      // Wall triangles have their centres a third or two thirds of the way up, near 6.7 or 13.3,
      // so only cap triangles are centred at height 0 or 20. For walls the vector is the
      // horizontal direction away from the axis, and for caps the vertical part decides.
      const Point3 out{centre.x,
                       centre.y < 1e-3f        ? -1.0f
                       : centre.y > 20 - 1e-3f ? 1.0f
                                               : 0.0f,
                       centre.z};
      EXPECT_GT(Dot(FaceNormal(t), out), 0.0f) << c.name;
    }
  }
}

TEST(MeshPrimitivesTest, CylinderTextureRunsAlongTheChordsAndUpTheSlant) {
  MeshBuilder builder(false);
  // Radius, height and texture scale are chosen to cancel: a chord of a four-sided cylinder is 36
  // times the square root of 2, or about 1.414 repeats. Measuring along the arc would give 1.571
  // instead.
  builder.AddCylinder(36, 36, 36, true, 1.0f / 36, 4, true, nullptr);
  const std::vector<MeshVertex>& v = builder.rawList;
  // Four wall quads of four corners come first, and the caps start at index 16.
  ASSERT_GE(v.size(), 16u);
  const float root2 = std::sqrt(2.0f);
  for (int face = 0; face < 4; ++face) {
    const MeshVertex* q = &v[4 * face];  // A bottom, B top, C top, D bottom
    EXPECT_NEAR(q[0].u, face * root2, 1e-4f) << face;
    EXPECT_NEAR(q[2].u, (face + 1) * root2, 1e-4f) << face;
    EXPECT_EQ(q[0].v, 0.0f);
    EXPECT_NEAR(q[1].v, 1.0f, 1e-6f);
  }
  // The caps are mapped in plan: u = -x / 36, v = z / 36.
  for (size_t i = 16; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].u, -v[i].position.x / 36, 1e-5f);
    EXPECT_NEAR(v[i].v, v[i].position.z / 36, 1e-5f);
  }
}

TEST(MeshPrimitivesTest, SmoothAndFlatCylindersDifferOnlyInNormals) {
  MeshBuilder smooth(false), flat(false);
  // Seven sides put neighbouring edges about 51 degrees apart, so the smooth normals at the two
  // edges of a quad differ by well over the 0.1 asked for below.
  smooth.AddCylinder(30, 12, 8, true, 0.1f, 7, true, nullptr);
  flat.AddCylinder(30, 12, 8, true, 0.1f, 7, false, nullptr);
  ASSERT_EQ(smooth.rawList.size(), flat.rawList.size());
  // Equal indices mean both builders added their faces in the same order, which is what lets the
  // vertices be compared one by one.
  EXPECT_EQ(smooth.indices, flat.indices);
  for (size_t i = 0; i < smooth.rawList.size(); ++i) {
    EXPECT_EQ(smooth.rawList[i].position, flat.rawList[i].position) << i;
    EXPECT_EQ(smooth.rawList[i].u, flat.rawList[i].u) << i;
    EXPECT_EQ(smooth.rawList[i].v, flat.rawList[i].v) << i;
  }
  // Side quad 0: smooth normals differ at its two edges, flat ones are the face's.
  EXPECT_GT(Length3(smooth.rawList[0].normal - smooth.rawList[3].normal), 0.1f);
  EXPECT_EQ(flat.rawList[0].normal, flat.rawList[3].normal);
}

TEST(MeshPrimitivesTest, CylinderMatrixMovesPositionsAndScalesNormals) {
  Matrix m;
  // The scale applies before the move: a point at x = 5 lands at 2 x 5 + 100 = 110, not at 210.
  m.ScaleXYZ(2, 2, 2);
  m.TranslateXYZ(100, 0, 0);
  MeshBuilder plain(false), moved(false);
  plain.AddCylinder(10, 5, 5, true, 1, 5, true, nullptr);
  moved.AddCylinder(10, 5, 5, true, 1, 5, true, &m);
  ASSERT_EQ(plain.rawList.size(), moved.rawList.size());
  for (size_t i = 0; i < plain.rawList.size(); ++i) {
    const Point3 expected = plain.rawList[i].position * 2.0f + Point3{100, 0, 0};
    EXPECT_LT(Length3(moved.rawList[i].position - expected), 1e-4f) << i;
    // The matrix's scale reaches the normals and they are not brought back to unit length. The
    // translation must not reach them, or they would be about 100 long.
    EXPECT_NEAR(Length3(moved.rawList[i].normal), 2.0f, 1e-5f) << "normals keep the scale";
  }
}

// NaN is among the cases because every ordered comparison with it is false, so a plain test for
// height <= 0 would let it through.
TEST(MeshPrimitivesTest, SolidsWithoutSizeAddNothing) {
  struct Case {
    const char* name;
    float height, bottomRadius, topRadius;
  } cases[] = {
      {"zero height", 0, 5, 5},      {"negative height", -10, 5, 5}, {"negative radius", 10, -5, 5},
      {"both radii zero", 10, 0, 0}, {"not a number", NAN, 5, 5},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(true);
    builder.AddCylinder(c.height, c.bottomRadius, c.topRadius, true, 1, 8, true, nullptr);
    EXPECT_TRUE(builder.indices.empty()) << c.name;
  }
  for (float radius : {0.0f, -3.0f, NAN}) {
    MeshBuilder builder(true);
    builder.AddSphere(radius);
    EXPECT_TRUE(builder.indices.empty()) << radius;
  }
}

TEST(MeshPrimitivesTest, SphereHasFourteenSharedVerticesFacingOut) {
  test::ScopedTestMaterials materials;
  MeshBuilder builder(true);
  builder.AddSphere(5);
  // 72 indices are 24 triangles. A closed surface of 24 triangles has 36 edges, and by Euler's
  // formula 2 + 36 - 24 = 14 vertices.
  EXPECT_EQ(builder.indices.size(), 72u);
  MeshList meshes;
  builder.EmitMesh(meshes, test::MakeMaterial("bulb", 8), true);
  ASSERT_EQ(meshes.size(), 1u);
  const MeshGeometry& g = meshes[0]->Geometry();
  EXPECT_EQ(g.VertexCount(), 14);
  EXPECT_EQ(g.IndexCount(), 72);
  for (const MeshVertex& v : g.vertices) {
    EXPECT_NEAR(Length3(v.position), 5.0f, 1e-5f);
    EXPECT_NEAR(Length3(v.normal), 1.0f, 1e-5f);
    // The sphere is centred on the origin, so a vertex's position is also its outward direction.
    EXPECT_GT(Dot(v.normal, v.position), 0.0f);
    EXPECT_EQ(v.u, 0.0f);
    EXPECT_EQ(v.v, 0.0f);
  }
  for (size_t t = 0; t < g.indices.size(); t += 3) {
    const Triangle tri = {g.vertices[g.indices[t]], g.vertices[g.indices[t + 1]],
                          g.vertices[g.indices[t + 2]]};
    EXPECT_GT(Dot(FaceNormal(tri), tri[0].position), 0.0f) << "triangle " << t / 3;
  }
}

// A diamond with corners on the profile axes, so that its points show the widening along x
// (across the path, in the ground plane) and y (up).
const std::vector<Point3> kDiamond = {{5, 0, 0}, {0, -5, 0}, {-5, 0, 0}, {0, 5, 0}};

// The vertices lying in the plane through `point` across `direction`.
std::vector<Point3> RingAt(const MeshBuilder& builder, const Point3& point,
                           const Point3& direction) {
  // A corner shared by several faces appears once for each of them, since a non-welding builder
  // repeats it. The direction must have unit length for the tolerance to be a distance.
  std::vector<Point3> ring;
  for (const MeshVertex& v : builder.rawList) {
    if (std::fabs(Dot(v.position - point, direction)) < 1e-3f) ring.push_back(v.position);
  }
  return ring;
}

TEST(MeshPrimitivesTest, SweepWidensTheProfileAtBends) {
  struct Case {
    const char* name;
    std::vector<Point3> path;
    // A mitre widens the profile by 1 / cos(half the turn), which is the square root of 2 at a
    // right angle. The last path turns by about 178 degrees, where the factor would be near 57, so
    // the cap of 20 applies: 5 x 20 = 100.
    float across;  // distance of the ground-plane corners from the joint
  } cases[] = {
      {"straight", {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, 5.0f},
      {"right angle", {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}}, 5.0f * std::sqrt(2.0f)},
      {"reversal capped at 20", {{0, 0, 0}, {50, 0, 0}, {0.03f, 0, 1.745f}}, 100.0f},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddSweep(kDiamond, c.path, false);
    // Two segments, four profile edges and two triangles for each wall, then two triangles for
    // each end cap.
    EXPECT_EQ(SolidTriangles(builder).size(), 2u * 4 * 2 + 2 + 2) << c.name;
    Point3 d0 = c.path[1] - c.path[0], d1 = c.path[2] - c.path[1];
    d0.Normalize();
    d1.Normalize();
    // The sum of the two unit directions is normal to the joint's plane. Both must be normalized
    // first, or the longer segment would pull it over.
    Point3 mitre = d0 + d1;
    mitre.Normalize();
    const std::vector<Point3> ring = RingAt(builder, c.path[1], mitre);
    ASSERT_FALSE(ring.empty()) << c.name;
    for (const Point3& p : ring) {
      const Point3 offset = p - c.path[1];
      // The top and bottom corners lie 5 above and below the path and are not widened. The other
      // two lie in the ground plane and carry the whole mitre.
      const float expected = std::fabs(offset.y) > 1 ? 5.0f : c.across;
      EXPECT_NEAR(Length3(offset), expected, expected * 2e-3f) << c.name;
    }
  }
}

TEST(MeshPrimitivesTest, SweepDropsPointsCloserThanATenth) {
  struct Case {
    const char* name;
    std::vector<Point3> path;
    bool closed;
    int triangles;
    // An open path along x spans just its own length, since the profile lies across it. The closed
    // square's mitred corners reach 5 beyond it on each side.
    float minX, maxX;
  } cases[] = {
      {"near start point", {{0, 0, 0}, {0.05f, 0, 0}, {50, 0, 0}}, false, 8 + 4, 0, 50},
      {"near end keeps the end", {{0, 0, 0}, {50, 0, 0}, {50.05f, 0, 0}}, false, 8 + 4, 0, 50.05f},
      {"collapsed", {{0, 0, 0}, {0.005f, 0, 0}}, false, 0, 0, 0},
      {"closed square, no caps",
       {{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}, {0.05f, 0, 0}},
       true,
       4 * 8,
       -5,
       55},
  };
  for (const Case& c : cases) {
    MeshBuilder builder(false);
    builder.AddSweep(kDiamond, c.path, c.closed);
    EXPECT_EQ(SolidTriangles(builder).size(), static_cast<size_t>(c.triangles)) << c.name;
    if (c.triangles == 0) continue;
    const Box3 box = test::VertexBox(builder.rawList);
    EXPECT_NEAR(box.minX, c.minX, 0.1f) << c.name;
    EXPECT_NEAR(box.maxX, c.maxX, 0.1f) << c.name;
  }
}

TEST(MeshPrimitivesTest, SweepCapsFaceAlongThePath) {
  MeshBuilder builder(false);
  builder.AddSweep(kDiamond, {{0, 0, 0}, {40, 0, 0}}, false);
  int starts = 0, ends = 0;
  for (const Triangle& t : SolidTriangles(builder)) {
    const Point3 n = FaceNormal(t);
    // The path runs along x, so a cap's normal is plus or minus x and a wall's has no x part.
    if (std::fabs(n.x) < 0.999f) {
      // A wall: its normal points away from the path.
      const Point3 centre = (t[0].position + t[1].position + t[2].position) * (1.0f / 3);
      EXPECT_GT(Dot(n, Point3{0, centre.y, centre.z}), 0.0f);
      continue;
    }
    if (t[0].position.x < 1) {
      ++starts;
      EXPECT_LT(n.x, 0.0f) << "the start cap faces back";
    } else {
      ++ends;
      EXPECT_GT(n.x, 0.0f) << "the end cap faces on";
    }
  }
  // The four-cornered profile gives two triangles a cap. The counts also prove that the loop met
  // both caps.
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace caldrix
