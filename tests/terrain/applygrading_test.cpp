#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "terrain/graderequest.h"
#include "terrain/terraingrid.h"

namespace caldrix {
namespace {

// A 384 x 384 lot: 64 x 64 cells of 6 inches; a square outline from 33 to 87 inches (grid
// 5.5 .. 14.5) graded over the cells around it.
class ApplyGrading : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(grid.Rebuild(384, 384, 0)); }

  GradeRequest Request(GradeMode mode, float value, const float* weights = nullptr,
                       const float* target = nullptr) const {
    GradeRequest request;
    request.mode = mode;
    request.value = value;
    request.weights = weights;
    request.target = target;
    request.rect = rect;
    request.width = rect.Width();
    request.height = rect.Depth();
    return request;
  }

  void Grade(const GradeRequest& request, float offset = 0.0f) {
    std::vector<Point2> square = {
        {33 + offset, 33}, {33 + offset, 87}, {87 + offset, 87}, {87 + offset, 33}};
    grid.ApplyGrading(square, {square}, request);
  }

  TerrainGrid grid;
  const CellRect rect{0, 0, 20, 20};
};

TEST_F(ApplyGrading, RaisesTheInsideWithWallsAtTheOutline) {
  Grade(Request(GradeMode::kOffsetByValue, 2.0f));
  EXPECT_EQ(grid.Height(10, 10), 2.0f);
  EXPECT_EQ(grid.Height(6, 6), 2.0f);
  EXPECT_EQ(grid.Height(5, 10), 0.0f);
  EXPECT_EQ(grid.Height(15, 10), 0.0f);
  EXPECT_EQ(grid.Pieces(grid.Index(10, 10)), nullptr);  // not crossed
  // The crossed cell keeps a sharp step: the ground outside the outline stays, inside rises.
  const CellPieces* crossed = grid.Pieces(grid.Index(5, 10));
  ASSERT_NE(crossed, nullptr);
  ASSERT_GE(crossed->wallIndex, 0);
  EXPECT_NEAR(grid.GetHeightAt(5.2f * 6, 10.5f * 6), 0.0f, 1e-4f);
  EXPECT_NEAR(grid.GetHeightAt(5.8f * 6, 10.5f * 6), 2.0f, 1e-4f);
  // Walls reach from 0.5 below the old ground to 0.1 above the raised one.
  float low = 1e9f, high = -1e9f;
  for (size_t i = static_cast<size_t>(crossed->wallIndex); i < crossed->polygons.size(); ++i) {
    for (const Point3& p : crossed->polygons[i]) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
      EXPECT_NEAR(p.x, 5.5f, 1e-5f);
    }
  }
  EXPECT_FLOAT_EQ(low, -0.5f);
  EXPECT_FLOAT_EQ(high, 2.1f);
  // Vertices outside the rectangle never change, even inside the outline.
  TerrainGrid small;
  ASSERT_TRUE(small.Rebuild(384, 384, 0));
  GradeRequest part = Request(GradeMode::kOffsetByValue, 2.0f);
  part.rect = {0, 0, 8, 8};
  part.width = part.height = 8;
  std::vector<Point2> square = {{33, 33}, {33, 87}, {87, 87}, {87, 33}};
  small.ApplyGrading(square, {square}, part);
  EXPECT_EQ(small.Height(7, 7), 2.0f);
  EXPECT_EQ(small.Height(8, 8), 0.0f);
}

TEST_F(ApplyGrading, CutsNeverRaise) {
  for (int32_t i = 0; i < grid.VertexCount(); ++i) grid.Heights()[i] = 5.0f;
  grid.Heights()[grid.Index(9, 9)] = -3.0f;
  Grade(Request(GradeMode::kCutToValue, 1.0f));
  EXPECT_EQ(grid.Height(10, 10), 1.0f);
  EXPECT_EQ(grid.Height(9, 9), -3.0f);
  EXPECT_EQ(grid.Height(3, 3), 5.0f);
}

TEST_F(ApplyGrading, ZeroWeightsMakeNoWalls) {
  const std::vector<float> zero(static_cast<size_t>(rect.Width() * rect.Depth()), 0.0f);
  const std::vector<float> target(zero.size(), 9.0f);
  Grade(Request(GradeMode::kBlendToTarget, 0.0f, zero.data(), target.data()));
  for (int32_t i = 0; i < grid.VertexCount(); ++i) {
    ASSERT_EQ(grid.Pieces(i), nullptr);
    ASSERT_EQ(grid.Heights()[i], 0.0f);
  }
}

TEST_F(ApplyGrading, OutlinesOutsideTheTerrainGradeNothing) {
  Grade(Request(GradeMode::kOffsetByValue, 2.0f), -1000.0f);
  for (int32_t i = 0; i < grid.VertexCount(); ++i) {
    ASSERT_EQ(grid.Pieces(i), nullptr);
    ASSERT_EQ(grid.Heights()[i], 0.0f);
  }
  // Grids that do not match the rectangle are refused.
  GradeRequest wrong = Request(GradeMode::kOffsetByValue, 2.0f);
  wrong.width = 3;
  Grade(wrong);
  EXPECT_EQ(grid.Height(10, 10), 0.0f);
}

TEST_F(ApplyGrading, ASecondModifierSplitsTheFirstOnesPieces) {
  Grade(Request(GradeMode::kOffsetByValue, 2.0f));
  const size_t wallsBefore = grid.Pieces(grid.Index(5, 10))->polygons.size();
  // The same square again: it splits the first one's pieces and appends its own walls.
  Grade(Request(GradeMode::kOffsetByValue, 1.0f));
  const CellPieces* crossed = grid.Pieces(grid.Index(5, 10));
  EXPECT_GT(crossed->polygons.size(), wallsBefore);
  EXPECT_NEAR(grid.GetHeightAt(5.8f * 6, 10.5f * 6), 3.0f, 1e-4f);
  EXPECT_EQ(grid.Height(10, 10), 3.0f);
}

}  // namespace
}  // namespace caldrix
