/*
 * Checks the signed distances of CoverageGrid, negative inside the outline and zero or more
 * outside, against slow reference code. The fixture builds an outline and a dense row of points
 * along it; InsideDirect gives the expected sign and NearestDirect the expected size for each grid
 * sample. The tests cover the combinations of the two constructor flags, a mask in place of an
 * outline, and input that Build has to refuse.
 */
#include "scene/coveragegrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/log.h"

namespace caldrix {
namespace {

// A circle of radius 20 about (50, 35) with a notch cut into it, in a 100 × 70 grid of
// one-inch samples; distances are checked against a direct computation.
class CoverageGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 360; ++i) {
      const double a = i * std::numbers::pi / 180.0;
      // Degrees 81 to 99 are pulled in to radius 8, so the shape is concave and the nearest edge
      // is not simply the circle.
      const double radius = (i > 80 && i < 100) ? 8.0 : 20.0;
      outline.push_back({static_cast<float>(50 + radius * std::cos(a)),
                         static_cast<float>(35 + radius * std::sin(a))});
    }
    // Sample points every half inch along the outline, as the ground objects make them.
    for (size_t i = 0; i < outline.size(); ++i) {
      const Point2 a = outline[i];
      const Point2 b = outline[(i + 1) % outline.size()];
      // The length is cut to whole half inches, with at least one step. Two neighbours on the
      // circle are about 0.35 apart and give one sample; the notch wall from degree 80 to 81 is
      // about 12 long and gives 24. The end point is left out because the next segment starts with
      // it.
      const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 0.5f));
      for (int s = 0; s < steps; ++s) {
        const float t = static_cast<float>(s) / steps;
        samples.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
      }
    }
  }

  static bool InsideDirect(const std::vector<Point2>& poly, Point2 p) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      // Even-odd rule: each edge crossed to the right of p flips the result. The first test passes
      // only when the ends lie on different sides of p.y, so the division below it never meets a
      // zero height, and a corner exactly at p.y is not counted twice.
      if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
          p.x < poly[j].x + (p.y - poly[j].y) * (poly[i].x - poly[j].x) / (poly[i].y - poly[j].y))
        inside = !inside;
    }
    return inside;
  }
  float NearestDirect(Point2 p) const {
    float best = 9999999.0f;
    for (const Point2& q : samples) best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
    return best;
  }

  std::vector<Point2> outline;
  std::vector<Point2> samples;
};

TEST_F(CoverageGridTest, DistancesMatchADirectComputation) {
  struct Case {
    bool inside, outside;
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    CoverageGrid grid(c.inside, c.outside);
    ASSERT_TRUE(grid.Build({0, 0, 100, 70}, 1.0f, 1.0f, outline, samples));
    ASSERT_EQ(grid.width, 100);
    ASSERT_EQ(grid.height, 70);
    float maxIn = 0;
    float maxOut = 0;
    for (int32_t z = 0; z < 70; ++z) {
      for (int32_t x = 0; x < 100; ++x) {
        const Point2 p{float(x), float(z)};
        const bool inside = InsideDirect(outline, p);
        const float d = NearestDirect(p);
        const float v = grid.At(x, z);
        if (inside) {
          ASSERT_LT(v, 0.0f) << x << "," << z;
          // With the inside flag the value is the negated distance, held at -0.0001 or below so
          // that a sample lying on an outline point still reads as inside. Without the flag each
          // inside sample gets the same -0.001.
          if (c.inside)
            ASSERT_NEAR(v, -std::max(d, 0.0001f), 1e-3f) << x << "," << z;
          else
            ASSERT_EQ(v, -0.001f);
          maxIn = std::max(maxIn, -v);
        } else {
          ASSERT_GE(v, 0.0f) << x << "," << z;
          if (c.outside)
            ASSERT_NEAR(v, d, 1e-3f) << x << "," << z;
          else
            ASSERT_EQ(v, 0.0f);
          maxOut = std::max(maxOut, v);
        }
      }
    }
    EXPECT_EQ(grid.maxInside, maxIn);
    EXPECT_EQ(grid.maxOutside, maxOut);
  }
}

TEST_F(CoverageGridTest, MaskDecidesInsideAndOffsetRectangleMapsSamples) {
  // The outline's own coverage as a mask, over samples 2 by 3 inches apart from (15, 5) on.
  const int32_t w = 30;
  const int32_t h = 16;
  std::vector<uint8_t> mask(static_cast<size_t>(w * h), 0);
  for (int32_t z = 0; z < h; ++z) {
    for (int32_t x = 0; x < w; ++x) {
      mask[static_cast<size_t>(z * w + x)] =
          InsideDirect(outline, {(15.0f + x) * 2.0f, (5.0f + z) * 3.0f});
    }
  }
  CoverageGrid grid(false, true);
  // The outline is empty, so the mask alone decides what is inside. The rectangle counts in
  // samples: index (0, 0) is sample (15, 5), which lies at (30, 15) inches with steps of 2 and 3.
  ASSERT_TRUE(grid.Build({15, 5, 15 + w, 5 + h}, 2.0f, 3.0f, {}, samples, mask.data()));
  int inside = 0;
  for (int32_t z = 0; z < h; ++z) {
    for (int32_t x = 0; x < w; ++x) {
      if (mask[static_cast<size_t>(z * w + x)]) {
        ++inside;
        EXPECT_EQ(grid.At(x, z), -0.001f);
      } else {
        EXPECT_NEAR(grid.At(x, z), NearestDirect({(15.0f + x) * 2.0f, (5.0f + z) * 3.0f}), 1e-3f);
      }
    }
  }
  // Guards against a mask that is nearly empty, with which the inside branch would hardly be
  // tested.
  EXPECT_GT(inside, 50);
}

TEST_F(CoverageGridTest, BadRectanglesAndMissingSamples) {
  CoverageGrid grid(true, true);
  EXPECT_FALSE(grid.Build({10, 10, 10, 20}, 1.0f, 1.0f, outline, samples));
  EXPECT_FALSE(grid.Build({10, 10, 5, 20}, 1.0f, 1.0f, outline, samples));
  EXPECT_FALSE(grid.Build({0, 0, 10, 10}, 0.0f, 1.0f, outline, samples));
  LogCapture log;
  // The width would be 4,000,000,000 samples, more than an int32_t holds. This refusal is logged
  // once; the capture starts after the three earlier refusals, so they do not count.
  EXPECT_FALSE(grid.Build({-2000000000, 0, 2000000000, 2000000000}, 1.0f, 1.0f, outline, samples));
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_EQ(grid.width, 0);
  // Without sample points distances are "far" and without an outline nothing is inside.
  ASSERT_TRUE(grid.Build({0, 0, 4, 4}, 1.0f, 1.0f, {}, {}));
  EXPECT_EQ(grid.At(2, 2), 9999999.0f);
}

}  // namespace
}  // namespace caldrix
