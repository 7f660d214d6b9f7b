#include <gtest/gtest.h>

#include <vector>

#include "outline/bsp2d.h"
#include "terrain/graderequest.h"
#include "terrain/modifiergrids.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

TEST(SampleGridBilinear, InterpolatesInsideACell) {
  const std::vector<float> grid = {0, 4,  //
                                   8, 12};
  EXPECT_FLOAT_EQ(SampleGridBilinear(0, 0, 0, 0, grid.data(), 2, 2), 0.0f);
  EXPECT_FLOAT_EQ(SampleGridBilinear(0, 0, 0.5f, 0.5f, grid.data(), 2, 2), 6.0f);
  EXPECT_FLOAT_EQ(SampleGridBilinear(0, 0, 1, 0.25f, grid.data(), 2, 2), 6.0f);
  // The last column and row are their own neighbours.
  EXPECT_FLOAT_EQ(SampleGridBilinear(1, 1, 1.5f, 1.5f, grid.data(), 2, 2), 12.0f);
  EXPECT_FLOAT_EQ(SampleGridBilinear(1, 0, 1.5f, 0.5f, grid.data(), 2, 2), 8.0f);
}

// A 384 x 384 lot: 64 x 64 cells of 6 inches.
class Grading : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(grid.Rebuild(384, 384, 0)); }
  TerrainGrid grid;
};

TEST_F(Grading, GradeModes) {
  const CellRect rect{10, 10, 12, 11};  // two vertices: (10, 10) and (11, 10)
  const float target[2] = {3.0f, 20.0f};
  const float half[2] = {0.5f, 0.5f};
  grid.Heights()[grid.Index(10, 10)] = 4.0f;
  grid.Heights()[grid.Index(11, 10)] = 14.0f;
  struct Case {
    const char* name;
    GradeMode mode;
    const float* weights;
    float value;
    float expected10, expected11;
  };
  const Case cases[] = {
      {"offset ignores weights", GradeMode::kOffsetByValue, half, 2, 6, 16},
      {"cut never raises", GradeMode::kCutToValue, nullptr, 10, 4, 10},
      {"cut by half the difference", GradeMode::kCutToValue, half, 10, 4, 12},
      {"cut to target", GradeMode::kCutToTarget, nullptr, 0, 3, 14},
      {"blend to target", GradeMode::kBlendToTarget, half, 0, 3.5f, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GradeRequest request;
    request.mode = c.mode;
    request.target = target;
    request.weights = c.weights;
    request.value = c.value;
    request.width = 2;
    request.height = 1;
    request.rect = rect;
    EXPECT_FLOAT_EQ(grid.GradeHeight(10, 10, {10, 4, 10}, request, true), c.expected10);
    EXPECT_FLOAT_EQ(grid.GradeHeight(11, 10, {11, 14, 10}, request, true), c.expected11);
  }
  // A piece point samples the grids between the vertices.
  GradeRequest blend{GradeMode::kBlendToTarget, target, nullptr, nullptr, 0, 2, 1, rect};
  EXPECT_FLOAT_EQ(grid.GradeHeight(10, 10, {10.5f, 0, 10}, blend, false), 11.5f);
}

TEST_F(Grading, AdditionsMoveHeightsAndPieces) {
  const CellRect rect{4, 4, 6, 6};
  const std::vector<float> add = {1, 2, 3, 4};
  grid.CreateDefaultCellPieces(4, 4);
  ASSERT_NE(grid.Pieces(grid.Index(4, 4)), nullptr);
  grid.AddGrid(rect, add.data());
  EXPECT_EQ(grid.Height(4, 4), 1.0f);
  EXPECT_EQ(grid.Height(5, 5), 4.0f);
  EXPECT_EQ(grid.Height(6, 6), 0.0f);  // beyond the rectangle
  // The centre point of the cell's pieces moved by the grid's value there.
  const CellPieces& pieces = *grid.Pieces(grid.Index(4, 4));
  ASSERT_EQ(pieces.polygons.size(), 4u);
  EXPECT_FLOAT_EQ(pieces.polygons[0][2].y, 2.5f);
  EXPECT_FLOAT_EQ(pieces.polygons[0][1].y, 3.0f);  // corner (4, 5)

  grid.AddScaledGrid(rect, add.data(), -2.0f);
  EXPECT_EQ(grid.Height(5, 4), -2.0f);
  EXPECT_FLOAT_EQ(pieces.polygons[0][2].y, -2.5f);

  const std::vector<float> target(4, 10.0f), ones(4, 1.0f);
  grid.AddScaledDelta(rect, target.data(), ones.data());
  EXPECT_FLOAT_EQ(grid.Height(4, 5), 10.0f);
  EXPECT_FLOAT_EQ(pieces.polygons[2][2].y, 10.0f);
  // An empty rectangle changes nothing.
  grid.AddGrid(CellRect{}, add.data());
  EXPECT_FLOAT_EQ(grid.Height(4, 5), 10.0f);
}

TEST_F(Grading, DefaultPiecesKeepTheSurface) {
  for (int32_t row = 0; row < grid.VertsZ(); ++row) {
    for (int32_t col = 0; col < grid.VertsX(); ++col) {
      grid.Heights()[grid.Index(col, row)] = 3.0f * col + 1.0f * row;
    }
  }
  const float before = grid.SampleHeightInCell(7, 9, {7.3f, 9.6f});
  grid.CreateDefaultCellPieces(7, 9);
  const CellPieces* pieces = grid.Pieces(grid.Index(7, 9));
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->wallIndex, -1);
  EXPECT_FLOAT_EQ(pieces->polygons[0][2].y, 3.0f * 7.5f + 9.5f);
  EXPECT_NEAR(grid.SampleHeightInCell(7, 9, {7.3f, 9.6f}), before, 1e-4f);
  // Nothing for the last column or row.
  grid.CreateDefaultCellPieces(64, 3);
  grid.CreateDefaultCellPieces(3, 64);
  EXPECT_EQ(grid.Pieces(grid.Index(64, 3)), nullptr);
  EXPECT_EQ(grid.Pieces(grid.Index(3, 64)), nullptr);
}

TEST(CellPieces, InsertWallCrossings) {
  CellPieces pieces;
  pieces.polygons = {{{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}};
  std::vector<Point3> edge = {{0, 0, 0}, {1, 0, 0}};
  pieces.InsertWallCrossings(edge);
  EXPECT_EQ(edge.size(), 2u);  // no walls
  // A wall on the plane x = 0.25 (and one beyond the cell, x = 5: unbounded, no crossing).
  pieces.wallIndex = 1;
  pieces.polygons.push_back(
      {{0.25f, 0, 0.4f}, {0.25f, 0, 0.6f}, {0.25f, 1, 0.6f}, {0.25f, 1, 0.4f}});
  pieces.polygons.push_back({{0.75f, -1, 3}, {0.75f, 0, 3}, {0.75f, 0, 4}});
  pieces.InsertWallCrossings(edge);
  ASSERT_EQ(edge.size(), 4u);
  EXPECT_FLOAT_EQ(edge[1].x, 0.25f);
  EXPECT_FLOAT_EQ(edge[2].x, 0.75f);
  // An end on the plane is no crossing.
  std::vector<Point3> touching = {{0.25f, 0, 0}, {0.5f, 0, 0}};
  pieces.InsertWallCrossings(touching);
  EXPECT_EQ(touching.size(), 2u);
}

TEST(RasterizeOutlineMask, SamplesVerticesEvenOdd) {
  // A 6-inch grid; a square from 0 to 30 with a hole from 12 to 18, as one point list.
  const std::vector<Point2> outline = {{1, 1},   {1, 29},  {29, 29}, {29, 1},  {1, 1},
                                       {11, 11}, {19, 11}, {19, 19}, {11, 19}, {11, 11}};
  const CellRect rect{0, 0, 6, 6};
  const std::vector<uint8_t> mask = RasterizeOutlineMask(rect, outline, 6.0f, 6.0f);
  ASSERT_EQ(mask.size(), 36u);
  EXPECT_EQ(mask[0], 0);          // (0, 0) is outside
  EXPECT_EQ(mask[4 * 6 + 1], 1);  // (6, 24)
  EXPECT_EQ(mask[2 * 6 + 2], 0);  // (12, 12) in the hole
  EXPECT_EQ(mask[4 * 6 + 4], 1);  // (24, 24)
  EXPECT_EQ(mask[5 * 6 + 5], 0);  // (30, 30) outside
  EXPECT_TRUE(RasterizeOutlineMask(CellRect{}, outline, 6.0f, 6.0f).empty());
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

TEST(CellPieces, SplitByOutlineOrdersInsideFirst) {
  // The outline: everything with x below 0.5 (ground x, z).
  std::vector<DPoint2> left = {{-10, -10}, {-10, 10}, {0.5, 10}, {0.5, -10}};
  Bsp2D outline;
  outline.SetTolerance(1e-3);
  outline.Build(left, -3600, 3600, false, 0.0f);

  CellPieces pieces;
  pieces.polygons = {{{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}};
  std::vector<Point3*> inside;
  pieces.SplitByOutline(outline, inside);
  ASSERT_EQ(pieces.polygons.size(), 2u);
  EXPECT_EQ(pieces.wallIndex, -1);
  for (const Point3& p : pieces.polygons[0]) EXPECT_LE(p.x, 0.5f + 1e-5f);
  for (const Point3& p : pieces.polygons[1]) EXPECT_GE(p.x, 0.5f - 1e-5f);
  ASSERT_EQ(inside.size(), pieces.polygons[0].size());
  EXPECT_EQ(inside[0], &pieces.polygons[0][0]);

  // With a wall across the cut: surfaces first, then the wall's inside and outside parts.
  pieces.wallIndex = 2;
  pieces.polygons.push_back({{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}});
  pieces.SplitByOutline(outline, inside);
  ASSERT_EQ(pieces.polygons.size(), 4u);
  EXPECT_EQ(pieces.wallIndex, 2);
  for (const Point3& p : pieces.polygons[2]) EXPECT_LE(p.x, 0.5f + 1e-5f);
  EXPECT_EQ(inside.size(), pieces.polygons[0].size() + pieces.polygons[2].size());
  EXPECT_EQ(inside.back(), &pieces.polygons[2].back());
}

}  // namespace
}  // namespace caldrix
