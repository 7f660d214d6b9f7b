#include "mesh/csgsolid.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A latitude-longitude sphere of 2 · slices · (stacks - 1) triangles around `centre`.
std::unique_ptr<Mesh> CsgSphere(const Point3& centre, double radius, int slices, int stacks) {
  std::vector<MeshVertex> vertices;
  const auto add = [&](double theta, double phi) {
    const Point3 n{static_cast<float>(std::sin(theta) * std::cos(phi)),
                   static_cast<float>(std::cos(theta)),
                   static_cast<float>(std::sin(theta) * std::sin(phi))};
    vertices.push_back({centre + n * static_cast<float>(radius), n, 0.0f, 0.0f});
  };
  add(0.0, 0.0);
  for (int i = 1; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) add(kPi * i / stacks, kTwoPi * j / slices);
  }
  add(kPi, 0.0);
  const auto ring = [&](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
  const int south = static_cast<int>(vertices.size()) - 1;
  std::vector<int32_t> indices;
  for (int j = 0; j < slices; ++j) {
    indices.insert(indices.end(), {0, ring(1, j + 1), ring(1, j)});
    for (int i = 1; i + 1 < stacks; ++i) {
      indices.insert(indices.end(), {ring(i, j), ring(i, j + 1), ring(i + 1, j)});
      indices.insert(indices.end(), {ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j)});
    }
    indices.insert(indices.end(), {south, ring(stacks - 1, j), ring(stacks - 1, j + 1)});
  }
  return Mesh::Create({}, indices, vertices);
}

struct CsgPairCase {
  std::string name;
  std::unique_ptr<Mesh> (*first)();
  std::unique_ptr<Mesh> (*second)();
  double overlap;  // the volume of the intersection; 0: the solids share no volume
  // Relative tolerance of `overlap`: 1e-3 where it is exact for the faceted solids; looser
  // where the formula is the smooth solids' (the other results are then checked against the
  // measured intersection).
  double overlapTolerance;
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
// Stands on UnitBox's ground at its centre and rises through its top.
std::unique_ptr<Mesh> GroundCylinder() { return CsgCylinder(50, 0, 50, 30, 140); }
// Stands on UnitBox's ground and is as tall: bottom and top both lie in UnitBox's faces.
std::unique_ptr<Mesh> FlushCylinder() { return CsgCylinder(50, 0, 50, 30, 100); }
// Stands on UnitBox's ground off its centre, wholly inside its footprint.
std::unique_ptr<Mesh> OffCentreCylinder() { return CsgCylinder(70, 0, 35, 20, 140); }
// Stands on UnitBox's ground with its axis in UnitBox's side x = 100: half of it is inside.
std::unique_ptr<Mesh> SideCylinder() { return CsgCylinder(100, 0, 50, 30, 140); }
constexpr double kCsgSphereRadius = 100.0;
std::unique_ptr<Mesh> FirstSphere() { return CsgSphere({0, 0, 0}, kCsgSphereRadius, 48, 24); }
// A third of a radius from FirstSphere: the two surfaces meet at a shallow angle.
std::unique_ptr<Mesh> SecondSphere() {
  return CsgSphere({static_cast<float>(kCsgSphereRadius / 3), 7.0f, 3.0f}, kCsgSphereRadius, 48,
                   24);
}

// The lens two spheres of radius r, d apart, have in common.
double LensVolume(double r, double d) { return kPi * (4 * r + d) * (2 * r - d) * (2 * r - d) / 12; }

TEST(CsgSolidTest, EveryOperationGivesAClosedSolidWithTheVolumeOfItsParts) {
  const double sphereDistance =
      std::sqrt(kCsgSphereRadius * kCsgSphereRadius / 9 + 7.0 * 7.0 + 3.0 * 3.0);
  const CsgPairCase cases[] = {
      {"overlapping boxes", UnitBox, ShiftedBox, 280000, 1e-3},
      {"boxes on one ground", UnitBox, FlushBox, 350000, 1e-3},
      {"boxes face to face", UnitBox, NeighbourBox, 0, 1e-3},
      {"a box with itself", UnitBox, UnitBox, 1e6, 1e-3},
      {"cylinder through the box", UnitBox, PierceCylinder, PrismVolume(30, 100), 1e-3},
      {"cylinder on the box's ground", UnitBox, GroundCylinder, PrismVolume(30, 100), 1e-3},
      {"cylinder as tall as the box", UnitBox, FlushCylinder, PrismVolume(30, 100), 1e-3},
      {"cylinder on the ground off centre", UnitBox, OffCentreCylinder, PrismVolume(20, 100), 1e-3},
      {"cylinder on the ground across a side", UnitBox, SideCylinder, PrismVolume(30, 100) / 2,
       1e-3},
      // The faceted spheres hold about 1% less than the smooth ones.
      {"spheres", FirstSphere, SecondSphere, LensVolume(kCsgSphereRadius, sphereDistance), 3e-2},
  };
  for (const CsgPairCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Mesh> a = c.first();
    const std::unique_ptr<Mesh> b = c.second();
    const auto volumeOf = [](std::unique_ptr<Mesh> mesh) {
      MeshList list;
      list.push_back(std::move(mesh));
      return SignedVolume(list);
    };
    // Whichever way the builder winds its faces, the result winds them the same way.
    const double sign = volumeOf(c.first()) > 0 ? 1.0 : -1.0;
    const double volumeA = sign * volumeOf(c.first());
    const double volumeB = sign * volumeOf(c.second());
    // Checks closure and returns the volume; a result without volume must have no faces.
    const auto run = [&](const Mesh& x, const Mesh& y, CsgOperation operation, double expected) {
      const MeshList result = RunCsg(x, y, operation);
      if (std::abs(expected) < 1.0) {
        EXPECT_TRUE(result.empty());
        return 0.0;
      }
      EXPECT_FALSE(result.empty());
      if (result.empty()) return 0.0;
      EXPECT_TRUE(IsClosedSolid(Pointers(result)));
      return sign * SignedVolume(result);
    };
    double overlap = run(*a, *b, CsgOperation::CsgIntersect, c.overlap);
    EXPECT_NEAR(overlap, c.overlap, c.overlap * c.overlapTolerance);
    if (c.overlapTolerance <= 1e-3) overlap = c.overlap;
    const struct {
      const Mesh& x;
      const Mesh& y;
      CsgOperation operation;
      double volume;
    } runs[] = {
        {*b, *a, CsgOperation::CsgIntersect, overlap},
        {*a, *b, CsgOperation::CsgUnion, volumeA + volumeB - overlap},
        {*b, *a, CsgOperation::CsgUnion, volumeA + volumeB - overlap},
        {*a, *b, CsgOperation::CsgSubtract, volumeA - overlap},
        {*b, *a, CsgOperation::CsgSubtract, volumeB - overlap},
    };
    for (const auto& r : runs) {
      SCOPED_TRACE(testing::Message() << "operation " << int(r.operation)
                                      << (&r.x == a.get() ? " first, second" : " second, first"));
      EXPECT_NEAR(run(r.x, r.y, r.operation, r.volume), r.volume,
                  std::max(std::abs(r.volume), 1e3) * 1e-3);
    }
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
