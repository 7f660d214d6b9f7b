#pragma once

#include <algorithm>
#include <cmath>

namespace caldrix {

// Clamps for numbers typed or read from files, where NaN and infinities must not reach the
// model. The two differ on infinities; pick the one whose answer the caller needs.

// `value` within [low, high]; NaN and both infinities become `low`. Needs low <= high.
inline float ClampFinite(float value, float low, float high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

// As ClampFinite, for a double such as a number read from text: clamped before it narrows to
// float, so a finite value beyond float's range gives `low` or `high`, never an overflow.
inline float ClampFiniteToFloat(double value, float low, float high) {
  if (!std::isfinite(value)) return low;
  return static_cast<float>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

// `value` within [low, high]; NaN becomes `low`, while +inf becomes `high` and -inf `low`.
inline float ClampNumber(float value, float low, float high) {
  if (!(value >= low)) return low;
  return std::min(value, high);
}

}  // namespace caldrix
