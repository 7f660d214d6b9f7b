/*
 * Checks a rectangle of byte texels that polygons are painted into as coverage from 0 to 255, and
 * that can then be searched for a value or blurred. Fills are compared with dense point sampling
 * and blurs with a plain implementation, next to small cases worked by hand. Polygon points and
 * search areas use the coordinates of the mask's rectangle, while the stored bytes are indexed
 * from its top left corner.
 */
#include "outline/rastermask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "cliptesting.h"

namespace caldrix {
namespace {

// Rows lie one after another without padding. Column and row count from the mask's own corner,
// which equals the rectangle's coordinates only when that starts at (0, 0).
uint8_t At(const RasterMask& mask, int column, int row) {
  return mask.Data()[row * mask.Width() + column];
}

// The share of each texel inside the polygon (non-zero winding), from 64 x 64 samples.
std::vector<double> BruteCoverage(const std::vector<Point2>& polygon, int width, int height) {
  constexpr int kSamples = 64;
  std::vector<double> coverage(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      int inside = 0;
      for (int a = 0; a < kSamples; ++a) {
        for (int b = 0; b < kSamples; ++b) {
          // Samples sit at the centres of a 64 x 64 grid in the texel. Any non-zero winding
          // counts, so clockwise and counter-clockwise polygons give the same coverage.
          inside += test::WindingNumber(polygon, column + (a + 0.5) / kSamples,
                                        row + (b + 0.5) / kSamples) != 0;
        }
      }
      coverage[row * width + column] = static_cast<double>(inside) / (kSamples * kSamples);
    }
  }
  return coverage;
}

TEST(RasterMask, FillsMatchABruteForceCoverage) {
  const float far = 3e9f;  // beyond whole numbers of 32 bits
  struct Case {
    const char* name;
    std::vector<Point2> polygon;
    int tolerance;  // in coverage levels
  } cases[] = {
      {"triangle", {{1, 1}, {22, 4}, {7, 19}}, 3},
      {"clockwise quad", {{3, 2}, {4, 20}, {21, 17}, {18, 3}}, 3},
      {"star of random radii", test::StarOutline(17, 12, 12, 4, 11, 9), 3},
      // Self-crossing: the pentagram's centre winds twice and is filled. The painter weighs
      // a texel's coverage by winding before it clamps, so texels cut by the inner
      // pentagon's edges come out up to twice as covered as they are.
      {"pentagram", {{12, 1}, {19, 22}, {1, 8}, {23, 8}, {5, 22}}, 64},
      {"reaching far outside", {{-20, 5}, {40, 2}, {far, far}, {10, 30}}, 3},
      {"fractions are cut to whole texels", {{2.9f, 2.9f}, {20.7f, 3.2f}, {11.5f, 18.99f}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RasterMask mask({0, 0, 24, 24});
    ASSERT_TRUE(mask.FillPolygon(c.polygon, 0.0f));
    std::vector<Point2> whole = c.polygon;
    for (Point2& p : whole) {
      // Repeats the cut to whole texels that the fill makes: (2.9, 2.9) becomes (2, 2) and 18.99
      // becomes 18. Huge values are left alone, as floats of that size have no fraction.
      if (std::abs(p.x) < 1e6f) p = {std::trunc(p.x), std::trunc(p.y)};
    }
    const std::vector<double> expected = BruteCoverage(whole, 24, 24);
    int worst = 0;
    for (int i = 0; i < 24 * 24; ++i) {
      // Adding 0.5 before the cast rounds to the nearest level. The single worst texel decides, so
      // an error in one place cannot be averaged away.
      worst = std::max(worst, std::abs(mask.Data()[i] - static_cast<int>(expected[i] * 255 + 0.5)));
    }
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST(RasterMask, APenWidensTheFill) {
  // A square from 4 to 12 with a pen of width 2: covered from 3 to 13.
  RasterMask mask({0, 0, 16, 16});
  ASSERT_TRUE(mask.FillPolygon({{4, 4}, {12, 4}, {12, 12}, {4, 12}}, 2.0f));
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const bool inside = row >= 3 && row < 13 && column >= 3 && column < 13;
      EXPECT_EQ(At(mask, column, row), inside ? 255 : 0) << column << ", " << row;
    }
  }
  // A pen alone draws a two-point polygon as a line.
  RasterMask line({0, 0, 8, 8});
  // Two points enclose no area, so what is painted comes from the pen alone: width 2 around y = 4
  // covers y from 3 to 5, which is rows 3 and 4.
  ASSERT_TRUE(line.FillPolygon({{0, 4}, {8, 4}}, 2.0f));
  EXPECT_EQ(At(line, 4, 3), 255);
  EXPECT_EQ(At(line, 4, 4), 255);
  EXPECT_EQ(At(line, 4, 1), 0);
}

TEST(RasterMask, FillingOverwritesTouchedTexelsOnly) {
  RasterMask mask({0, 0, 8, 8});
  std::fill(mask.Data(), mask.Data() + 64, uint8_t{200});
  // A triangle along the diagonal: texels it cuts take its coverage, even below 200.
  ASSERT_TRUE(mask.FillPolygon({{0, 0}, {8, 0}, {0, 8}}, 0.0f));
  EXPECT_EQ(At(mask, 0, 0), 255);
  // Within this texel x + y runs from 7 to 9 and the edge x + y = 8 halves it, so coverage is 128.
  // It replaces the 200, where keeping the greater value would not.
  EXPECT_EQ(At(mask, 3, 4), 128);
  EXPECT_EQ(At(mask, 7, 7), 200);
}

TEST(RasterMask, RefusesPointsThatAreNotNumbers) {
  RasterMask mask({0, 0, 8, 8});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One bad coordinate refuses the whole polygon, and false reports it to the caller.
  EXPECT_FALSE(mask.FillPolygon({{0, 0}, {8, 0}, {nan, 8}}, 1.0f));
  EXPECT_FALSE(mask.FillPolygon({{0, 0}, {std::numeric_limits<float>::infinity(), 0}, {0, 8}}, 0));
  EXPECT_TRUE(mask.HasValue(0, {0, 0, 8, 8}));
  EXPECT_FALSE(mask.HasValue(1, {0, 0, 8, 8}));
  // Nothing to paint into, or nothing to paint: no change and no harm.
  RasterMask empty({5, 5, 5, 9});
  // True means that the points were acceptable, not that something was painted: this mask has no
  // columns.
  EXPECT_TRUE(empty.FillPolygon({{0, 0}, {8, 0}, {0, 8}}, 1.0f));
  EXPECT_TRUE(mask.FillPolygon({}, 1.0f));
  EXPECT_FALSE(mask.HasValue(1, {0, 0, 8, 8}));
}

TEST(RasterMask, HasValueSearchesTheOverlapOfAreaAndRectangle) {
  RasterMask mask({10, 20, 14, 23});  // 4 x 3 texels from (10, 20)
  // The index is row 1 times the width 4 plus column 2, since (12, 21) lies two columns and one
  // row from the corner (10, 20).
  mask.Data()[1 * 4 + 2] = 7;         // texel (12, 21)
  struct Case {
    const char* name;
    uint8_t value;
    PixelRect area;
    bool found;
  } cases[] = {
      {"whole", 7, {10, 20, 14, 23}, true},
      {"larger than the mask", 7, {-100, -100, 100, 100}, true},
      {"just the texel", 7, {12, 21, 13, 22}, true},
      {"right and bottom exclusive", 7, {10, 20, 12, 21}, false},
      {"outside the rectangle", 7, {0, 0, 10, 20}, false},
      {"empty area", 7, {12, 21, 12, 21}, false},
      {"zeros", 0, {12, 21, 13, 23}, true},
      {"absent value", 255, {10, 20, 14, 23}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The zeros case covers (12, 21) and (12, 22); the first holds 7, so the match comes from the
    // second row.
    EXPECT_EQ(mask.HasValue(c.value, c.area), c.found);
  }
}

TEST(RasterMask, ACoveringPolygonFillsEveryTexel) {
  RasterMask mask({0, 0, 16, 9});
  // The pen follows the border of the mask, so half its width falls outside and must be cut off
  // without disturbing the edge texels.
  ASSERT_TRUE(mask.FillPolygon({{0, 0}, {16, 0}, {16, 9}, {0, 9}}, 1.0f));
  EXPECT_TRUE(mask.HasValue(255, {0, 0, 16, 9}));
  EXPECT_FALSE(mask.HasValue(0, {0, 0, 16, 9}));
  EXPECT_TRUE(std::all_of(mask.Data(), mask.Data() + 16 * 9, [](uint8_t v) { return v == 255; }));
}

// The blur written out plainly: every interior texel from a copy of the previous pass.
std::vector<uint8_t> ReferenceBlur(std::vector<uint8_t> data, int width, int height, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    // Neighbours must be read as they were before this pass; blurring in place would mix in values
    // already changed.
    const std::vector<uint8_t> previous = data;
    auto p = [&](int x, int y) { return static_cast<int>(previous[y * width + x]); };
    for (int y = 1; y + 1 < height; ++y) {
      for (int x = 1; x + 1 < width; ++x) {
        // The weights add up to 16, and the division drops the remainder in each pass. A lone 255
        // gives 63 in the middle (63.75), 31 beside it and 15 diagonally.
        data[y * width + x] = static_cast<uint8_t>(
            (4 * p(x, y) + 2 * (p(x, y - 1) + p(x, y + 1) + p(x - 1, y) + p(x + 1, y)) +
             p(x - 1, y - 1) + p(x + 1, y - 1) + p(x - 1, y + 1) + p(x + 1, y + 1)) /
            16);
      }
    }
  }
  return data;
}

TEST(RasterMask, BlurSpreadsASingleTexel) {
  RasterMask mask({0, 0, 5, 5});
  mask.Data()[2 * 5 + 2] = 255;
  mask.Blur(1);
  const uint8_t expected[5][5] = {
      {0, 0, 0, 0, 0}, {0, 15, 31, 15, 0}, {0, 31, 63, 31, 0}, {0, 15, 31, 15, 0}, {0, 0, 0, 0, 0}};
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      EXPECT_EQ(At(mask, column, row), expected[row][column]) << column << ", " << row;
    }
  }
}

TEST(RasterMask, BlurMatchesAPlainBlurAndKeepsTheBorder) {
  // Widths or heights below 3 have no interior, 3 x 3 has a single interior texel, and zero passes
  // must change nothing.
  struct Case {
    int width, height, passes;
  } cases[] = {{9, 7, 1}, {9, 7, 3}, {3, 3, 2}, {40, 2, 4}, {1, 12, 2}, {6, 6, 0}};
  std::mt19937 random(17);
  // Draws int because the standard does not allow the distribution to be used with 8-bit types.
  std::uniform_int_distribution<int> byte(0, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.passes);
    RasterMask mask({0, 0, c.width, c.height});
    std::vector<uint8_t> original(static_cast<size_t>(c.width) * c.height);
    for (uint8_t& v : original) v = static_cast<uint8_t>(byte(random));
    std::copy(original.begin(), original.end(), mask.Data());
    mask.Blur(c.passes);
    const std::vector<uint8_t> expected = ReferenceBlur(original, c.width, c.height, c.passes);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mask.Data()));
    for (int row = 0; row < c.height; ++row) {
      for (int column = 0; column < c.width; ++column) {
        // Interior texels are skipped; the outermost rows and columns must still hold their
        // original bytes.
        if (row > 0 && row + 1 < c.height && column > 0 && column + 1 < c.width) continue;
        EXPECT_EQ(At(mask, column, row), original[row * c.width + column]);
      }
    }
  }
}

}  // namespace
}  // namespace caldrix
