#pragma once

#include <cstdint>

#include "foundation/math/float4.h"

namespace caldrix {

// The channels of a packed colour (red in the low byte, alpha in the top byte) as the shaders
// and material colours take them: each byte over 255, in the order red, green, blue, alpha.
constexpr Float4 ColourFloats(uint32_t packed) {
  return {static_cast<float>(packed & 0xFFu) / 255.0f,
          static_cast<float>((packed >> 8) & 0xFFu) / 255.0f,
          static_cast<float>((packed >> 16) & 0xFFu) / 255.0f,
          static_cast<float>((packed >> 24) & 0xFFu) / 255.0f};
}

// The same red, green and blue with the alpha given instead of the top byte's.
constexpr Float4 ColourFloats(uint32_t packed, float alpha) {
  Float4 colour = ColourFloats(packed);
  colour.w = alpha;
  return colour;
}

}  // namespace caldrix
