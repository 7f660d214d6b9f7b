#pragma once

#include <cstdint>

#include "foundation/math/float4.h"

namespace caldrix {

// Swaps the lowest and the third byte of a packed colour, keeping the others: 0xAARRGGBB
// (the program's colour values) to 0xAABBGGRR (the swatches' and the theme's values, red in
// the low byte) and back.
constexpr uint32_t SwapRedBlue(uint32_t colour) {
  return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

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
