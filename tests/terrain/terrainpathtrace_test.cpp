#include "terrain/terrainpathtrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"
#include "terrain/terrain.h"
#include "terrain/terrainfixture.h"

namespace caldrix {
namespace {

TEST(TerrainPathTraceLevelTest, DetailFallsOneLevelPer1200Inches) {
  struct Case {
    float distance;
    int32_t level;
  };
  const Case cases[] = {{0.0f, 0},    {1200.0f, 0}, {1200.5f, 1}, {2400.0f, 1},
                        {4800.5f, 4}, {7200.0f, 5}, {7200.5f, 6}, {1e7f, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(PtTileTextureLevel(c.distance), c.level) << "distance " << c.distance;
}

TEST(TerrainPathTraceLevelTest, HeightCountsOnlyFromAboveTheTile) {
  // Eye 300 above a tile whose top is at 100: the height adds 200.
  EXPECT_FLOAT_EQ(PtTileEyeDistance({0, 300, 0}, 0, 0, 100), 200.0f);
  // Eye below the tile's top: horizontal distance only.
  EXPECT_FLOAT_EQ(PtTileEyeDistance({30, 50, 40}, 0, 0, 100), 50.0f);
}

class TerrainPathTraceTest : public test::TerrainGroundTest {
 protected:
  void SetUp() override {
    TerrainGroundTest::SetUp();
    MakeTerrain(768);  // 2 x 2 tiles
    GradePlateau(300, 460, 40);
    const TerrainGrid& grid = terrain->Grid();
    terrain->BuildTiles({0, 0, grid.CellsX(), grid.CellsZ()}, false);
  }

  // The height at which a ray straight down at (x, z) meets the traced ground (NaN: none).
  float HitHeight(const PtScene& scene, float x, float z) const {
    PtRay ray{{x, 5000.0f, z}, 0.0f, {0.0f, -1.0f, 0.0f}, kPtFar};
    PtHit hit;
    scene.Intersect(ray, hit);
    return hit.hit ? hit.position.y : std::nanf("");
  }
};

// The lot's tiles carry the graded ground, the ring carries the ground beyond the lot, and the
// tiles' own draw levels survive the trace.
TEST_F(TerrainPathTraceTest, GroundTilesWallsAndRingAreTraced) {
  std::vector<int32_t> levels;
  for (const TerrainTile& tile : terrain->Tiles()) levels.push_back(tile.drawLevel);
  PtScene scene;
  scene.CreateDevice();
  AddTerrain(*terrain, scene, {384.0f, 200.0f, -400.0f});
  scene.Commit();

  ASSERT_GE(scene.Instances().size(), 2u);
  for (const auto& instance : scene.Instances()) EXPECT_EQ(instance->mask, kPtMaskTerrain);
  EXPECT_NEAR(HitHeight(scene, 380.0f, 380.0f), 40.0f, 0.5f);    // plateau
  EXPECT_NEAR(HitHeight(scene, 100.0f, 650.0f), 0.0f, 0.5f);     // plain lot
  EXPECT_NEAR(HitHeight(scene, -5000.0f, 300.0f), 0.0f, 1e-3f);  // ring
  EXPECT_NEAR(HitHeight(scene, 900.0f, 90000.0f), 0.0f, 1e-3f);  // far ring
  EXPECT_TRUE(std::isnan(HitHeight(scene, 200000.0f, 0.0f)));    // beyond the ring

  // A level ray into the plateau's side meets the wall, which faces it.
  PtRay side{{100.0f, 20.0f, 380.0f}, 0.0f, {1.0f, 0.0f, 0.0f}, kPtFar};
  PtHit hit;
  scene.Intersect(side, hit);
  ASSERT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, 300.0f, 7.0f);
  EXPECT_LT(hit.normal.x, -0.5f);

  std::vector<int32_t> after;
  for (const TerrainTile& tile : terrain->Tiles()) after.push_back(tile.drawLevel);
  EXPECT_EQ(after, levels);
}

TEST_F(TerrainPathTraceTest, AnUnbuiltGroundAddsNothing) {
  Terrain* blank = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
  ASSERT_NE(blank, nullptr);
  PtScene scene;
  scene.CreateDevice();
  AddTerrain(*blank, scene, {});
  EXPECT_TRUE(scene.Instances().empty());
}

}  // namespace
}  // namespace caldrix
