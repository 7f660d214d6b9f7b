#include "buildings/wallopenings.h"

#include <gtest/gtest.h>

#include <vector>

namespace caldrix::test {
namespace {

float CellArea(const std::vector<WallCell>& cells) {
  float area = 0.0f;
  for (const WallCell& c : cells) area += (c.u1 - c.u0) * (c.y1 - c.y0);
  return area;
}

// A 240-inch wall 96 high: the face less the holes that lie on it, in rectangles.
TEST(WallOpeningsTest, TheFaceIsSplitRoundItsHoles) {
  struct Case {
    const char* what;
    std::vector<WallCell> holes;
    size_t cells;
    float area;
  };
  const Case cases[] = {
      {"no hole", {}, 1, 240.0f * 96.0f},
      {"a window", {{100, 140, 36, 84}}, 8, 240.0f * 96.0f - 40.0f * 48.0f},
      {"a door down to the base", {{20, 56, 0, 80}}, 5, 240.0f * 96.0f - 36.0f * 80.0f},
      {"a hole past the top is cut to it", {{100, 140, 60, 120}}, 5, 240.0f * 96.0f - 40.0f * 36.0f},
      {"a hole beside the face", {{300, 340, 10, 50}}, 1, 240.0f * 96.0f},
      {"two windows", {{20, 60, 36, 84}, {180, 220, 36, 84}}, 13, 240.0f * 96.0f - 2 * 40.0f * 48.0f},
  };
  for (const Case& c : cases) {
    const std::vector<WallCell> cells = SplitAroundOpenings(240.0f, 0.0f, 96.0f, c.holes);
    EXPECT_EQ(cells.size(), c.cells) << c.what;
    EXPECT_NEAR(CellArea(cells), c.area, 0.01f) << c.what;
  }
}

TEST(WallOpeningsTest, OnlyOpeningsOnTheWallLineCount) {
  const std::vector<WallOpening> openings = {
      {{100, 0, 0}, {140, 0, 0}, 36, 84},     // on the wall
      {{140, 0, 3}, {100, 0, 3}, 10, 20},     // 3 inches out: only with a wider reach
      {{-20, 0, 0}, {20, 0, 0}, 0, 80},       // past the wall's start: cut to it
      {{240, 0, 10}, {240, 0, 50}, 36, 84}};  // on the next wall
  const std::vector<WallCell> near = OpeningsOnWall(openings, {0, 0, 0}, {240, 0, 0});
  ASSERT_EQ(near.size(), 2u);
  EXPECT_FLOAT_EQ(near[0].u0, 100.0f);
  EXPECT_FLOAT_EQ(near[0].u1, 140.0f);
  EXPECT_FLOAT_EQ(near[1].u0, 0.0f);
  EXPECT_FLOAT_EQ(near[1].u1, 20.0f);
  EXPECT_EQ(OpeningsOnWall(openings, {0, 0, 0}, {240, 0, 0}, 3.5f).size(), 3u);
  EXPECT_TRUE(OpeningsOnWall(openings, {0, 0, 0}, {0, 0, 0}).empty());
}

}  // namespace
}  // namespace caldrix::test
