#include "watersurfaces/watervertex.h"

namespace caldrix {

WaterColour UnpackWaterColour(uint32_t rgba) {
  constexpr float kScale = 1.0f / 255.0f;
  return {static_cast<float>(rgba & 0xFF) * kScale, static_cast<float>((rgba >> 8) & 0xFF) * kScale,
          static_cast<float>((rgba >> 16) & 0xFF) * kScale,
          static_cast<float>((rgba >> 24) & 0xFF) * kScale};
}

}  // namespace caldrix
