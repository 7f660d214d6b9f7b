#pragma once

#include <cstdint>
#include <vector>

// Anti-aliased polygon fills into 8-bit coverage images, drawn by the system's 2D painter.
// Each call paints into its own scratch image, so calls on different threads do not
// interfere.

namespace caldrix::platform {

struct FillPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Paints the polygon white on black into a scratch image of width × height pixels, filled
// by the non-zero winding rule and, when `penWidth` is above 0, outlined by a pen of that
// width (centred on the edges, corners mitred); both anti-aliased. Pixel (column, row) covers
// [column, column + 1] × [row, row + 1]. Every pixel the painting touched then overwrites
// its byte of `coverage` (width × height bytes, row-major, row 0 at the top) with its
// coverage 1..255; untouched bytes keep their values.
void FillPolygonCoverage(uint8_t* coverage, int width, int height,
                         const std::vector<FillPoint>& polygon, float penWidth);

}  // namespace caldrix::platform
