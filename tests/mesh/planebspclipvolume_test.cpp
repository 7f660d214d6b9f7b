/*
 * Runs one wall through MeshBuilder::AddClipped twice, once against FloorVolume and once against a
 * volume over a plane tree, and expects both results to agree in area and height range. A second
 * test calls ClipPolygons directly with a tree that was never built.
 */
#include "mesh/planebspclipvolume.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/math/plane.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshtesting.h"
#include "mesh/testclipshapes.h"
#include "outline/planebsp.h"

namespace caldrix {
namespace {

using test::FloorVolume;
using test::SolidTriangles;
using test::TotalArea;
using test::Triangle;

// Ties u and v to a tenth of x and y, so a vertex made by a cut can be checked from its position
// alone: at y = 5, v must be 0.5.
MeshVertex V(float x, float y, float z) { return {{x, y, z}, {0, 0, -1}, x / 10, y / 10}; }

// A wall in the plane z = 0 cut by a floor at y = 5: the plane tree and the stand-in keep the
// same upper half, with the same interpolated texture coordinates.
TEST(PlaneBspClipVolume, CutsLikeTheStandIn) {
  const FloorVolume floor(5);
  PlaneBsp tree;
  // The plane's value is y - 5, and the half kept is where that is positive.
  tree.BuildConvex({Plane{0, 1, 0, -5}});
  const PlaneBspClipVolume volume(tree);
  struct Case {
    const char* name;
    float bottom, top;
    // Ten wide times the height left above 5: 10 * (10 - 5) = 50, 10 * (10 - 6) = 40.
    double area;
  } cases[] = {
      {"crossing", 0, 10, 50},
      {"wholly above", 6, 10, 40},
      {"wholly below", 0, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder source(false);
    source.AddQuad(V(0, c.bottom, 0), V(0, c.top, 0), V(10, c.top, 0), V(10, c.bottom, 0));
    const std::vector<const MeshClipVolume*> standIn = {&floor}, trees = {&volume};
    MeshBuilder byStandIn(false), byTree(false);
    source.AddClipped(byStandIn, nullptr, ClipOutlineMode::kInside, &standIn);
    source.AddClipped(byTree, nullptr, ClipOutlineMode::kInside, &trees);
    EXPECT_NEAR(TotalArea(SolidTriangles(byStandIn)), c.area, 1e-3);
    EXPECT_NEAR(TotalArea(SolidTriangles(byTree)), c.area, 1e-3);
    const Box3 expected = test::VertexBox(byStandIn.rawList);
    const Box3 actual = test::VertexBox(byTree.rawList);
    EXPECT_NEAR(actual.minY, expected.minY, 1e-4f);
    EXPECT_NEAR(actual.maxY, expected.maxY, 1e-4f);
    for (const MeshVertex& v : byTree.rawList) {
      EXPECT_NEAR(v.u, v.position.x / 10, 1e-5f);
      EXPECT_NEAR(v.v, v.position.y / 10, 1e-5f);
    }
  }
}

TEST(PlaneBspClipVolume, AnEmptyTreeChangesNothing) {
  const PlaneBsp empty;
  const PlaneBspClipVolume volume(empty);
  MeshPolygons polygons = {{V(0, 0, 0), V(0, 10, 0), V(10, 0, 0)}};
  // ClipPolygons works on its argument in place, so the comparison needs a copy taken first.
  const MeshPolygons before = polygons;
  volume.ClipPolygons(polygons);
  EXPECT_EQ(polygons, before);
}

}  // namespace
}  // namespace caldrix
