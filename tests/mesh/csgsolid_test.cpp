#include "mesh/csgsolid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "mesh/meshbuilder.h"

namespace caldrix {
namespace {

std::unique_ptr<Mesh> CsgBox(const Box3& box, bool bottom = true) {
  MeshBuilder builder(true);
  builder.AddBox(box, Matrix::Identity, 1.0f, bottom, 0.0f, false);
  MeshList out;
  builder.EmitMesh(out, nullptr, true);
  return std::move(out.front());
}

constexpr int kCsgCylinderSides = 24;

// A closed cylinder standing on (x, y, z) with its axis along +y.
std::unique_ptr<Mesh> CsgCylinder(float x, float y, float z, float radius, float height) {
  MeshBuilder builder(true);
  Matrix m;
  m.TranslateXYZ(x, y, z);
  builder.AddCylinder(height, radius, radius, true, 1.0f, kCsgCylinderSides, false, &m);
  MeshList out;
  builder.EmitMesh(out, nullptr, true);
  return std::move(out.front());
}

// The volume of a prism over the cylinder's polygon.
double PrismVolume(double radius, double height) {
  return 0.5 * kCsgCylinderSides * radius * radius * std::sin(kTwoPi / kCsgCylinderSides) * height;
}

double SignedVolume(const MeshList& meshes) {
  double volume = 0.0;
  for (const auto& mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      const DPoint3 a = ToDPoint3(g.vertices[g.indices[i]].position);
      const DPoint3 b = ToDPoint3(g.vertices[g.indices[i + 1]].position);
      const DPoint3 c = ToDPoint3(g.vertices[g.indices[i + 2]].position);
      volume += Dot(a, Cross(b, c)) / 6.0;
    }
  }
  return volume;
}

double SurfaceArea(const MeshList& meshes) {
  double area = 0.0;
  for (const auto& mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      const DPoint3 a = ToDPoint3(g.vertices[g.indices[i]].position);
      const DPoint3 b = ToDPoint3(g.vertices[g.indices[i + 1]].position);
      const DPoint3 c = ToDPoint3(g.vertices[g.indices[i + 2]].position);
      const DPoint3 n = Cross(b - a, c - a);
      area += 0.5 * std::sqrt(Dot(n, n));
    }
  }
  return area;
}

std::vector<const Mesh*> Pointers(const MeshList& meshes) {
  std::vector<const Mesh*> out;
  for (const auto& mesh : meshes) out.push_back(mesh.get());
  return out;
}

MeshList RunCsg(const Mesh& a, const Mesh& b, CsgOperation operation) {
  CsgSolid solid;
  solid.SetOperand({&a}, false);
  solid.SetSecondOperand({&b});
  solid.Run(operation);
  MeshList out;
  solid.ListA().ToMeshes(out);
  return out;
}

struct CsgVolumeCase {
  std::string name;
  std::unique_ptr<Mesh> (*first)();
  std::unique_ptr<Mesh> (*second)();
  CsgOperation operation;
  double volume;  // 0: an empty result
};

std::unique_ptr<Mesh> UnitBox() { return CsgBox(Box3{0, 0, 0, 100, 100, 100}); }
// Overlaps UnitBox by 50 × 80 × 70.
std::unique_ptr<Mesh> ShiftedBox() { return CsgBox(Box3{50, 20, 30, 150, 120, 130}); }
// Overlaps UnitBox by 50 × 100 × 70, its bottom in the plane of UnitBox's bottom.
std::unique_ptr<Mesh> FlushBox() { return CsgBox(Box3{50, 0, 30, 150, 100, 130}); }
// Touches UnitBox face to face.
std::unique_ptr<Mesh> NeighbourBox() { return CsgBox(Box3{100, 0, 0, 200, 100, 100}); }
// Runs through UnitBox from below to above.
std::unique_ptr<Mesh> PierceCylinder() { return CsgCylinder(50, -20, 50, 30, 140); }

TEST(CsgSolidTest, VolumesOfBooleansFollowTheFormulas) {
  const double cylinderInBox = PrismVolume(30, 100);
  const double cylinder = PrismVolume(30, 140);
  const CsgVolumeCase cases[] = {
      {"box union", UnitBox, ShiftedBox, CsgOperation::CsgUnion, 2e6 - 280000},
      {"box subtract", UnitBox, ShiftedBox, CsgOperation::CsgSubtract, 1e6 - 280000},
      {"box intersect", UnitBox, ShiftedBox, CsgOperation::CsgIntersect, 280000},
      {"flush union", UnitBox, FlushBox, CsgOperation::CsgUnion, 2e6 - 350000},
      {"flush subtract", UnitBox, FlushBox, CsgOperation::CsgSubtract, 1e6 - 350000},
      {"flush intersect", UnitBox, FlushBox, CsgOperation::CsgIntersect, 350000},
      {"touching union", UnitBox, NeighbourBox, CsgOperation::CsgUnion, 2e6},
      {"touching subtract", UnitBox, NeighbourBox, CsgOperation::CsgSubtract, 1e6},
      {"cylinder union", UnitBox, PierceCylinder, CsgOperation::CsgUnion,
       1e6 + cylinder - cylinderInBox},
      {"cylinder subtract", UnitBox, PierceCylinder, CsgOperation::CsgSubtract,
       1e6 - cylinderInBox},
      {"cylinder intersect", UnitBox, PierceCylinder, CsgOperation::CsgIntersect, cylinderInBox},
      {"cylinder minus box", PierceCylinder, UnitBox, CsgOperation::CsgSubtract,
       cylinder - cylinderInBox},
      {"self union", UnitBox, UnitBox, CsgOperation::CsgUnion, 1e6},
      {"self subtract", UnitBox, UnitBox, CsgOperation::CsgSubtract, 0},
      {"self intersect", UnitBox, UnitBox, CsgOperation::CsgIntersect, 1e6},
  };
  for (const CsgVolumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Mesh> a = c.first();
    const std::unique_ptr<Mesh> b = c.second();
    // Whichever way the builder winds its faces, the result winds them the same way.
    MeshList firstAlone;
    firstAlone.push_back(c.first());
    const double sign = SignedVolume(firstAlone) > 0 ? 1.0 : -1.0;
    const MeshList result = RunCsg(*a, *b, c.operation);
    if (c.volume == 0) {
      EXPECT_TRUE(result.empty());
      continue;
    }
    ASSERT_FALSE(result.empty());
    EXPECT_TRUE(IsClosedSolid(Pointers(result)));
    EXPECT_NEAR(sign * SignedVolume(result), c.volume, c.volume * 1e-3);
  }
}

TEST(CsgSolidTest, TouchingBoxesUniteWithoutAnInnerWall) {
  const MeshList result = RunCsg(*UnitBox(), *NeighbourBox(), CsgOperation::CsgUnion);
  EXPECT_NEAR(SurfaceArea(result), 2 * (200 * 100 + 200 * 100 + 100 * 100), 1e-2);
}

TEST(CsgSolidTest, SubtractingABoxThatOnlyTouchesLeavesTheFirstWhole) {
  const MeshList result = RunCsg(*UnitBox(), *NeighbourBox(), CsgOperation::CsgSubtract);
  EXPECT_NEAR(SurfaceArea(result), 60000, 1e-2);
  EXPECT_TRUE(IsClosedSolid(Pointers(result)));
}

TEST(CsgSolidTest, ClippingLeavesTheFirstOpenWhereItWasCut) {
  CsgSolid solid;
  const std::unique_ptr<Mesh> a = UnitBox();
  const std::unique_ptr<Mesh> b = ShiftedBox();
  solid.SetOperand({a.get()}, true);
  solid.SetSecondOperand({b.get()});
  solid.Run(CsgOperation::CsgClip);
  MeshList out;
  solid.ListA().ToMeshes(out);
  ASSERT_FALSE(out.empty());
  EXPECT_FALSE(IsClosedSolid(Pointers(out)));
  // Six faces of 100 × 100, less what lies inside the other box: the three faces of the first
  // box that the second box reaches lose 50 × 80, 80 × 70 and 50 × 70.
  EXPECT_NEAR(SurfaceArea(out), 60000 - 4000 - 5600 - 3500, 1e-2);
}

TEST(CsgSolidTest, PointListsAreCutBackToPointLists) {
  CsgSolid solid;
  const std::unique_ptr<Mesh> b = ShiftedBox();
  // A wall 100 wide in the plane z = 60, of which the part x > 50, 20 < y < 100 lies in B.
  // An empty list and a two-point one hold no face and are passed over.
  solid.ListA().AddPointLists(
      {{}, {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 60}, {100, 0, 60}, {100, 100, 60}, {0, 100, 60}}});
  solid.SetSecondOperand({b.get()});
  solid.Run(CsgOperation::CsgClip);
  std::vector<std::vector<DPoint3>> out;
  solid.ListA().ToPointLists(out);
  double area = 0;
  for (const auto& polygon : out) {
    DPoint3 n;
    for (size_t i = 0; i < polygon.size(); ++i) {
      n = n + Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    area += 0.5 * std::sqrt(Dot(n, n));
  }
  EXPECT_NEAR(area, 10000 - 50 * 80, 1e-6);
}

TEST(CsgSolidTest, APolygonWithManyCornersIsCutLikeASmallOne) {
  // A 64-gon in the plane y = 0 cut by the plane x = 0: both halves keep the circle's halves.
  std::vector<DMeshVertex> corners;
  for (int i = 0; i < 64; ++i) {
    const double angle = kTwoPi * i / 64;
    corners.push_back({{std::cos(angle), 0, std::sin(angle)}, {0, 1, 0}, 0, 0});
  }
  CsgPolygon polygon(0, {0, -1, 0, 0}, 0, corners);
  const std::unique_ptr<CsgPolygon> piece = polygon.SplitByPlane({1, 0, 0, -0.001}, 7);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(polygon.corners.size() + piece->corners.size(), 64u + 4u);
  for (const DMeshVertex& v : polygon.corners) EXPECT_GE(v.position.x, 0.001 - 1e-9);
  for (const DMeshVertex& v : piece->corners) EXPECT_LE(v.position.x, 0.001 + 1e-9);
  // The same plane never cuts again; a plane the polygon only touches does not cut it.
  EXPECT_EQ(polygon.SplitByPlane({1, 0, 0, -0.001}, 7), nullptr);
  EXPECT_EQ(polygon.SplitByPlane({0, 1, 0, 0}, 8), nullptr);
}

TEST(CsgSolidTest, ClosedSolidCheckRefusesOpenAndNonManifoldMeshes) {
  const std::unique_ptr<Mesh> closed = UnitBox();
  const std::unique_ptr<Mesh> open = CsgBox(Box3{0, 0, 0, 100, 100, 100}, false);
  const std::unique_ptr<Mesh> edgeNeighbour = CsgBox(Box3{100, 100, 0, 200, 200, 100});
  EXPECT_TRUE(IsClosedSolid({closed.get()}));
  EXPECT_TRUE(IsClosedSolid({PierceCylinder().get()}));
  EXPECT_FALSE(IsClosedSolid({}));
  EXPECT_FALSE(IsClosedSolid({open.get()}));
  // Two boxes sharing only an edge: four faces meet there.
  EXPECT_FALSE(IsClosedSolid({closed.get(), edgeNeighbour.get()}));
  // A loose copy of a face inside a closed box.
  EXPECT_FALSE(IsClosedSolid({closed.get(), open.get()}));
}

}  // namespace
}  // namespace caldrix
