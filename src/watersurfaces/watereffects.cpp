/*
 * Looks up the factors of a water effect in a constant table whose row order is the effect index.
 */
#include "watersurfaces/watereffects.h"

#include <array>

namespace caldrix {

namespace {

constexpr std::array<WaterEffectFactors, kWaterEffectCount> kFactors{{
    {0.0f, 0.0f, 0.5f, 0.0f},
    {0.5f, 1.0f, 0.5f, 0.5f},
    {1.0f, 3.0f, 0.5f, 0.65f},
    {1.0f, 4.0f, 0.5f, 0.8f},
    {1.0f, 4.0f, 0.5f, 1.5f},
    {0.0f, 0.0f, 0.0f, 0.0f},
}};

}  // namespace

const WaterEffectFactors& GetWaterEffectFactors(int32_t index) {
  // The range is checked before the cast, since a negative index would turn into a huge size_t.
  if (index < 0 || index >= kWaterEffectCount) return kFactors[0];
  return kFactors[static_cast<size_t>(index)];
}

}  // namespace caldrix
