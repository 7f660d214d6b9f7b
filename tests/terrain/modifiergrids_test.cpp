#include "terrain/modifiergrids.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix {
namespace {

TEST(SmoothHeightGrid, SpreadsASpikeByTheBinomialKernel) {
  const int32_t dims[2] = {7, 7};
  std::vector<float> grid(49, 0.0f);
  grid[3 * 7 + 3] = 16.0f;
  SmoothHeightGrid(grid.data(), dims, 1);
  EXPECT_FLOAT_EQ(grid[3 * 7 + 3], 4.0f);
  EXPECT_FLOAT_EQ(grid[3 * 7 + 4], 2.0f);
  EXPECT_FLOAT_EQ(grid[2 * 7 + 3], 2.0f);
  EXPECT_FLOAT_EQ(grid[2 * 7 + 2], 1.0f);
  EXPECT_FLOAT_EQ(grid[4 * 7 + 4], 1.0f);
  EXPECT_FLOAT_EQ(grid[1 * 7 + 3], 0.0f);
  // Passes are whole steps: the second reads the first's result, not its own partial sweep.
  SmoothHeightGrid(grid.data(), dims, 1);
  EXPECT_FLOAT_EQ(grid[1 * 7 + 3], 0.375f);  // 16 × (1/16) × (6/16)
}

TEST(SmoothHeightGrid, LeavesThinAndConstantGridsAlone) {
  std::vector<float> line = {0, 8, 0, 4};
  const int32_t row[2] = {4, 1}, column[2] = {1, 4};
  SmoothHeightGrid(line.data(), row, 3);
  SmoothHeightGrid(line.data(), column, 3);
  EXPECT_EQ(line, (std::vector<float>{0, 8, 0, 4}));
  std::vector<float> flat(12, 2.5f);
  const int32_t dims[2] = {4, 3};
  SmoothHeightGrid(flat.data(), dims, 5);
  for (float v : flat) EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST(FillUnsetCells, FillsFourRingsAroundTheSetCells) {
  const int32_t dims[2] = {15, 15};
  std::vector<float> grid(225, kUnsetGridValue);
  FillUnsetCells(grid.data(), dims);
  for (float v : grid) EXPECT_EQ(v, kUnsetGridValue);

  grid[7 * 15 + 7] = 3.0f;
  FillUnsetCells(grid.data(), dims);
  for (int32_t z = 0; z < 15; ++z) {
    for (int32_t x = 0; x < 15; ++x) {
      const bool inBlock = std::abs(x - 7) <= 4 && std::abs(z - 7) <= 4;
      EXPECT_EQ(grid[z * 15 + x], inBlock ? 3.0f : kUnsetGridValue) << x << "," << z;
    }
  }
}

TEST(FillUnsetCells, WeighsEdgeNeighboursTwiceTheCorners) {
  const int32_t dims[2] = {3, 3};
  const float u = kUnsetGridValue;
  std::vector<float> grid = {u, 6, u,  //
                             u, u, u,  //
                             u, u, 0};
  FillUnsetCells(grid.data(), dims);
  // The centre: edge neighbour 6 (weight 2) and corner 0 (weight 1) → 4 in the first pass.
  EXPECT_FLOAT_EQ(grid[4], 4.0f);
}

TEST(RasterizeMeshHeights, WritesCoveredPixelCentres) {
  const int32_t dims[2] = {4, 3};
  std::vector<float> raster(12, -1.0f);
  RasterizeMeshHeights(raster.data(), dims, {{0, 0, 0}}, {});
  for (float v : raster) EXPECT_EQ(v, -1.0f);
  // Wholly outside the raster.
  RasterizeMeshHeights(raster.data(), dims, {{10, 1, 10}, {10, 1, 20}, {20, 1, 20}}, {0, 1, 2});
  for (float v : raster) EXPECT_EQ(v, -1.0f);

  // Two triangles over far more than the raster, heights = x: every element gets its centre.
  const std::vector<Point3> square = {{-10, -10, -10}, {-10, -10, 20}, {20, 20, 20}, {20, 20, -10}};
  RasterizeMeshHeights(raster.data(), dims, square, {0, 1, 2, 0, 2, 3});
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(raster[j * 4 + i], i + 0.5f, 1e-4f) << i << j;
  }
}

TEST(RasterizeMeshHeights, RowsAreHalfOpen) {
  // A triangle whose top edge lies on the centre line of row 1 covers row 0 only.
  const int32_t dims[2] = {4, 4};
  std::vector<float> raster(16, 0.0f);
  RasterizeMeshHeights(raster.data(), dims, {{0, 5, 0}, {0, 5, 1.5f}, {4, 5, 1.5f}, {4, 5, 0}},
                       {0, 1, 2, 0, 2, 3});
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(raster[i], 5.0f);
    EXPECT_EQ(raster[4 + i], 0.0f);
  }
}

TEST(BuildLoftGrid, CountsFollowTheStep) {
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
  const std::vector<Point3> a = {{0, 0, 0}, {60, 0, 0}}, b = {{0, 6, 12}, {60, 6, 12}};
  BuildLoftGrid(a, b, vertices, indices, {0, 0, 0}, 60, 60, 60, 12, 100, 1.0f / 6, 1.0f / 6);
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices.size(), 6u);
  EXPECT_TRUE(Point3::IsNear(vertices[0], {0, 0, 0}, 1e-5f));
  EXPECT_TRUE(Point3::IsNear(vertices[1], {0, 6, 2}, 1e-5f));
  EXPECT_TRUE(Point3::IsNear(vertices[3], {10, 6, 2}, 1e-5f));

  // Step 6: 10 rows of 2 across points (12 / 6), relative to an origin.
  BuildLoftGrid(a, b, vertices, indices, {1, 1, 1}, 60, 60, 60, 12, 6, 1.0f / 6, 1.0f / 6);
  ASSERT_EQ(vertices.size(), 20u);
  EXPECT_EQ(indices.size(), 6u * 9u);
  EXPECT_TRUE(Point3::IsNear(vertices[2], {60.0f / 9 / 6 - 1, -1, -1}, 1e-4f));
  // A zero step takes the largest counts instead of dividing by zero.
  BuildLoftGrid(a, b, vertices, indices, {0, 0, 0}, 60, 60, 60, 12, 0, 1.0f / 6, 1.0f / 6);
  EXPECT_EQ(vertices.size(), 200u * 20u);
}

}  // namespace
}  // namespace caldrix
