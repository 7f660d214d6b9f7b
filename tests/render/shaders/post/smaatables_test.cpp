#include "render/shaders/post/smaatables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/textures/ddsfile.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

std::array<uint8_t, 2> AreaTexel(const ScratchImage& table, int x, int y) {
  const uint8_t* texel = table.Level(0).data() + (static_cast<size_t>(y) * kSmaaAreaWidth + x) * 4;
  return {texel[0], texel[1]};
}

// The first row of the search table as the technique's authors publish it: the left-search
// half for top edges that go on in both fetched pixels.
TEST(SmaaTablesTest, SearchTableMatchesPublishedValues) {
  const ScratchImage table = MakeSmaaSearchTable();
  ASSERT_EQ(table.width(), 64u);
  ASSERT_EQ(table.height(), 16u);
  const uint8_t published[] = {0xfe, 0xfe, 0x00, 0x7f, 0x7f, 0x00, 0x00,
                               0xfe, 0xfe, 0x00, 0x7f, 0x7f, 0x00, 0x00};
  const uint8_t* row = table.Level(0).data();
  for (size_t i = 0; i < sizeof(published); ++i) EXPECT_EQ(row[i], published[i]) << i;
  // Only 0, 1 or 2 pixels (x 127) are ever added.
  for (uint8_t value : table.Level(0)) EXPECT_TRUE(value == 0 || value == 127 || value == 254);
}

// Coverage of a few patterns worked out by hand from the line each pattern stands for.
TEST(SmaaTablesTest, OrthogonalAreasFollowTheEdgeLines) {
  struct Case {
    int pattern;
    double left, right;
    double a1, a2;
  } cases[] = {
      {0, 3, 5, 0.0, 0.0},      // no crossing edge: nothing to blend
      {1, 0, 0, 0.125, 0.0},    // the shortest L: a triangle of the pixel
      {1, 1, 4, 0.25, 0.0},     // a longer L: a trapezoid under the line
      {1, 4, 1, 0.0, 0.0},      // an L blends only on its shorter side
      {6, 0, 0, 0.125, 0.125},  // the shortest Z: two triangles
      {15, 2, 2, 0.0, 0.0},     // crossings both ways at both ends
  };
  for (const Case& c : cases) {
    const auto area = SmaaOrthogonalArea(c.pattern, c.left, c.right, 0.0);
    EXPECT_NEAR(area[0], c.a1, 1e-9) << c.pattern << " " << c.left << " " << c.right;
    EXPECT_NEAR(area[1], c.a2, 1e-9) << c.pattern << " " << c.left << " " << c.right;
  }
  // In the table: the block of an L down at the left end is the fourth across and the first
  // down; distances are stored by their square roots.
  const ScratchImage table = MakeSmaaAreaTable();
  ASSERT_EQ(table.width(), 160u);
  ASSERT_EQ(table.height(), 560u);
  EXPECT_EQ(AreaTexel(table, 48, 0), (std::array<uint8_t, 2>{32, 0}));
  EXPECT_EQ(AreaTexel(table, 49, 2), (std::array<uint8_t, 2>{64, 0}));
  EXPECT_EQ(AreaTexel(table, 16, 48), (std::array<uint8_t, 2>{32, 32}));
  EXPECT_EQ(AreaTexel(table, 0, 0), (std::array<uint8_t, 2>{0, 0}));
}

// Diagonal coverage counted on the 30 x 30 sample grid by hand: a 45-degree line through the
// pixel's corners leaves 435 of 900 samples strictly on one side; samples on the line may fall
// either way by rounding (at most the 30 of the diagonal).
TEST(SmaaTablesTest, DiagonalAreasFollowTheEdgeLines) {
  constexpr double kLine = 30.0 / 900.0;
  const auto low = SmaaDiagonalArea(3, 0, 0, 0.0);  // the line y = x - 1 through the pixel
  EXPECT_NEAR(low[0], 465.0 / 900.0, kLine);
  EXPECT_LE(low[0], 465.0 / 900.0);
  EXPECT_EQ(low[1], 0.0);
  const auto high = SmaaDiagonalArea(12, 0, 0, 0.0);  // y = x: through the pixel above
  EXPECT_NEAR(high[0], 0.0, kLine);
  EXPECT_NEAR(high[1], 435.0 / 900.0, kLine);
  // No crossing edge at either end: the mean of both lines.
  const auto open = SmaaDiagonalArea(0, 0, 0, 0.0);
  EXPECT_NEAR(open[0], (low[0] + high[0]) / 2.0, 1e-12);
  EXPECT_NEAR(open[1], (low[1] + high[1]) / 2.0, 1e-12);
  // Along a long line every pixel sees about the same coverage.
  const auto middle = SmaaDiagonalArea(3, 5, 5, 0.0);
  EXPECT_NEAR(middle[0], 465.0 / 900.0, kLine);
  EXPECT_EQ(middle[1], 0.0);
  // A subsample offset moves only ends with a crossing edge.
  EXPECT_EQ(SmaaDiagonalArea(0, 2, 3, 0.25), SmaaDiagonalArea(0, 2, 3, 0.0));
  EXPECT_NE(SmaaDiagonalArea(3, 2, 3, 0.25), SmaaDiagonalArea(3, 2, 3, 0.0));

  // In the table: the right half, blocks of 20 by end kind (pattern 3: one across, two down;
  // pattern 12: two across, one down).
  const ScratchImage table = MakeSmaaAreaTable();
  const auto near = [&](int x, int y, int r, int g) {
    const auto texel = AreaTexel(table, x, y);
    EXPECT_NEAR(texel[0], r, 9) << x << "," << y;
    EXPECT_NEAR(texel[1], g, 9) << x << "," << y;
  };
  near(100, 40, 132, 0);
  near(105, 45, 132, 0);
  near(120, 20, 0, 123);
  near(80, 0, 66, 62);
  // Five diagonal bands: the rows below them stay empty.
  for (int y = 400; y < 560; y += 7)
    for (int x = 80; x < 160; x += 3)
      EXPECT_EQ(AreaTexel(table, x, y), (std::array<uint8_t, 2>{0, 0})) << x << "," << y;
}

// The committed files are what the generator makes.
TEST(SmaaTablesTest, CommittedTablesAreTheGeneratorsOutput) {
  const std::string root = std::string(CALDRIX_SOURCE_DIR) + "/data/default/";
  const std::string area = test::TempDir::Read(root + "smaa_area.dds");
  const std::string search = test::TempDir::Read(root + "smaa_search.dds");
  const std::vector<uint8_t> madeArea = WriteDds(MakeSmaaAreaTable());
  const std::vector<uint8_t> madeSearch = WriteDds(MakeSmaaSearchTable());
  EXPECT_EQ(area, std::string(madeArea.begin(), madeArea.end()));
  EXPECT_EQ(search, std::string(madeSearch.begin(), madeSearch.end()));
}

}  // namespace
}  // namespace caldrix
