#include "environment/snoweffect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/random.h"

namespace caldrix {
namespace {

// The centre of quad `index` (four vertices each).
Point3 QuadCentre(const std::vector<SnowflakeVertex>& v, size_t index) {
  Point3 c{0, 0, 0};
  for (size_t k = 0; k < 4; ++k) {
    c.x += v[index * 4 + k].x / 4;
    c.y += v[index * 4 + k].y / 4;
    c.z += v[index * 4 + k].z / 4;
  }
  return c;
}

TEST(SnowEffectFlakes, InitialDrawsStayInTheirRanges) {
  RandomState = 7;
  SnowEffect effect;
  effect.InitFlakes();
  for (const SnowEffect::Snowflake& f : effect.Flakes()) {
    EXPECT_GE(f.height, -600.0f);
    EXPECT_LE(f.height, 600.0f);
    EXPECT_GE(f.velocity[1], -30.0f);
    EXPECT_LE(f.velocity[1], -20.0f);
    EXPECT_GE(f.size, 2.0f);
    EXPECT_LE(f.size, 6.0f);
    EXPECT_EQ(f.offsetX, 0.0f);
  }
}

// A flake that falls below the slab re-enters 1200 inches higher at the corner of its cell;
// "Snowfall" 0 stops the flakes.
TEST(SnowEffectFlakes, FallingFlakesReenterAtTheTop) {
  SnowEffect effect;
  SnowEffect::Snowflake& f = effect.Flakes()[0];
  f = {};
  f.height = -590.0f;
  f.velocity[0] = 5.0f;
  f.velocity[1] = -20.0f;
  effect.Update(1.0f, 0);
  EXPECT_FLOAT_EQ(f.height, -590.0f);
  effect.Update(0.25f, 1);
  EXPECT_FLOAT_EQ(f.height, -595.0f);
  EXPECT_FLOAT_EQ(f.offsetX, 1.25f);
  effect.Update(0.125f, 2);  // four times as fast: 10 inches down
  EXPECT_FLOAT_EQ(f.height, -605.0f + 1200.0f);
  EXPECT_EQ(f.offsetX, 0.0f);
}

// The grid wraps every 1200 inches about the eye: quads start at the eye's cell less 25 rows
// and columns.
TEST(SnowEffectQuads, GridWrapsAroundTheEye) {
  struct Case {
    float eyeX;
    float firstX;  // world x of the first quad: (cx - 25) * 24 + gx
  };
  // 1234.5: gx 1200, cx 1; -10: gx 0, cx -1.
  for (const Case& c : {Case{1234.5f, -24 * 24.0f + 1200.0f}, Case{-10.0f, -26 * 24.0f}}) {
    SnowEffect effect;
    const auto& quads = effect.BuildQuads({c.eyeX, 0, 0}, Matrix::Identity, 1.0f, 1);
    ASSERT_EQ(quads.size(), static_cast<size_t>(SnowEffect::kFlakes) * 4);
    EXPECT_NEAR(QuadCentre(quads, 0).x, c.firstX, 1e-3) << c.eyeX;
  }
}

// Flakes fade out towards 540 inches from the eye (gone at 552 and beyond) and at the slab's
// ends.
TEST(SnowEffectQuads, FlakesFadeWithDepthAndAtTheSlabEnds) {
  SnowEffect effect;
  for (SnowEffect::Snowflake& f : effect.Flakes()) {
    f = {};
    f.offsetZ = 2.0f;
    f.size = 4.0f;
  }
  const auto& quads = effect.BuildQuads({0, 0, 0}, Matrix::Identity, 1.0f, 1);
  bool saw530 = false;
  for (size_t q = 0; q < quads.size() / 4; ++q) {
    const float z = QuadCentre(quads, q).z;
    EXPECT_NEAR(quads[q * 4].alpha, std::clamp((540.0f - z) / 12.0f, 0.0f, 1.0f), 1e-5) << z;
    if (std::fabs(z - 530.0f) < 1e-3) {
      saw530 = true;
      EXPECT_NEAR(quads[q * 4].alpha, 10.0f / 12.0f, 1e-5);
    }
  }
  EXPECT_TRUE(saw530);
  effect.Flakes()[0].height = 597.0f;
  const auto& high = effect.BuildQuads({0, 0, 0}, Matrix::Identity, 1.0f, 1);
  // Flake 0 is the one at column 0, row 0 (x 0, z 2): the 25th row, 25th column.
  EXPECT_NEAR(high[(25 * 50 + 25) * 4].alpha, 0.25f, 1e-5);
}

}  // namespace
}  // namespace caldrix
