#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "persist/settings.h"
#include "render/flattexture.h"
#include "render/lightscene.h"
#include "render/shaders/terrain/tileshaders.h"
#include "terrain/region.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

float HillHeight(float x, float z) { return 25.0f * std::sin(x / 150.0f) * std::cos(z / 170.0f); }

// A ground area with a border over a 1200 x 1200 lot (3 x 3 tiles of 400) on the software
// renderer.
class RegionBorderTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    settings_.TerrainResIndex = 3;
    settings_.DrawingSize = {1200, 1200};
    terrain_ = std::make_unique<Terrain>(ObjectRef{});
    ASSERT_TRUE(terrain_->Rebuild(1200, 1200, settings_));
    Box2 rect;
    terrain_->UpdateRegion(std::vector<Object*>{terrain_.get()}, rect);
    region_ = std::make_unique<Region>(ObjectRef{});
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    region_.reset();
    terrain_.reset();
    LightSceneTest::TearDown();
  }

  // Every vertex at the hills' height; the tiles rebuilt.
  void MakeHills() {
    TerrainGrid& grid = terrain_->Grid();
    for (int32_t row = 0; row < grid.VertsZ(); ++row)
      for (int32_t col = 0; col < grid.VertsX(); ++col)
        grid.Heights()[grid.Index(col, row)] = HillHeight(
            static_cast<float>(col) * grid.CellSizeX(), static_cast<float>(row) * grid.CellSizeZ());
    grid.UpdateHeightRange();
    grid.ComputeNormals(false);
    terrain_->BuildTiles({0, 0, grid.CellsX(), grid.CellsZ()}, false);
  }

  // The square lo..hi with a border of `width` on every edge, brought up to date.
  void MakeSquare(float lo, float hi, float width) {
    ASSERT_TRUE(region_->shape.SetFromPoints(Matrix::Identity,
                                             {{lo, 0, lo}, {hi, 0, lo}, {hi, 0, hi}, {lo, 0, hi}},
                                             {0, 0, 0, 0}, true));
    region_->shape.SetPointData(Region::kBorderSlot, 1.0f, true);
    region_->shape.SetPointData(Region::kCornerSlot, 1.0f, true);
    region_->borderWidth = width;
    Refresh();
  }

  void Refresh() {
    region_->MarkDirty(Object::kDirtyFull);
    region_->Update();
  }

  double BorderArea() const {
    double area = 0.0;
    for (const Region::PieceList& pieces : region_->borderPieces) {
      for (const auto& mesh : pieces.meshes) {
        const MeshGeometry& g = mesh->Geometry();
        for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
          const Point3& a = g.vertices[g.indices[i]].position;
          const Point3& b = g.vertices[g.indices[i + 1]].position;
          const Point3& c = g.vertices[g.indices[i + 2]].position;
          area +=
              0.5 *
              std::fabs(static_cast<double>((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)));
        }
      }
    }
    return area;
  }

  Settings settings_;
  std::unique_ptr<Terrain> terrain_;
  std::unique_ptr<Region> region_;
};

// The strip runs inside the outline along the flagged edges, cut into the tiles it crosses,
// every piece lying within its tile and on the ground.
TEST_F(RegionBorderTest, StripIsCutPerTileAndLiesOnTheGround) {
  MakeHills();
  MakeSquare(300, 700, 40);
  // 400² less the inner 320² square.
  EXPECT_NEAR(BorderArea(), 400.0 * 400.0 - 320.0 * 320.0, 1.0);
  const CellRect& tiles = region_->BorderTiles();
  EXPECT_EQ(tiles, (CellRect{0, 0, 2, 2}));
  ASSERT_EQ(region_->borderPieces.size(), 4u);
  const TerrainGrid& grid = terrain_->Grid();
  for (int32_t tz = tiles.z0; tz < tiles.z1; ++tz) {
    for (int32_t tx = tiles.x0; tx < tiles.x1; ++tx) {
      const Region::PieceList& pieces =
          region_
              ->borderPieces[static_cast<size_t>((tz - tiles.z0) * tiles.Width() + tx - tiles.x0)];
      ASSERT_FALSE(pieces.meshes.empty()) << tx << ", " << tz;
      EXPECT_GE(pieces.stamp, 1);
      for (const auto& mesh : pieces.meshes) {
        for (const MeshVertex& v : mesh->Geometry().vertices) {
          EXPECT_GE(v.position.x, tx * 400.0f - 1e-2f);
          EXPECT_LE(v.position.x, (tx + 1) * 400.0f + 1e-2f);
          EXPECT_GE(v.position.z, tz * 400.0f - 1e-2f);
          EXPECT_LE(v.position.z, (tz + 1) * 400.0f + 1e-2f);
          EXPECT_NEAR(v.position.y, grid.GetHeightAt(v.position.x, v.position.z), 1e-3f);
        }
      }
    }
  }
  EXPECT_FALSE(region_->borderPlanGeom.IsEmpty());

  // One edge without a border: a quarter of the band less its mitred corners goes.
  region_->shape.curves[0]->points[0].data[Region::kBorderSlot] = 0.0f;
  Refresh();
  const double threeSides = BorderArea();
  EXPECT_LT(threeSides, 400.0 * 400.0 - 320.0 * 320.0 - 12000.0);
  EXPECT_GT(threeSides, 400.0 * 400.0 - 320.0 * 320.0 - 16000.0);
}

// An inset moves the strip inside the outline by that much.
TEST_F(RegionBorderTest, InsetMovesTheStripInside) {
  MakeSquare(300, 700, 40);
  region_->borderInset = 20;
  Refresh();
  EXPECT_NEAR(BorderArea(), 360.0 * 360.0 - 280.0 * 280.0, 1.0);
  Box3 box;
  for (const Region::PieceList& pieces : region_->borderPieces)
    for (const auto& mesh : pieces.meshes) {
      box.AddPoint(mesh->Bounds().Min());
      box.AddPoint(mesh->Bounds().Max());
    }
  EXPECT_NEAR(box.minX, 320.0f, 1e-2f);
  EXPECT_NEAR(box.maxZ, 680.0f, 1e-2f);
}

// When the ground changes without changing its roughness the pieces are laid on it again;
// when it does, the border is rebuilt with the new block sizes.
TEST_F(RegionBorderTest, ChangedGroundRedrapesOrRebuilds) {
  MakeSquare(300, 700, 40);
  TerrainGrid& grid = terrain_->Grid();
  for (int32_t i = 0; i < grid.VertexCount(); ++i) grid.Heights()[i] = 10.0f;
  grid.UpdateHeightRange();
  grid.ComputeNormals(false);
  EXPECT_TRUE(region_->RedrapeBorder());
  for (const Region::PieceList& pieces : region_->borderPieces)
    for (const auto& mesh : pieces.meshes)
      for (const MeshVertex& v : mesh->Geometry().vertices) EXPECT_NEAR(v.position.y, 10.0f, 1e-4f);

  MakeHills();
  EXPECT_FALSE(region_->RedrapeBorder());
  region_->BuildBorder(false);
  for (const Region::PieceList& pieces : region_->borderPieces)
    for (const auto& mesh : pieces.meshes)
      for (const MeshVertex& v : mesh->Geometry().vertices)
        EXPECT_NEAR(v.position.y, grid.GetHeightAt(v.position.x, v.position.z), 1e-3f);
  EXPECT_NEAR(BorderArea(), 400.0 * 400.0 - 320.0 * 320.0, 1.0);
}

// A region that raises the ground under itself: after the terrain takes the raise, the border
// lies on the new ground.
TEST_F(RegionBorderTest, FollowsTheGroundItsRegionRaises) {
  region_->topologyHeight = 30;
  MakeSquare(300, 700, 40);
  Box2 rect;
  terrain_->UpdateRegion(std::vector<Object*>{terrain_.get(), region_.get()}, rect);
  region_->Update();
  const TerrainGrid& grid = terrain_->Grid();
  EXPECT_GT(grid.GetHeightAt(500, 500), 20.0f);
  int raised = 0;
  for (const Region::PieceList& pieces : region_->borderPieces)
    for (const auto& mesh : pieces.meshes)
      for (const MeshVertex& v : mesh->Geometry().vertices) {
        EXPECT_NEAR(v.position.y, grid.GetHeightAt(v.position.x, v.position.z), 1e-3f);
        raised += v.position.y > 1.0f ? 1 : 0;
      }
  EXPECT_GT(raised, 0);
}

// The ground the region raises is drawn at coarser levels than the border was draped on: the
// border still shows on every side.
TEST_F(RegionBorderTest, BorderShowsOnTheGroundItsRegionRaises) {
  region_->topologyHeight = 40;
  region_->areaMaterial.perspective.colorTex.Set(test::FlatColourTexture(230, 0, 0));
  region_->borderMaterial.perspective.colorTex.Set(test::FlatColourTexture(0, 0, 230));
  MakeSquare(300, 900, 40);
  Box2 rect;
  terrain_->UpdateRegion(std::vector<Object*>{terrain_.get(), region_.get()}, rect);
  region_->Update();
  SetFrameQueue([&] {
    terrain_->Draw();
    region_->Draw();
  });
  SetCamera({600, 500, -300}, {600, 0, 600}, test::SunOptions(12.0f));
  RenderFrame();
  const TerrainGrid& grid = terrain_->Grid();
  for (const Point2 strip :
       {Point2{320, 600}, Point2{880, 600}, Point2{600, 320}, Point2{600, 880}}) {
    const auto p = Project({strip.x, grid.GetHeightAt(strip.x, strip.y), strip.y});
    const std::array<int, 4> rgba = Pixel(p[0], p[1]);
    EXPECT_GT(rgba[2], rgba[0] + 20)
        << strip.x << ", " << strip.y << ": " << rgba[0] << " " << rgba[1] << " " << rgba[2];
  }
}

TEST_F(RegionBorderTest, NoBorderWhereNoneCanBe) {
  // Switched off.
  region_->addBorder = false;
  MakeSquare(300, 700, 40);
  EXPECT_TRUE(region_->borderPieces.empty());
  EXPECT_TRUE(region_->borderPlanGeom.IsEmpty());
  region_->addBorder = true;

  // No width.
  MakeSquare(300, 700, 0);
  EXPECT_TRUE(region_->borderPieces.empty());

  // An outline crossing itself.
  ASSERT_TRUE(region_->shape.SetFromPoints(
      Matrix::Identity, {{300, 0, 300}, {700, 0, 700}, {700, 0, 300}, {300, 0, 700}}, {0, 0, 0, 0},
      true));
  region_->shape.SetPointData(Region::kBorderSlot, 1.0f, true);
  Refresh();
  EXPECT_TRUE(region_->outlineInvalid);
  EXPECT_TRUE(region_->borderPieces.empty());

  // Wholly outside the lot: a plan strip, nothing on the ground.
  MakeSquare(-900, -500, 40);
  EXPECT_FALSE(region_->borderPlanGeom.IsEmpty());
  EXPECT_EQ(BorderArea(), 0.0);
}

// On hilly ground, seen in perspective: the blue border shows along the edge, the red area
// inside it and the green lawn outside.
TEST_F(RegionBorderTest, BorderIsDrawnOverHillyGround) {
  MakeHills();
  region_->areaMaterial.perspective.colorTex.Set(test::FlatColourTexture(230, 0, 0));
  region_->borderMaterial.perspective.colorTex.Set(test::FlatColourTexture(0, 0, 230));
  MakeSquare(400, 800, 60);
  region_->BuildTileMasks(*terrain_);
  ASSERT_FALSE(region_->borderPieces.empty());
  SetFrameQueue([&] {
    terrain_->Draw();
    region_->Draw();
  });
  SetCamera({600, 700, -200}, {600, 0, 600}, test::SunOptions(12.0f));
  RenderFrame();
  auto at = [&](float x, float z) {
    const auto p = Project({x, HillHeight(x, z), z});
    return Pixel(p[0], p[1]);
  };
  for (const Point3 strip :
       {Point3{430, 0, 600}, Point3{770, 0, 600}, Point3{600, 0, 430}, Point3{600, 0, 770}}) {
    const std::array<int, 4> rgba = at(strip.x, strip.z);
    EXPECT_GT(rgba[2], rgba[0] + 20)
        << strip.x << ", " << strip.z << ": " << rgba[0] << " " << rgba[1] << " " << rgba[2];
    EXPECT_GT(rgba[2], rgba[1] + 20) << strip.x << ", " << strip.z;
  }
  const std::array<int, 4> inside = at(600, 600);
  EXPECT_GT(inside[0], inside[2] + 20) << inside[0] << " " << inside[1] << " " << inside[2];
  const std::array<int, 4> outside = at(600, 250);
  EXPECT_GT(outside[1], outside[0]);
  EXPECT_GT(outside[1], outside[2]);
  TileParentShader* tiles = GetTileParentShader();
  ASSERT_NE(tiles, nullptr);
  EXPECT_GT(tiles->itemsDrawn, 9u);
}

}  // namespace
}  // namespace caldrix
