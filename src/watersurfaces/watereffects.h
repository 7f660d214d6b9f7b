#pragma once

#include <cstdint>

namespace caldrix {

// The water effects an owner chooses by index: 0 no water, 1 calm surface, 2 small waves,
// 3 medium waves, 4 large waves, 5 spa water.
inline constexpr int32_t kWaterEffectNone = 0;
inline constexpr int32_t kWaterEffectSpa = 5;
inline constexpr int32_t kWaterEffectCount = 6;

// What the falling and flowing surfaces read of an effect; pool surfaces hand the index itself
// to their programs.
struct WaterEffectFactors {
  float sheetAlpha = 0.0f;
  float sheetWave = 0.0f;
  float streamFlow = 0.0f;
  float waveHeight = 0.0f;
};

// The factors of effect `index`; an index outside 0..5 reads as 0 (no water).
const WaterEffectFactors& GetWaterEffectFactors(int32_t index);

}  // namespace caldrix
