#include "foundation/math/random.h"

namespace caldrix {

thread_local std::uint32_t RandomState = 0;

int RandomDraw() {
  RandomState = RandomState * 214013u + 2531011u;
  return static_cast<int>((RandomState >> 16) & 0x7fffu);
}

int RandomInt(int max) {
  const int v = RandomDraw();
  if (max <= 0) return 0;
  if (max < 32767) return v % (max + 1);
  // The product can reach max itself only for v = 32767; clamp in float so that the
  // conversion never leaves the int range.
  float scaled = static_cast<float>(max) * (static_cast<float>(v) / 32767.0f);
  if (scaled < 0.0f) scaled = 0.0f;
  if (scaled >= static_cast<float>(max)) return max;
  return static_cast<int>(scaled);
}

float RandomUnit() { return static_cast<float>(RandomDraw()) / 32767.0f; }

}  // namespace caldrix
