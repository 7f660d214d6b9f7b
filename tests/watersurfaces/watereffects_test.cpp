/*
 * Checks the factors looked up for a water effect and the unpacking of a 32-bit colour into
 * floats.
 */
#include "watersurfaces/watereffects.h"

#include <gtest/gtest.h>

#include "watersurfaces/watervertex.h"

namespace caldrix {
namespace {

TEST(WaterEffectsTest, StreamFactorsOfTheEndsAndOutOfRangeIndices) {
  EXPECT_FLOAT_EQ(GetWaterEffectFactors(kWaterEffectSpa).streamFlow, 0.0f);
  EXPECT_FLOAT_EQ(GetWaterEffectFactors(kWaterEffectSpa).waveHeight, 0.0f);
  EXPECT_FLOAT_EQ(GetWaterEffectFactors(kWaterEffectNone).streamFlow, 0.5f);
  EXPECT_FLOAT_EQ(GetWaterEffectFactors(kWaterEffectNone).waveHeight, 0.0f);
  EXPECT_FLOAT_EQ(GetWaterEffectFactors(4).waveHeight, 1.5f);
  EXPECT_FLOAT_EQ(GetWaterEffectFactors(2).sheetWave, 3.0f);
  // Addresses are compared, not values: an index below or above the range yields the very entry of
  // kWaterEffectNone.
  EXPECT_EQ(&GetWaterEffectFactors(-1), &GetWaterEffectFactors(kWaterEffectNone));
  EXPECT_EQ(&GetWaterEffectFactors(6), &GetWaterEffectFactors(kWaterEffectNone));
}

TEST(WaterEffectsTest, PackedColourHasRedInTheLowestByte) {
  // From the highest byte down this is alpha FF, blue 00, green 80 and red FF; 0x80 is 128, so
  // green becomes 128 / 255.
  const WaterColour c = UnpackWaterColour(0xFF0080FFu);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
}

}  // namespace
}  // namespace caldrix
