/*
 * Checks the terrain's height grid, from choosing cell counts for a lot to height lookups,
 * rectangle conversions and ray picks. The layout tests call free functions and the rebuild test
 * makes its own grid, while the query tests get a fresh 384-inch grid from their fixture, so the
 * changes one test makes do not reach the next. A query test shapes that grid with a slope or
 * replacement polygons, then compares answers with values worked out by hand. World positions are
 * in inches, but cell sampling and piece polygons take x and z in cell units, with heights still
 * in inches.
 */
#include "terrain/terraingrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/math/angles.h"
#include "foundation/math/float4.h"
#include "foundation/math/pickrecord.h"

namespace caldrix {
namespace {

struct LayoutCase {
  const char* name;
  float width, depth;
  int resIndex;
  int32_t cellsX, cellsZ;
  float cellSizeX, cellSizeZ;
  int32_t tilesX, tilesZ;
};

TEST(TerrainGridLayout, LotSizesAndResolutions) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The expected counts are whole tiles of 64 cells, and the cell size is then stretched or shrunk
  // to fill the lot exactly. For 7000 by 6000, the base size of 8 gives 875 by 750 cells. These
  // become 896 by 768, so a cell is 7000 / 896 = 7.8125 wide.
  const LayoutCase cases[] = {
      {"smallest lot", 32, 32, 0, 64, 64, 0.5f, 0.5f, 1, 1},
      {"largest lot, automatic", 36000, 36000, 0, 3008, 3008, 11.968085f, 11.968085f, 47, 47},
      {"largest lot, high", 36000, 36000, 4, 9024, 9024, 3.9893617f, 3.9893617f, 141, 141},
      {"6000 square, automatic", 6000, 6000, 0, 1024, 1024, 5.859375f, 5.859375f, 16, 16},
      {"7000 x 6000, automatic", 7000, 6000, 0, 896, 768, 7.8125f, 7.8125f, 14, 12},
      {"narrow lot", 100, 5000, 0, 64, 832, 1.5625f, 6.0096154f, 1, 13},
      {"medium", 6000, 6000, 3, 1024, 1024, 5.859375f, 5.859375f, 16, 16},
      {"unknown setting is medium", 6000, 6000, 5, 1024, 1024, 5.859375f, 5.859375f, 16, 16},
      {"flat", 6000, 6000, 1, 512, 512, 11.71875f, 11.71875f, 8, 8},
      {"too small is clamped", 10, -5, 0, 64, 64, 0.5f, 0.5f, 1, 1},
      {"not a number is the minimum", nan, 32, 0, 64, 64, 0.5f, 0.5f, 1, 1},
      {"too large is clamped", 1e9f, 36000, 0, 3008, 3008, 11.968085f, 11.968085f, 47, 47},
  };
  for (const LayoutCase& c : cases) {
    // Names the failing row in the output, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    const TerrainGridLayout layout = ChooseTerrainGridLayout(c.width, c.depth, c.resIndex);
    EXPECT_EQ(layout.cellsX, c.cellsX);
    EXPECT_EQ(layout.cellsZ, c.cellsZ);
    EXPECT_FLOAT_EQ(layout.cellSizeX, c.cellSizeX);
    EXPECT_FLOAT_EQ(layout.cellSizeZ, c.cellSizeZ);
    EXPECT_EQ(std::max(layout.cellsX / 64, 1), c.tilesX);
    EXPECT_EQ(std::max(layout.cellsZ / 64, 1), c.tilesZ);
  }
  // The resolution index comes first here but last in ChooseTerrainGridLayout. Swapped numbers
  // would still compile, because int and float convert silently.
  EXPECT_EQ(TerrainBaseCellSize(0, 36000, 36000), 12.0f);
  EXPECT_EQ(TerrainBaseCellSize(0, 7000, 6000), 8.0f);
  EXPECT_EQ(TerrainBaseCellSize(2, 100, 100), 8.0f);
}

TEST(TerrainGrid, RebuildMakesAFlatGrid) {
  TerrainGrid grid;
  EXPECT_FALSE(grid.IsBuilt());
  EXPECT_TRUE(grid.ValidRect().IsEmpty());
  EXPECT_TRUE(grid.Bounds().IsEmpty());
  ASSERT_TRUE(grid.Rebuild(7000, 6000, 0));
  EXPECT_EQ(grid.VertsX(), 897);
  EXPECT_EQ(grid.VertsZ(), 769);
  EXPECT_EQ(grid.VertexCount(), 897 * 769);
  EXPECT_EQ(grid.TilesX(), 14);
  EXPECT_EQ(grid.TilesZ(), 12);
  EXPECT_FLOAT_EQ(grid.TileSizeX(), 500.0f);
  // The rectangle counts vertices, not cells, and its ends are exclusive: 896 cells have 897
  // vertices along x.
  EXPECT_EQ(grid.ValidRect(), (CellRect{0, 0, 897, 769}));
  EXPECT_EQ(grid.Bounds(), (Box3{0, 0, 0, 7000, 0, 6000}));
  EXPECT_FLOAT_EQ(grid.InvCellSizeX(), 1.0f / 7.8125f);
  // A stride of 997 over rows of 897 vertices shifts the column by 100 each step, so about 690
  // samples spread over the whole grid instead of following one column.
  for (int32_t i = 0; i < grid.VertexCount(); i += 997) {
    EXPECT_EQ(grid.Heights()[i], 0.0f);
    EXPECT_EQ(grid.Normals()[i], PackDirection({0, 1, 0}));
    EXPECT_EQ(grid.Pieces(i), nullptr);
  }
}

// A 384 x 384 lot at automatic resolution: 64 x 64 cells of 6 inches, one tile.
class TerrainGridQueries : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(grid.Rebuild(384, 384, 0)); }

  // Heights rising 2 inches per column: a plane of slope 1/3 along x.
  void Slope() {
    // At 6 inches per cell the height at world x is x / 3, which the tests below use as their
    // expected value. Stored normals are left pointing up, since ComputeNormals is not called.
    for (int32_t row = 0; row < grid.VertsZ(); ++row) {
      for (int32_t col = 0; col < grid.VertsX(); ++col) {
        grid.Heights()[grid.Index(col, row)] = 2.0f * static_cast<float>(col);
      }
    }
    grid.UpdateHeightRange();
  }

  // Cell (10, 10) replaced by a level square at height 50.
  void PieceAt50() {
    auto pieces = std::make_unique<CellPieces>();
    // Corners are in cell units for x and z, so this square covers world 60 to 66 on both axes at
    // a height of 50 inches.
    pieces->polygons.push_back({{10, 50, 10}, {10, 50, 11}, {11, 50, 11}, {11, 50, 10}});
    grid.SetPieces(grid.Index(10, 10), std::move(pieces));
  }

  TerrainGrid grid;
};

TEST_F(TerrainGridQueries, HeightAtAPoint) {
  Slope();
  Point3 normal;
  EXPECT_NEAR(grid.GetHeightAt(63, 100, &normal), 21.0f, 1e-3f);
  EXPECT_NEAR(grid.GetHeightAt(100.5f, 7, nullptr), 100.5f / 3.0f, 1e-3f);
  // The far edge of the lot lies outside the cells.
  normal = {};
  // The normal was cleared just before, so finding it upright shows that a lookup outside the grid
  // writes it too.
  EXPECT_EQ(grid.GetHeightAt(384, 100, &normal), 0.0f);
  EXPECT_EQ(normal, (Point3{0, 1, 0}));
  EXPECT_EQ(grid.GetHeightAt(-7, 100), 0.0f);
  // Neither value can be converted to an integer column or row, so such input has to be turned
  // away before the conversion.
  EXPECT_EQ(grid.GetHeightAt(1e30f, std::nanf("")), 0.0f);
  // Just below x = 0 truncates to column 0: the vertical ray misses the triangles beyond
  // their margin and the corners' average answers.
  EXPECT_NEAR(grid.GetHeightAt(-3, 100), 1.0f, 1e-5f);
}

TEST_F(TerrainGridQueries, HeightBeforeTheFirstRebuildIsZero) {
  TerrainGrid unbuilt;
  Point3 normal;
  EXPECT_EQ(unbuilt.GetHeightAt(10, 10, &normal), 0.0f);
  EXPECT_EQ(normal, (Point3{0, 1, 0}));
  EXPECT_EQ(unbuilt.SampleVertexHeight(10, 10), 0.0f);
  EXPECT_TRUE(unbuilt.WorldRectToCellRect({0, 0, 100, 100}).IsEmpty());
}

TEST_F(TerrainGridQueries, NormalsBlendAcrossTheHitTriangle) {
  Point3 up{1, 1, 1};
  EXPECT_EQ(grid.SampleHeightInCell(5, 5, {5.3f, 5.6f}, &up), 0.0f);
  EXPECT_TRUE(Point3::IsNear(up, {0, 1, 0}, 1e-5f));
  // One tilted vertex normal bends the normal only near it.
  Point3 tilted{1, 1, 0};
  tilted.Normalize();
  // The heights stay flat, so any bend in the result comes from the stored normals alone.
  grid.Normals()[grid.Index(6, 5)] = PackDirection(tilted);
  Point3 nearTilted, farFromIt;
  grid.SampleHeightInCell(5, 5, {5.95f, 5.05f}, &nearTilted);
  grid.SampleHeightInCell(5, 5, {5.05f, 5.95f}, &farFromIt);
  EXPECT_GT(nearTilted.x, 0.6f);
  // An x of zero is possible only if this sample's triangle leaves out corner (6, 5). The test
  // therefore also fixes the cell's diagonal, from (5, 5) to (6, 6).
  EXPECT_NEAR(farFromIt.x, 0.0f, 1e-5f);
}

TEST_F(TerrainGridQueries, HeightsBeyondTheSamplingRayGiveTheCornerAverage) {
  for (int32_t i : {grid.Index(3, 3), grid.Index(4, 3), grid.Index(3, 4), grid.Index(4, 4)}) {
    grid.Heights()[i] = 5000.0f;
  }
  // One unequal corner tells the average from a real hit: (3 * 5000 + 4000) / 4 = 4750, while the
  // surface at the cell's centre would give 4500 or 5000, depending on the diagonal.
  grid.Heights()[grid.Index(4, 4)] = 4000.0f;
  EXPECT_FLOAT_EQ(grid.SampleHeightInCell(3, 3, {3.5f, 3.5f}), 4750.0f);
}

TEST_F(TerrainGridQueries, CellsWithPieces) {
  PieceAt50();
  Point3 normal;
  EXPECT_FLOAT_EQ(grid.GetHeightAt(10.5f * 6, 10.5f * 6, &normal), 50.0f);
  // Either direction is accepted, so this test does not tie the normal's sign to the polygon's
  // winding.
  EXPECT_TRUE(Point3::IsNear(normal, {0, 1, 0}, 1e-5f) ||
              Point3::IsNear(normal, {0, -1, 0}, 1e-5f));
  // A miss answers the middle of the pieces' height range.
  auto pieces = std::make_unique<CellPieces>();
  pieces->polygons.push_back({{20, 10, 20}, {20, 30, 20.2f}, {20.1f, 30, 20.1f}});
  grid.SetPieces(grid.Index(20, 20), std::move(pieces));
  // The middle of the range is (10 + 30) / 2 = 20; averaging the three points would give 23.3.
  EXPECT_FLOAT_EQ(grid.SampleHeightInCell(20, 20, {20.9f, 20.9f}), 20.0f);
  // An empty list answers 0.
  grid.SetPieces(grid.Index(30, 30), std::make_unique<CellPieces>());
  EXPECT_EQ(grid.SampleHeightInCell(30, 30, {30.5f, 30.5f}), 0.0f);
  // The height range takes the pieces' points instead of the grid heights there.
  grid.Heights()[grid.Index(10, 10)] = -400.0f;
  grid.UpdateHeightRange();
  EXPECT_EQ(grid.Bounds().minY, 0.0f);
  EXPECT_EQ(grid.Bounds().maxY, 50.0f);
}

TEST_F(TerrainGridQueries, NearestVertex) {
  Slope();
  // 62.9 / 6 is 10.48 and rounds to column 10, height 20; 63 / 6 is exactly 10.5 and goes to
  // column 11, height 22.
  EXPECT_EQ(grid.SampleVertexHeight(6 * 10 + 2.9f, 60), 20.0f);
  EXPECT_EQ(grid.SampleVertexHeight(6 * 10 + 3.0f, 60), 22.0f);  // halves away from zero
  EXPECT_EQ(grid.SampleVertexHeight(2, 60), 0.0f);               // column 0: border
  EXPECT_EQ(grid.SampleVertexHeight(6 * 63, 60), 126.0f);        // last inner column
  // Column 64 holds 128 on this slope, so the 0 comes from the border rule and not from the stored
  // height.
  EXPECT_EQ(grid.SampleVertexHeight(6 * 64, 60), 0.0f);          // last column: border
  EXPECT_EQ(grid.SampleVertexHeight(60, 6 * 64), 0.0f);
  // Cells with pieces do not change the vertex answer.
  PieceAt50();
  EXPECT_EQ(grid.SampleVertexHeight(60, 60), 20.0f);
}

TEST_F(TerrainGridQueries, WorldRectanglesToCellsAndTiles) {
  EXPECT_TRUE(grid.WorldRectToCellRect({100, 100, 100, 100}).IsEmpty());
  // No depth is still a valid rectangle as long as there is some width. Both ends fall in cell 16,
  // which is widened by four cells each way: 16 - 4 = 12, and 16 + 1 + 4 = 21 as the exclusive
  // end.
  EXPECT_EQ(grid.WorldRectToCellRect({100, 100, 100.5f, 100}), (CellRect{12, 12, 21, 21}));
  EXPECT_EQ(grid.WorldRectToCellRect({0, 0, 384, 384}), (CellRect{0, 0, 65, 65}));
  // Wholly outside: an empty rectangle at the start corner.
  const CellRect outside = grid.WorldRectToCellRect({1000, 1000, 2000, 2000});
  EXPECT_TRUE(outside.IsEmpty());
  EXPECT_EQ(outside.x0, 65);
  EXPECT_EQ(outside.x1, 65);

  EXPECT_EQ(grid.CellRectToTileRange({0, 0, 1, 1}), (CellRect{0, 0, 1, 1}));
  EXPECT_EQ(grid.CellRectToTileRange(CellRect{}), (CellRect{0, 0, 0, 0}));
  TerrainGrid wide;
  ASSERT_TRUE(wide.Rebuild(3 * 384, 384, 0));
  ASSERT_EQ(wide.TilesX(), 3);
  // The right edge of cell 63 is vertex column 64, which tiles 0 and 1 share, so both are in the
  // range.
  EXPECT_EQ(wide.CellRectToTileRange({63, 0, 64, 1}), (CellRect{0, 0, 2, 1}));
  EXPECT_EQ(wide.CellRectToTileRange({0, 0, 193, 65}), (CellRect{0, 0, 3, 1}));
}

TEST_F(TerrainGridQueries, GroundPlanePicksOnlyOutsideTheLotUnlessFlat) {
  Object* const owner = reinterpret_cast<Object*>(&grid);  // identity only, never used
  PickRecord outside({-100, 100, -100}, {-100, -100, -100}, 0);
  grid.PickGroundPlane(outside, owner, false);
  ASSERT_TRUE(outside.hit);
  EXPECT_FLOAT_EQ(outside.bestDistance, 100.0f);
  EXPECT_EQ(outside.hitObject, owner);

  PickRecord inside({100, 100, 100}, {100, -100, 100}, 0);
  grid.PickGroundPlane(inside, owner, false);
  EXPECT_FALSE(inside.hit);
  // The same record can be used again because the refused pick left it without a hit.
  grid.PickGroundPlane(inside, owner, true);
  EXPECT_TRUE(inside.hit);

  PickRecord level({-100, 5, -100}, {-200, 5, -100}, 0);
  grid.PickGroundPlane(level, owner, true);
  EXPECT_FALSE(level.hit);
}

TEST_F(TerrainGridQueries, TilePicks) {
  Slope();
  Object* const owner = reinterpret_cast<Object*>(&grid);
  // Straight down into one interior cell: the shortcut tests that cell alone.
  PickRecord down({100, 500, 100}, {100, -500, 100}, TerrainGrid::kPickWantsNormal);
  grid.PickTile(down, 0, 0, owner);
  ASSERT_TRUE(down.hit);
  EXPECT_NEAR(down.hitPoint.y, 100.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(down.bestDistance, 500.0f - 100.0f / 3.0f, 1e-2f);
  // The sloped plane's own normal has y = 0.949 and the stored upright one has 1, so the bound
  // admits both.
  EXPECT_GT(down.hitNormal.y, 0.9f);

  // A slanted ray walks the cells until it meets the slope.
  PickRecord slanted({10, 300, 200}, {370, -60, 200}, 0);
  grid.PickTile(slanted, 0, 0, owner);
  ASSERT_TRUE(slanted.hit);
  EXPECT_NEAR(slanted.hitPoint.y, slanted.hitPoint.x / 3.0f, 1e-2f);
  EXPECT_NEAR(slanted.hitPoint.y, 300.0f - (slanted.hitPoint.x - 10.0f), 1e-2f);
  EXPECT_EQ(slanted.hitNormal, (Point3{0, 0, 0}));  // normals not asked for

  // From below, plain cells face away from the ray.
  PickRecord up({100, -500, 100}, {100, 500, 100}, 0);
  grid.PickTile(up, 0, 0, owner);
  EXPECT_FALSE(up.hit);

  // Tiles outside the grid are nothing.
  PickRecord again({100, 500, 100}, {100, -500, 100}, 0);
  grid.PickTile(again, 1, 0, owner);
  grid.PickTile(again, 0, -1, owner);
  EXPECT_FALSE(again.hit);

  // Through a rectangle, the same hit as the tile pick.
  PickRecord rect({100, 500, 100}, {100, -500, 100}, 0);
  grid.PickInRect(rect, {90, 90, 110, 110}, owner, false);
  ASSERT_TRUE(rect.hit);
  EXPECT_NEAR(rect.hitPoint.y, 100.0f / 3.0f, 1e-3f);
  // Flat ground picks only the plane.
  PickRecord flat({100, 500, 100}, {100, -500, 100}, 0);
  // The slope is still in the heights, so y = 0 instead of 33.3 shows that the flat argument
  // decides, not the grid's contents.
  grid.PickInRect(flat, {90, 90, 110, 110}, owner, true);
  ASSERT_TRUE(flat.hit);
  EXPECT_EQ(flat.hitPoint.y, 0.0f);
}

TEST_F(TerrainGridQueries, PicksHitPieces) {
  PieceAt50();
  Object* const owner = reinterpret_cast<Object*>(&grid);
  // World (63, 63) is the middle of cell (10, 10). The ground around it is at 0, so a hit at 50
  // can come only from the piece.
  PickRecord down({63, 500, 63}, {63, -500, 63}, 0);
  grid.PickTile(down, 0, 0, owner);
  ASSERT_TRUE(down.hit);
  EXPECT_FLOAT_EQ(down.hitPoint.y, 50.0f);
}

}  // namespace
}  // namespace caldrix
