#include "terrain/terraintiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "foundation/math/angles.h"
#include "persist/settings.h"
#include "render/device/frustum.h"
#include "terrain/graderequest.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

constexpr float kTileDegrees = 0.017453292f;

struct TileVertexAt {
  int x;
  int z;
};
TileVertexAt VertexAt(uint32_t index) {
  return {static_cast<int>(index % kTileVertsPerSide), static_cast<int>(index / kTileVertsPerSide)};
}

// Twice the signed area in the ground plane (x, z).
int64_t TwiceArea(uint32_t a, uint32_t b, uint32_t c) {
  const TileVertexAt p = VertexAt(a);
  const TileVertexAt q = VertexAt(b);
  const TileVertexAt r = VertexAt(c);
  return static_cast<int64_t>(q.x - p.x) * (r.z - p.z) -
         static_cast<int64_t>(q.z - p.z) * (r.x - p.x);
}

bool OnTileBorder(uint32_t a, uint32_t b) {
  const TileVertexAt p = VertexAt(a);
  const TileVertexAt q = VertexAt(b);
  return (p.x == q.x && (p.x == 0 || p.x == 64)) || (p.z == q.z && (p.z == 0 || p.z == 64));
}

TEST(TileVariantsTest, TriangleCountsOfTheWorkedExamples) {
  struct Case {
    int level;
    int flags;
    size_t triangles;
  };
  const Case cases[] = {{4, 15, 272}, {4, 0, 32},    {1, 0, 2048},
                        {0, 0, 8192}, {0, 15, 8192}, {0, 6, 8192}};
  for (const Case& c : cases)
    EXPECT_EQ(BuildTileIndexList(c.level, c.flags).size(), c.triangles * 3)
        << "level " << c.level << " flags " << c.flags;
}

// Each of the 80 lists covers its square exactly once: all triangles wound alike, their area
// that of the square, every inner edge shared by two triangles running opposite ways and every
// other edge on the square's border.
TEST(TileVariantsTest, EveryVariantCoversItsTileExactlyOnce) {
  for (int variant = 0; variant < kTileVariantCount; ++variant) {
    SCOPED_TRACE(testing::Message() << "variant " << variant);
    const std::vector<uint32_t> list = BuildTileIndexList(variant / 16, variant % 16);
    ASSERT_EQ(list.size() % 3, 0u);
    int64_t area = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> directed;
    for (size_t i = 0; i < list.size(); i += 3) {
      const int64_t twice = TwiceArea(list[i], list[i + 1], list[i + 2]);
      ASSERT_LT(twice, 0) << "triangle " << i / 3 << " is flat or wound the other way";
      area += -twice;
      for (int k = 0; k < 3; ++k) ++directed[{list[i + k], list[i + (k + 1) % 3]}];
    }
    EXPECT_EQ(area, 2 * 64 * 64);
    for (const auto& [edge, count] : directed) {
      ASSERT_EQ(count, 1) << "an edge is used twice in one direction";
      if (!directed.count({edge.second, edge.first})) {
        ASSERT_TRUE(OnTileBorder(edge.first, edge.second))
            << "open edge " << edge.first << "-" << edge.second;
      }
    }
  }
}

// A stitched edge uses all 65 of its vertices; an unstitched one only every step-th.
TEST(TileVariantsTest, StitchedEdgesUseEveryEdgeVertex) {
  const std::vector<uint32_t> list = BuildTileIndexList(3, kStitchLowZ);
  std::set<int> lowZ;
  std::set<int> highZ;
  for (uint32_t index : list) {
    const TileVertexAt v = VertexAt(index);
    if (v.z == 0) lowZ.insert(v.x);
    if (v.z == 64) highZ.insert(v.x);
  }
  EXPECT_EQ(lowZ.size(), 65u);
  EXPECT_EQ(highZ.size(), 9u);
}

TEST(TileLevelsTest, RoughnessSteps) {
  struct Case {
    float range;
    float degrees;  // the steepest normal's angle from vertical
    int level;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 4},  {1.5f, 5.0f, 4},  {1.5f, 10.0f, 3}, {2.0f, 0.0f, 3},
      {3.9f, 11.0f, 3}, {7.0f, 17.0f, 2}, {4.0f, 13.0f, 2}, {15.0f, 23.0f, 1},
      {8.0f, 0.0f, 1},  {16.0f, 0.0f, 0}, {1.0f, 30.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TileLevelFor(c.range, std::cos(c.degrees * kTileDegrees)), c.level)
        << "range " << c.range << " angle " << c.degrees;
}

TEST(TileLevelsTest, StitchFlagsComeFromVisibleNeighboursOfOtherLevels) {
  // Three tiles across, two down: levels 2 4 hidden / 0 1 4.
  const std::vector<uint8_t> levels = {2, 4, kTileHidden, 0, 1, 4};
  struct Case {
    int col;
    int row;
    int flags;
  };
  const Case cases[] = {
      {1, 0, kStitchLowX | kStitchHighZ},  // the level-2 tile left, level 1 above; hidden right
      {0, 0, kStitchHighX | kStitchHighZ},
      {1, 1, kStitchLowX | kStitchHighX | kStitchLowZ},  // next to level 0, level 4 and 4
      {2, 1, kStitchLowX},  // the hidden tile below never stitches; the grid edge is itself
  };
  for (const Case& c : cases)
    EXPECT_EQ(TileStitchFlags(levels, 3, 2, c.col, c.row), c.flags)
        << "tile " << c.col << "," << c.row;
}

// A 64 x 64-cell grid: one tile.
class TileArraysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(grid.Rebuild(64 * 6.0f, 64 * 6.0f, 3));
    ASSERT_EQ(grid.TilesX(), 1);
    full = BuildTileIndexList(0, 0);
  }
  void SetAllHeights(float height) {
    for (int32_t i = 0; i < grid.VertexCount(); ++i) grid.Heights()[i] = height;
    grid.UpdateHeightRange();
    grid.ComputeNormals(false);
  }
  TerrainGrid grid;
  std::vector<uint32_t> full;
};

TEST_F(TileArraysTest, FlatGroundSharesTheFlatStreams) {
  const TileArrays flat = BuildTileArrays(grid, 0, 0, true, full);
  EXPECT_EQ(flat.level, 4);
  EXPECT_TRUE(flat.heights.empty());
  EXPECT_FLOAT_EQ(flat.bounds.minY, -0.5f);
  EXPECT_FLOAT_EQ(flat.bounds.maxY, 0.5f);

  SetAllHeights(5.0f);
  const TileArrays raised = BuildTileArrays(grid, 0, 0, false, full);
  EXPECT_EQ(raised.level, 4);
  EXPECT_FLOAT_EQ(raised.heightOffset, 5.0f);
  EXPECT_TRUE(raised.heights.empty());
}

TEST_F(TileArraysTest, ASlopedTileHasItsOwnHeights) {
  for (int32_t row = 0; row < grid.VertsZ(); ++row)
    for (int32_t col = 0; col < grid.VertsX(); ++col)
      grid.Heights()[grid.Index(col, row)] = static_cast<float>(col) * 0.5f;
  grid.UpdateHeightRange();
  grid.ComputeNormals(false);
  const TileArrays sloped = BuildTileArrays(grid, 0, 0, false, full);
  EXPECT_EQ(sloped.level, 0);  // 32 units of rise
  ASSERT_EQ(sloped.heights.size(), static_cast<size_t>(kTileVertexCount));
  EXPECT_FLOAT_EQ(sloped.heights[64].height, 32.0f);
  EXPECT_FLOAT_EQ(sloped.bounds.maxY, 32.0f);
}

// Every cell cut into five squares: more than 65,000 vertices, all of them kept with 32-bit
// indices, and the plain triangles of the cut cells left out.
TEST_F(TileArraysTest, PiecesTilesKeepEveryCell) {
  for (int32_t row = 0; row < 64; ++row) {
    for (int32_t col = 0; col < 64; ++col) {
      auto pieces = std::make_unique<CellPieces>();
      for (int k = 0; k < 5; ++k) {
        const float x0 = col + k * 0.2f;
        const float x1 = x0 + 0.2f;
        pieces->polygons.push_back({{x0, 1.0f, static_cast<float>(row)},
                                    {x1, 1.0f, static_cast<float>(row)},
                                    {x1, 1.0f, row + 1.0f},
                                    {x0, 1.0f, row + 1.0f}});
      }
      grid.SetPieces(grid.Index(col, row), std::move(pieces));
    }
  }
  const TileArrays tile = BuildTileArrays(grid, 0, 0, false, full);
  EXPECT_TRUE(tile.pieces);
  EXPECT_EQ(tile.level, 0);
  EXPECT_EQ(tile.heights.size(), static_cast<size_t>(kTileVertexCount + 64 * 64 * 5 * 4));
  EXPECT_GT(tile.heights.size(), 65000u);
  EXPECT_EQ(tile.pieceIndices.size(), static_cast<size_t>(64 * 64 * 5 * 2 * 3));
  EXPECT_EQ(*std::max_element(tile.pieceIndices.begin(), tile.pieceIndices.end()),
            tile.heights.size() - 1);
  EXPECT_FLOAT_EQ(tile.bounds.maxY, 1.0f);
}

TEST_F(TileArraysTest, PiecesWithoutTrianglesLeaveTheTileEmpty) {
  for (int32_t row = 0; row < 64; ++row)
    for (int32_t col = 0; col < 64; ++col)
      grid.SetPieces(grid.Index(col, row), std::make_unique<CellPieces>());
  const TileArrays tile = BuildTileArrays(grid, 0, 0, false, full);
  EXPECT_TRUE(tile.pieces);
  EXPECT_TRUE(tile.pieceIndices.empty());
}

// The skirt follows the lot's edge from height 0 to the ground, overshooting by 0.2, and passes
// through 0 where the edge crosses it.
TEST_F(TileArraysTest, SkirtFollowsTheEdgeAndCrossesZero) {
  for (int32_t col = 0; col < grid.VertsX(); ++col)
    grid.Heights()[grid.Index(col, 0)] = col < 32 ? -2.0f : 3.0f;
  const std::vector<Point3> strip = BuildSkirtStrip(grid);
  ASSERT_EQ(strip.size() % 2, 0u);
  // Four edges of 64 cells, the closing point and the crossing at 31.4 cells.
  EXPECT_EQ(strip.size(), static_cast<size_t>((4 * 64 + 2) * 2));
  bool crossed = false;
  for (size_t i = 0; i < strip.size(); i += 2) {
    EXPECT_EQ(strip[i].y, 0.0f);
    EXPECT_EQ(strip[i].x, strip[i + 1].x);
    const float top = strip[i + 1].y;
    if (strip[i].z == 0.0f && strip[i].x > 0.0f && top == 0.0f) {
      crossed = true;
      EXPECT_NEAR(strip[i].x, 31.4f * grid.CellSizeX(), 1e-3f);
    }
    if (strip[i].z == 0.0f && strip[i].x == 10 * grid.CellSizeX()) {
      EXPECT_FLOAT_EQ(top, -2.2f);
    }
    if (strip[i].z == 0.0f && strip[i].x == 40 * grid.CellSizeX()) {
      EXPECT_FLOAT_EQ(top, 3.2f);
    }
  }
  EXPECT_TRUE(crossed);
}

// Where a plateau's wall reaches the lot's edge, the skirt steps straight up the wall (two
// points at one place) instead of sloping across the cell the wall cuts.
TEST_F(TileArraysTest, SkirtStepsUpAPlateauWallAtTheEdge) {
  GradeRequest request;
  request.mode = GradeMode::kOffsetByValue;
  request.value = 24.0f;
  request.rect = grid.WorldRectToCellRect({100, -50, 200, 100});
  request.width = request.rect.Width();
  request.height = request.rect.Depth();
  const std::vector<Point2> square = {{100, -50}, {100, 100}, {200, 100}, {200, -50}};
  grid.ApplyGrading(square, {square}, request);
  grid.UpdateHeightRange();
  grid.ComputeNormals(false);
  ASSERT_NE(grid.Pieces(grid.Index(16, 0)), nullptr);  // x = 100 cuts cell 16 of row 0

  const std::vector<Point3> strip = BuildSkirtStrip(grid);
  ASSERT_EQ(strip.size() % 2, 0u);
  for (const float wall : {100.0f, 200.0f}) {
    SCOPED_TRACE(wall);
    std::vector<float> tops;
    for (size_t i = 0; i < strip.size(); i += 2)
      if (strip[i].z == 0.0f && std::fabs(strip[i].x - wall) < 1e-2f) tops.push_back(strip[i + 1].y);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_NEAR(std::min(tops[0], tops[1]), 0.0f, 1e-3f);
    EXPECT_NEAR(std::max(tops[0], tops[1]), 24.2f, 1e-3f);
  }
  // Between the walls the edge is on the plateau, outside them on the ground.
  for (size_t i = 0; i < strip.size(); i += 2) {
    if (strip[i].z != 0.0f) continue;
    const float x = strip[i].x;
    const float expected = x > 101.0f && x < 199.0f ? 24.2f : 0.0f;
    if ((x > 101.0f && x < 199.0f) || x < 99.0f || x > 201.0f) {
      EXPECT_NEAR(strip[i + 1].y, expected, 1e-3f) << x;
    }
  }
}

// Neighbouring visible tiles draw their common edge through the same vertices, whatever
// their levels: no cracks.
TEST(TerrainTilesTest, NeighboursShareTheirEdgeVertices) {
  Terrain terrain{ObjectRef{}};
  Settings settings;
  settings.TerrainResIndex = 3;
  ASSERT_TRUE(terrain.Rebuild(4 * 64 * 6.0f, 64 * 6.0f, settings));
  TerrainGrid& grid = terrain.Grid();
  ASSERT_EQ(grid.TilesX(), 4);
  // Tile 0 steep, tile 1 rolling, tiles 2 and 3 flat.
  for (int32_t row = 0; row < grid.VertsZ(); ++row) {
    for (int32_t col = 0; col <= 128; ++col) {
      const float x = static_cast<float>(col);
      grid.Heights()[grid.Index(col, row)] =
          col <= 64 ? 40.0f * std::sin(x * 0.2f) * std::sin(row * 0.15f) : 0.0f;
      if (col > 64) grid.Heights()[grid.Index(col, row)] = 1.5f * std::sin((x - 64) * 0.05f);
    }
  }
  grid.UpdateHeightRange();
  grid.ComputeNormals(false);
  terrain.BuildTiles({0, 0, grid.CellsX(), grid.CellsZ()}, false);
  const std::vector<TerrainTile>& tiles = terrain.Tiles();
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(tiles[0].level, 0);
  EXPECT_NE(tiles[1].level, tiles[2].level);
  EXPECT_EQ(tiles[3].level, 4);

  Frustum everything;
  Matrix view;
  view.SetLookAt({768, 3000, -3000}, {768, 0, 192}, {0, 1, 0});
  Matrix projection;
  projection.SetPerspective(1.2f, 1.0f, 10.0f, 20000.0f);
  Matrix viewProjection = view;
  viewProjection.Multiply(projection);
  Matrix inverse = viewProjection;
  inverse.Invert();
  everything.FromMatrices({768, 3000, -3000}, viewProjection, inverse);
  terrain.UpdateTileLevels(everything);

  auto edgeVertices = [&](int tile, int x) {
    std::set<int> zs;
    const int variant = tiles[static_cast<size_t>(tile)].variant;
    for (uint32_t index : terrain.VariantList(variant)) {
      const TileVertexAt v = VertexAt(index);
      if (v.x == x) zs.insert(v.z);
    }
    return zs;
  };
  for (int tile = 0; tile < 3; ++tile) {
    SCOPED_TRACE(testing::Message() << "tiles " << tile << " and " << tile + 1);
    ASSERT_NE(tiles[static_cast<size_t>(tile)].drawLevel, kTileHidden);
    EXPECT_EQ(edgeVertices(tile, 64), edgeVertices(tile + 1, 0));
  }
}

}  // namespace
}  // namespace caldrix
