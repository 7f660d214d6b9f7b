#pragma once

#include <cstdint>

namespace caldrix {

// Swaps the lowest and the third byte of a packed colour, keeping the others: 0xAARRGGBB
// (the program's colour values) to 0xAABBGGRR (the swatches' and the theme's values, red in
// the low byte) and back.
constexpr uint32_t SwapRedBlue(uint32_t colour) {
  return (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
}

}  // namespace caldrix
