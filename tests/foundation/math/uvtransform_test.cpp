/*
 * Builds a two-row UV transform from scale, offset and angle, checks what it does to a point, then
 * decomposes it and compares the parts with the inputs. The cases fix the order rotate, scale,
 * offset, and show which scales survive the round trip.
 */
#include "foundation/math/uvtransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/angles.h"

namespace caldrix {
namespace {

// u and v are a point here, not a direction, so the offset in w is added in full; z is left out.
float Apply(const Float4& row, float u, float v) { return row.x * u + row.y * v + row.w; }

TEST(UVTransform, RotatesThenScalesThenOffsets) {
  Float4 t[2];
  BuildUVTransform(t, {2, 3}, {0.5f, -1}, kHalfPiF);
  // (1, 0) turned a quarter (to (0, 1)), scaled (0, 3), offset (0.5, 2).
  EXPECT_NEAR(Apply(t[0], 1, 0), 0.5f, 1e-6f);
  EXPECT_NEAR(Apply(t[1], 1, 0), 2.0f, 1e-6f);
  BuildUVTransform(t, {1, 1}, {0, 0}, 0);
  EXPECT_EQ(t[0], (Float4{1, 0, 0, 0}));
  EXPECT_EQ(t[1], (Float4{0, 1, 0, 0}));
}

TEST(UVTransform, DecomposeReadsBackWhatWasBuilt) {
  struct Case {
    Point2 scale;
    Point2 offset;
    float angle;
    // Scale is applied after the turn, so at a quarter turn with scale {2, 5} the x axis becomes
    // (0, 5) and its length 5 comes back as scale.x.
    Point2 scaleBack;
  };
  const Case cases[] = {
      {{2, 2}, {0.25f, 0.75f}, 0.6f, {2, 2}},
      {{3, 0.5f}, {1, -2}, 0, {3, 0.5f}},
      {{1, 1}, {0, 0}, -2.5f, {1, 1}},
      {{2, 5}, {0, 0}, kHalfPiF, {5, 2}},  // unequal scales at a quarter turn come back exchanged
  };
  for (const Case& c : cases) {
    Float4 t[2];
    BuildUVTransform(t, c.scale, c.offset, c.angle);
    Point2 scale;
    Point2 offset;
    float angle = 99;
    EXPECT_EQ(Decompose2DTransform(t, scale, offset, angle), angle);
    EXPECT_NEAR(angle, c.angle, 1e-5f);
    EXPECT_NEAR(scale.x, c.scaleBack.x, 1e-5f);
    EXPECT_NEAR(scale.y, c.scaleBack.y, 1e-5f);
    EXPECT_EQ(offset, c.offset);
  }
}

TEST(UVTransform, DecomposeOfAZeroTransformStaysFinite) {
  const Float4 t[2] = {};
  Point2 scale{9, 9};
  Point2 offset{9, 9};
  float angle = 9;
  // The zero column stays zero and acos(0) gives a quarter turn.
  EXPECT_FLOAT_EQ(Decompose2DTransform(t, scale, offset, angle), kHalfPiF);
  EXPECT_EQ(scale, (Point2{0, 0}));
  EXPECT_EQ(offset, (Point2{0, 0}));
}

}  // namespace
}  // namespace caldrix
