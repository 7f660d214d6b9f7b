#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "outline/bsp2d.h"
#include "terrain/terrain.h"
#include "terrain/terrainfixture.h"

namespace caldrix {
namespace {

using SurfacePolygons = std::vector<std::vector<Point3>>;

// A tree keeping the inside of the outline (world x, z).
std::unique_ptr<Bsp2D> InsideOf(const std::vector<Point3>& outline) {
  auto tree = std::make_unique<Bsp2D>();
  tree->BuildFromPoints(outline, -3600, 3600, false, 0.005f);
  return tree;
}

std::vector<Point3> SquareOutline(float lo, float hi) {
  return {{lo, 0, lo}, {lo, 0, hi}, {hi, 0, hi}, {hi, 0, lo}};
}

bool IsWall(const std::vector<Point3>& polygon) {
  Plane plane;
  ComputePolygonPlane(plane, polygon.data(), static_cast<int>(polygon.size()));
  return std::fabs(plane.b) < 1e-3f;
}

class TerrainSurfaceTest : public test::TerrainGroundTest {
 protected:
  void SetUp() override {
    TerrainGroundTest::SetUp();
    MakeTerrain(384);
  }
};

// Plain cells give one quad each over the box widened by four cells; a graded outline gives its
// cells' surface pieces and their walls.
TEST_F(TerrainSurfaceTest, CellsGiveQuadsOrTheirGradedPieces) {
  const auto all = InsideOf(SquareOutline(-10, 400));
  const Box3 box{61, 0, 61, 65, 0, 65};  // cell 10: cells 6..14 after widening
  SurfacePolygons plain;
  terrain->CollectSurfacePolygons(box, {all.get()}, plain);
  ASSERT_EQ(plain.size(), 81u);
  for (const auto& polygon : plain) EXPECT_EQ(polygon.size(), 4u);

  GradePlateau(33, 87, 20);
  SurfacePolygons graded;
  terrain->CollectSurfacePolygons(box, {all.get()}, graded);
  int walls = 0;
  for (const auto& polygon : graded) walls += IsWall(polygon) ? 1 : 0;
  EXPECT_GT(graded.size(), 81u);
  EXPECT_GT(walls, 0);
}

TEST_F(TerrainSurfaceTest, OnlyTheCommonInsideOfEveryOutlineIsKept) {
  const Box3 box{0, 0, 0, 120, 0, 120};
  const auto left = InsideOf(SquareOutline(0, 50));
  const auto right = InsideOf({{60, 0, 0}, {60, 0, 120}, {120, 0, 120}, {120, 0, 0}});
  SurfacePolygons apart;
  terrain->CollectSurfacePolygons(box, {left.get(), right.get()}, apart);
  EXPECT_TRUE(apart.empty());

  // Without any outline there is no common inside: nothing, whatever the box.
  SurfacePolygons none;
  terrain->CollectSurfacePolygons(box, {}, none);
  EXPECT_TRUE(none.empty());
}

// The patch's triangles cover exactly the outline's area on hilly ground, and lie on it.
TEST_F(TerrainSurfaceTest, GroundPatchCoversTheOutline) {
  ShapeGround([](float x, float z) { return 10.0f * std::sin(x / 30.0f) + 0.05f * z; });
  const std::vector<Point3> outline = {{40, 0, 50}, {70, 0, 300}, {310, 0, 200}, {250, 0, 60}};
  double area = 0.0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point3& a = outline[i];
    const Point3& b = outline[(i + 1) % outline.size()];
    area += 0.5 * (static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z);
  }
  area = std::fabs(area);
  const auto tree = InsideOf(outline);
  MeshList patch;
  terrain->BuildGroundPatchMesh(patch, {tree.get()}, nullptr, Matrix::Identity, 0.0f, -9999999.0f);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_NEAR(PlanArea(patch), area, area * 1e-5);
  const MeshGeometry& g = patch[0]->Geometry();
  // Points cut on the outline count as inside within a float's precision.
  Bsp2D lenient;
  lenient.SetTolerance(1e-3);
  lenient.BuildFromPoints(outline, -3600, 3600, false, 0.0f);
  for (const MeshVertex& v : g.vertices) {
    EXPECT_TRUE(lenient.Contains(v.position.x, v.position.z));
    EXPECT_EQ(v.normal, (Point3{0, 1, 0}));
    // u and v are x and y by the identity mapping.
    EXPECT_FLOAT_EQ(v.u, v.position.x);
    EXPECT_FLOAT_EQ(v.v, v.position.y);
  }
  // Grid corners inside the outline keep their own heights.
  const TerrainGrid& grid = terrain->Grid();
  int corners = 0;
  for (const MeshVertex& v : g.vertices) {
    const float gx = v.position.x / grid.CellSizeX();
    const float gz = v.position.z / grid.CellSizeZ();
    if (std::fabs(gx - std::round(gx)) > 1e-4f || std::fabs(gz - std::round(gz)) > 1e-4f) continue;
    EXPECT_NEAR(
        v.position.y,
        grid.Height(static_cast<int32_t>(std::lround(gx)), static_cast<int32_t>(std::lround(gz))),
        1e-3f);
    ++corners;
  }
  EXPECT_GT(corners, 100);
}

TEST_F(TerrainSurfaceTest, GroundPatchRefusals) {
  const auto square = InsideOf(SquareOutline(100, 200));
  MeshList patch;
  // Lifted by 0.1 the flat ground reaches 0.1: enough for a top at 0.1, not for one at 0.2.
  terrain->BuildGroundPatchMesh(patch, {square.get()}, nullptr, Matrix::Identity, 0.1f, 0.2f);
  EXPECT_TRUE(patch.empty());
  terrain->BuildGroundPatchMesh(patch, {square.get()}, nullptr, Matrix::Identity, 0.1f, 0.1f);
  ASSERT_EQ(patch.size(), 1u);
  EXPECT_NEAR(patch[0]->Bounds().maxY, 0.1f, 1e-6f);
  patch.clear();

  // No outlines, an empty tree, and an outline wholly outside the lot give nothing.
  terrain->BuildGroundPatchMesh(patch, {}, nullptr, Matrix::Identity, 0, -9999999.0f);
  Bsp2D empty;
  terrain->BuildGroundPatchMesh(patch, {&empty}, nullptr, Matrix::Identity, 0, -9999999.0f);
  const auto outside = InsideOf(SquareOutline(-900, -700));
  terrain->BuildGroundPatchMesh(patch, {outside.get()}, nullptr, Matrix::Identity, 0, -9999999.0f);
  EXPECT_TRUE(patch.empty());
}

// A tile as the renderer shows it: a flat tile at the coarsest level is one quad; a tile whose
// only neighbour drawn at another level lies at tx + 1 takes the stitched list of that edge;
// at the lot's edge a missing neighbour counts as the tile's own level.
TEST_F(TerrainSurfaceTest, TilesAreExportedAsDrawn) {
  settings.DrawingSize = {768, 768};
  ASSERT_TRUE(terrain->Rebuild(768, 768, settings));
  terrain->BuildTiles({0, 0, terrain->Grid().CellsX(), terrain->Grid().CellsZ()}, false);
  ASSERT_EQ(terrain->Tiles().size(), 4u);
  for (int32_t i = 0; i < 4; ++i) terrain->SetTileDrawLevel(i, 4);
  SurfacePolygons surfaces, walls;
  terrain->CollectTilePolygons(terrain->Tiles()[0], 0, 0, surfaces, walls);
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0].size(), 4u);
  EXPECT_TRUE(walls.empty());

  terrain->SetTileDrawLevel(0, 2);
  terrain->SetTileDrawLevel(1, 3);
  terrain->SetTileDrawLevel(2, 2);
  terrain->SetTileDrawLevel(3, 2);
  surfaces.clear();
  terrain->CollectTilePolygons(terrain->Tiles()[0], 0, 0, surfaces, walls);
  EXPECT_EQ(surfaces.size(), terrain->VariantList(2 * 16 + kStitchHighX).size() / 3);
  EXPECT_NE(terrain->VariantList(2 * 16 + kStitchHighX).size(),
            terrain->VariantList(2 * 16).size());
  for (const auto& triangle : surfaces) {
    ASSERT_EQ(triangle.size(), 3u);
    for (const Point3& p : triangle) {
      EXPECT_LE(p.x, terrain->Grid().TileSizeX() + 1e-3f);
      EXPECT_LE(p.z, terrain->Grid().TileSizeZ() + 1e-3f);
    }
  }

  // A tile beyond the grid gives nothing.
  surfaces.clear();
  terrain->CollectTilePolygons(terrain->Tiles()[0], 5, 0, surfaces, walls);
  EXPECT_TRUE(surfaces.empty());
}

}  // namespace
}  // namespace caldrix
