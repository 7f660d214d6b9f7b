#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace caldrix {

// Four floats in one vector register (SSE on x86-64; elsewhere the compiler splits them):
// lane-wise IEEE arithmetic, the same roundings as scalar code. The box tests of the pick
// trees run on them, four boxes at a time.
typedef float Lanes4f __attribute__((vector_size(16)));
typedef int32_t Lanes4i __attribute__((vector_size(16)));

// Four lanes from `lanes` (any alignment).
[[gnu::always_inline]] inline Lanes4f LoadLanes(const float* lanes) {
  Lanes4f v;
  std::memcpy(&v, lanes, sizeof v);
  return v;
}

[[gnu::always_inline]] inline Lanes4f SplatLanes(float x) { return Lanes4f{x, x, x, x}; }

// Bit i set where lane i of a comparison is true.
[[gnu::always_inline]] inline unsigned LaneMask(Lanes4i lanes) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_ps(std::bit_cast<__m128>(lanes)));
#else
  unsigned bits = 0;
  for (int i = 0; i < 4; ++i) bits |= (lanes[i] != 0 ? 1u : 0u) << i;
  return bits;
#endif
}

}  // namespace caldrix
