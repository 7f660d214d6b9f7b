#pragma once

#include <climits>
#include <cstdint>

namespace caldrix {

// A rectangle of terrain grid cells (or, with the same shape, of tiles): columns x0..x1 and
// rows z0..z1, ends exclusive. Any rectangle with x0 >= x1 or z0 >= z1 counts as empty; the
// canonical empty value has inverted extreme bounds so that growing it needs no special case.
struct CellRect {
  int32_t x0 = INT_MAX;
  int32_t z0 = INT_MAX;
  int32_t x1 = INT_MIN + 1;
  int32_t z1 = INT_MIN + 1;

  constexpr bool IsEmpty() const { return x0 >= x1 || z0 >= z1; }
  constexpr bool Contains(int32_t x, int32_t z) const {
    return x >= x0 && x < x1 && z >= z0 && z < z1;
  }
  // Both 0 for an empty rectangle (whose inverted bounds have no meaningful difference).
  constexpr int32_t Width() const { return IsEmpty() ? 0 : x1 - x0; }
  constexpr int32_t Depth() const { return IsEmpty() ? 0 : z1 - z0; }

  friend constexpr bool operator==(const CellRect&, const CellRect&) = default;
};

}  // namespace caldrix
