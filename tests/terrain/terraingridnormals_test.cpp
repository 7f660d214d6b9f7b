#include <gtest/gtest.h>

#include "foundation/math/angles.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

// A 384 x 384 lot: 65 x 65 vertices, 6-inch cells; the normal bands are 8 rows high and the
// rest is row 64.
class Normals : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(grid.Rebuild(384, 384, 0)); }

  void SetHeights(float perCol, float perRow) {
    for (int32_t row = 0; row < grid.VertsZ(); ++row) {
      for (int32_t col = 0; col < grid.VertsX(); ++col) {
        grid.Heights()[grid.Index(col, row)] = perCol * col + perRow * row;
      }
    }
    grid.UpdateHeightRange();
  }

  Point3 NormalAt(int32_t col, int32_t row) const {
    return UnpackDirection(grid.Normals()[grid.Index(col, row)]);
  }

  static Point3 Unit(Point3 v) {
    v.Normalize();
    return v;
  }

  TerrainGrid grid;
};

TEST_F(Normals, FlatGroundIsUpEverywhere) {
  grid.UpdateHeightRange();
  EXPECT_TRUE(grid.IsFlat());
  grid.Normals()[5] = 0;
  grid.ComputeNormals(true);
  for (int32_t i = 0; i < grid.VertexCount(); ++i) {
    ASSERT_EQ(grid.Normals()[i], PackDirection({0, 1, 0}));
  }
}

TEST_F(Normals, FollowTheSlopeWithoutSeamsAtBandBorders) {
  SetHeights(2.0f, 3.0f);
  EXPECT_FALSE(grid.IsFlat());
  grid.ComputeNormals(false);
  const uint32_t interior = PackDirection(Unit({-4, 12, -6}));
  for (int32_t row = 1; row < grid.VertsZ() - 1; ++row) {
    for (int32_t col = 1; col < grid.VertsX() - 1; ++col) {
      ASSERT_EQ(grid.Normals()[grid.Index(col, row)], interior) << col << "," << row;
    }
  }
  // At the border the difference spans one cell while the up component stays the same.
  EXPECT_EQ(grid.Normals()[grid.Index(0, 10)], PackDirection(Unit({-2, 12, -6})));
  EXPECT_EQ(grid.Normals()[grid.Index(10, 64)], PackDirection(Unit({-4, 12, -3})));
}

TEST_F(Normals, VerticesNextToPiecesTakeTheirNeighbours) {
  SetHeights(2.0f, 0.0f);
  // Cells on a band border (row 8 starts band 1) and in the rest row's neighbourhood.
  for (const int32_t row : {7, 8, 63}) {
    grid.CreateDefaultCellPieces(20, row);
    grid.CreateDefaultCellPieces(21, row);
  }
  grid.ComputeNormals(false);
  const Point3 slope = Unit({-4, 12, 0});
  for (int32_t i = 0; i < grid.VertexCount(); ++i) {
    ASSERT_NE(grid.Normals()[i], 0u) << i;
  }
  for (const int32_t row : {7, 8, 9, 63, 64}) {
    EXPECT_TRUE(Point3::IsNear(NormalAt(21, row), slope, 0.02f)) << row;
  }
}

TEST_F(Normals, NormalsWithoutAnyNeighbourStayZero) {
  SetHeights(1.0f, 0.0f);
  for (int32_t row = 0; row < grid.CellsZ(); ++row) {
    for (int32_t col = 0; col < grid.CellsX(); ++col) grid.CreateDefaultCellPieces(col, row);
  }
  grid.ComputeNormals(false);
  EXPECT_EQ(grid.Normals()[grid.Index(30, 30)], 0u);
}

}  // namespace
}  // namespace caldrix
