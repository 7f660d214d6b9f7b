/*
 * Converts lengths written for 96 dpi, using the DPI read anew on each call.
 */
#include "ui/dpiscale.h"

#include <cmath>

#include "platform/screen.h"

namespace caldrix {

// Adding 95 makes the division round up: 5 units at 120 dpi give 695 / 96 = 7, and -5 gives -7.
int DpiScale(int units) {
  const long long dpi = platform::ScreenDpi();
  if (units >= 0) return static_cast<int>((units * dpi + 95) / 96);
  return -static_cast<int>((-static_cast<long long>(units) * dpi + 95) / 96);
}

platform::Rect ScaleRectForDpi(const platform::Rect& rect) {
  return {DpiScale(rect.left), DpiScale(rect.top), DpiScale(rect.right), DpiScale(rect.bottom)};
}

float UiScaleFactor() {
  float scale = static_cast<float>(platform::ScreenDpi()) / 96.0f;
  if (scale < 1.0f || std::fabs(scale - 1.0f) < 1e-5f) scale = 1.0f;
  return scale;
}

}  // namespace caldrix
