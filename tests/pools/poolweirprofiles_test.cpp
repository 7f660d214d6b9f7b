#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pools/poolfixture.h"
#include "pools/poolshellbuilder.h"
#include "watersurfaces/watersheet.h"

namespace caldrix::test {
namespace {

class PoolWeirTest : public PoolTest {
 protected:
  void SetUp() override {
    PoolTest::SetUp();
    pool = NewPool(PoolRectangle(0, 0, 240, 144));
    ASSERT_NE(pool, nullptr);
    settings.topY = 0.0f;
    settings.floorBottomY = -49.0f;
    settings.outerBottomY = -49.0f;
    settings.depthShape = &pool->depthShape;
    settings.wallWidth = 12.0f;
    settings.copingHeight = 2.0f;
    settings.negEdgeWater = 2;
  }
  Pool* pool = nullptr;
  PoolShellSettings settings;
};

TEST_F(PoolWeirTest, StepsFollowTheTierCount) {
  struct Case {
    int32_t tiers;
    size_t steps;
  };
  for (const Case& c : {Case{4, 4}, Case{1, 1}, Case{0, 1}, Case{-3, 1}}) {
    settings.numTiers = c.tiers;
    const PoolShellBuilder shell(*pool, settings);
    const WallProfile& stepped = shell.profile(2);
    // Two outer-face points, four a step, four on the water side with the tile band.
    ASSERT_EQ(stepped.vertices.size(), 2 + 4 * c.steps + 4) << c.tiers;
    EXPECT_EQ(stepped.spans.size(), 1 + c.steps + 2) << c.tiers;
    const float t = 12.0f / static_cast<float>(c.steps);
    // The weir's foot lies a wall width below the crest at -4; each step is t wide and high.
    EXPECT_FLOAT_EQ(stepped.vertices[1].position.y, -16.0f) << c.tiers;
    for (size_t i = 0; i < c.steps; ++i) {
      const MeshVertex& outer = stepped.vertices[5 + 4 * i];
      EXPECT_FLOAT_EQ(outer.position.x, -12.0f + static_cast<float>(i + 1) * t) << i;
      EXPECT_FLOAT_EQ(outer.position.y, -16.0f + static_cast<float>(i + 1) * t) << i;
    }
    EXPECT_FLOAT_EQ(stepped.vertices[2 + 4 * c.steps].position.y, -4.0f) << "crest";
  }
}

TEST_F(PoolWeirTest, TheFallIsThrownOutwardAndDrops) {
  settings.numTiers = 1;
  const PoolShellBuilder shell(*pool, settings);
  const std::vector<Point3>& path = shell.profile(2).spillPath;
  // Crest, the step's outer corner, then the 36 points of the fall.
  ASSERT_EQ(path.size(), 2u + kWaterFallPoints);
  EXPECT_FLOAT_EQ(path[0].x, 0.0f);
  EXPECT_FLOAT_EQ(path[0].y, -4.0f);
  EXPECT_FLOAT_EQ(path[1].x, -12.0f);
  EXPECT_FLOAT_EQ(path[2].x, -12.0f);
  EXPECT_FLOAT_EQ(path[2].y, -4.0f);
  float drop = 0.0f;
  for (size_t i = 3; i + 1 < path.size(); ++i) {
    EXPECT_NEAR(path[i].x - path[i - 1].x, -0.6f, 1e-4f) << i;
    EXPECT_NEAR(path[i - 1].y - path[i].y, drop, 1e-3f) << i;
    drop += 0.3f;
  }
  EXPECT_NEAR(path.back().x, -33.0f, 1e-3f);
  EXPECT_FLOAT_EQ(path.back().y, -720.0f);
}

TEST_F(PoolWeirTest, FlowSetsTheThrowAndNoFlowRecordsNoPath) {
  struct Case {
    int32_t water;
    float step;
  };
  for (const Case& c : {Case{1, 0.3f}, Case{2, 0.6f}, Case{3, 1.0f}, Case{7, 1.0f}}) {
    std::vector<Point3> path;
    settings.negEdgeWater = c.water;
    AppendWaterFall(settings, path, {0, 0, 0}, {0, 1, 0});
    ASSERT_EQ(path.size(), static_cast<size_t>(kWaterFallPoints)) << c.water;
    EXPECT_NEAR(path[1].x, -c.step, 1e-5f) << c.water;
  }
  settings.negEdgeWater = 0;
  const PoolShellBuilder shell(*pool, settings);
  for (int kind : {2, 3, 4, 6}) EXPECT_TRUE(shell.profile(kind).spillPath.empty()) << kind;
  // A fall started far down stops once it passes the depth, keeping what it had.
  settings.negEdgeWater = 3;
  std::vector<Point3> deep;
  AppendWaterFall(settings, deep, {0, -715, 0}, {0, 1, 0});
  EXPECT_GT(deep.size(), 1u);
  EXPECT_LT(deep.size(), static_cast<size_t>(kWaterFallPoints));
  EXPECT_GE(deep.back().y, -719.0f);
}

TEST_F(PoolWeirTest, SlopedAndRoundedWeirsMeetTheCrest) {
  const PoolShellBuilder shell(*pool, settings);
  const WallProfile& sloped = shell.profile(3);
  ASSERT_EQ(sloped.vertices.size(), 8u);
  EXPECT_FLOAT_EQ(sloped.vertices[2].position.y, -10.0f) << "a fall of 1 in 2 over the wall";
  EXPECT_NEAR(sloped.vertices[2].normal.x, -0.4472f, 1e-3f);
  EXPECT_NEAR(sloped.vertices[2].normal.y, 0.8944f, 1e-3f);
  EXPECT_FLOAT_EQ(sloped.spillPath[1].y, -10.0f);
  // The water leaves down the slope: outward and down.
  EXPECT_LT(sloped.spillPath[3].x, sloped.spillPath[2].x);
  EXPECT_LT(sloped.spillPath[3].y, sloped.spillPath[2].y);

  const WallProfile& rounded = shell.profile(4);
  ASSERT_EQ(rounded.vertices.size(), 12u);
  for (size_t j = 1; j <= 6; ++j) {
    const Point3 p = rounded.vertices[j].position;
    EXPECT_NEAR(p.x * p.x + (p.y + 16.0f) * (p.y + 16.0f), 144.0f, 1e-2f) << j;
  }
  EXPECT_FLOAT_EQ(rounded.vertices[7].position.y, -4.0f);
  // v runs along the arc: the outer face's bottom keeps -dout/36, the foot -16/36.
  EXPECT_FLOAT_EQ(rounded.vertices[0].v, -49.0f / 36.0f);
  EXPECT_NEAR(rounded.vertices[1].v, -16.0f / 36.0f, 1e-5f);
  EXPECT_GT(rounded.vertices[7].v, rounded.vertices[6].v);
  // Crest, four arc points a quarter inch out, then the fall.
  ASSERT_EQ(rounded.spillPath.size(), 5u + kWaterFallPoints);
  EXPECT_NEAR(rounded.spillPath[1].x, rounded.vertices[6].position.x - 0.25f, 1e-5f);
}

TEST_F(PoolWeirTest, GlassWeirPaneIsNeverThickerThanTheWall) {
  settings.glassThickness = 20.0f;
  settings.addTile = true;
  const PoolShellBuilder shell(*pool, settings);
  const WallProfile& glass = shell.profile(6);
  ASSERT_EQ(glass.vertices.size(), 12u);
  EXPECT_FLOAT_EQ(glass.vertices[0].position.x, -12.0f);
  EXPECT_FLOAT_EQ(glass.vertices[1].position.y, -4.0f) << "the pane's top is the crest";
  EXPECT_EQ(glass.spans.size(), 3u) << "no tile band on a glass weir";
  EXPECT_FLOAT_EQ(glass.spillPath[1].x, -12.0f);
  // The solid glass wall keeps a thicker pane standing out.
  EXPECT_FLOAT_EQ(shell.profile(5).vertices[0].position.x, -20.0f);
}

TEST_F(PoolWeirTest, WithoutCopingTheCrestLiesTwoBelowTheTop) {
  settings.copingType = 0;
  settings.tileSize = 2.0f;
  const PoolShellBuilder shell(*pool, settings);
  for (int kind : {2, 3, 4, 6}) {
    const WallProfile& profile = shell.profile(kind);
    ASSERT_EQ(profile.endCap.size(), 4u) << kind;
    EXPECT_FLOAT_EQ(profile.endCap[1].position.y, 0.0f) << kind;
    EXPECT_FLOAT_EQ(profile.spillPath[0].y, -2.0f) << kind;
  }
  // A tile band of 2 starts and ends at the crest.
  const WallProfile& stepped = shell.profile(2);
  EXPECT_FLOAT_EQ(stepped.vertices[6].position.y, stepped.vertices[7].position.y);
  EXPECT_FLOAT_EQ(stepped.vertices[6].v, -1.0f);
}

TEST_F(PoolWeirTest, SurfaceSettingSplitsTheOuterFace) {
  struct Case {
    bool surface;
    int32_t faceSlot;
  };
  for (const Case& c :
       {Case{true, PoolShellBuilder::kNegEdgeSlot}, Case{false, PoolShellBuilder::kWallSlot}}) {
    settings.negEdgeSurface = c.surface;
    PoolShellBuilder shell(*pool, settings);
    const MeshBuilder* face = &shell.builder(c.faceSlot);
    for (int kind : {2, 3, 4}) EXPECT_EQ(shell.profile(kind).spans[0].builder, face) << kind;
    EXPECT_EQ(shell.profile(3).spans.size(), c.surface ? 3u : 4u);
  }
  // A tile size of 0 from an old design still gives finite texture coordinates.
  settings.tileSize = 0.0f;
  const PoolShellBuilder shell(*pool, settings);
  for (const MeshVertex& v : shell.profile(3).vertices) EXPECT_TRUE(std::isfinite(v.v));
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// The water sheets of the pools' vanishing edges.
class PoolSheetTest : public PoolSceneTest {
 protected:
  // A pool whose edges from the listed points are stepped vanishing edges, the others coping.
  Pool* AddWeirPool(const std::vector<Point3>& points, const std::vector<size_t>& weirs) {
    Pool* pool = AddPool(points);
    if (!pool) return nullptr;
    for (size_t k : weirs) pool->outline.curves[0]->points[k].data[Pool::kEdgeKindSlot] = 2;
    pool->negEdgeWater = 2;
    pool->waterEffect = 2;
    pool->MarkDirty(Object::kDirtyFull);
    return pool;
  }
  static std::vector<const WaterSheet*> Sheets(const Pool& pool) {
    std::vector<const WaterSheet*> sheets;
    for (size_t k = 0; k < pool.waters.Size(); ++k)
      if (const auto* sheet = dynamic_cast<const WaterSheet*>(pool.waters.At(k)))
        sheets.push_back(sheet);
    return sheets;
  }
  // The rows of a sheet that meets nothing: the stepped edge's spill path, points closer than
  // 0.1 merged.
  static int32_t FullRows(const Pool& pool) {
    PoolShellSettings settings;
    settings.wallWidth = pool.wallWidth;
    settings.copingHeight = pool.copingHeight;
    settings.negEdgeWater = pool.negEdgeWater;
    settings.numTiers = pool.numTiers;
    const PoolShellBuilder shell(pool, settings);
    const std::vector<Point3>& path = shell.profile(2).spillPath;
    int32_t rows = 1;
    for (size_t k = 1; k < path.size(); ++k)
      if (std::sqrt(Dot(path[k] - path[k - 1], path[k] - path[k - 1])) >= 0.1f) ++rows;
    return rows;
  }
};

TEST_F(PoolSheetTest, EachRunOfVanishingEdgeGetsOneSheet) {
  Pool* one = AddWeirPool(PoolRectangle(0, 0, 240, 144), {0});
  Pool* all = AddWeirPool(PoolRectangle(600, 0, 240, 144), {0, 1, 2, 3});
  Pool* dry = AddWeirPool(PoolRectangle(1200, 0, 240, 144), {0});
  ASSERT_TRUE(one && all && dry);
  dry->negEdgeWater = 0;
  scene->Tick();
  ASSERT_EQ(Sheets(*one).size(), 1u);
  // Runs end at hard corners: a rectangle of vanishing edges makes one sheet an edge.
  EXPECT_EQ(Sheets(*all).size(), 4u);
  EXPECT_TRUE(Sheets(*dry).empty());
  // The 240-inch edge, resampled every 6 inches, falls to the ground beside the pool.
  const WaterSheet& sheet = *Sheets(*one).front();
  EXPECT_EQ(sheet.indices().size() % 6, 0u);
  EXPECT_GT(sheet.vertexCount(), 40 * 2);
}

TEST_F(PoolSheetTest, RimEndsBesideOtherKindsAreMarked) {
  struct Case {
    std::vector<size_t> weirs;
    size_t rims;
    uint8_t firstFlags;
  };
  // The kind before point 0 counts as none for a run that is not closed all round.
  for (const Case& c : {Case{{0}, 1, 3}, Case{{0, 1}, 2, 1}, Case{{0, 1, 2, 3}, 4, 1}}) {
    Pool* pool = AddWeirPool(PoolRectangle(0, 0, 240, 144), c.weirs);
    ASSERT_NE(pool, nullptr);
    pool->Update();
    PoolShellSettings settings;
    settings.negEdgeWater = 2;
    settings.depthShape = &pool->depthShape;
    PoolShellBuilder shell(*pool, settings);
    MeshList meshes;
    std::vector<std::vector<Point3>> inner;
    std::vector<std::vector<Point3>> outer;
    shell.LoftOutline(pool->outline, meshes, inner, outer);
    ASSERT_EQ(shell.spillRims().size(), c.rims) << c.weirs.size();
    const SpillRim& rim = shell.spillRims().front();
    EXPECT_EQ(rim.endFlags, c.firstFlags) << c.weirs.size();
    ASSERT_EQ(rim.directions.size(), rim.path.size());
    // The directions point across the wall, away from the water.
    EXPECT_NEAR(std::sqrt(Dot(rim.directions[0], rim.directions[0])), 1.0f, 1e-4f);
    EXPECT_EQ(rim.profile, shell.profile(2).spillPath);
  }
}

TEST_F(PoolSheetTest, ALongRimGetsAtMost500Columns) {
  // A 300 ft edge over nothing but open ground far below: the sheet keeps its full length.
  Pool* pool = AddWeirPool(PoolRectangle(0, 0, 3600, 144), {0});
  ASSERT_NE(pool, nullptr);
  pool->height = 600.0f;
  scene->Tick();
  ASSERT_EQ(Sheets(*pool).size(), 1u);
  const int32_t rows = FullRows(*pool);
  const WaterSheet& sheet = *Sheets(*pool).front();
  ASSERT_EQ(sheet.vertexCount() % rows, 0) << rows;
  EXPECT_EQ(sheet.vertexCount() / rows, 500);
}

}  // namespace
}  // namespace caldrix::test
