#pragma once

#include "platform/geometry.h"

namespace caldrix {

// Every interface length is written for a 96-dpi screen. DpiScale turns n such units into
// pixels at the screen's DPI, rounding away from zero, so that no non-zero length collapses
// to nothing. It follows the raw DPI: below 96 dpi lengths shrink.
int DpiScale(int units);

// Each coordinate through DpiScale.
platform::Rect ScaleRectForDpi(const platform::Rect& rect);

// The factor bitmaps are resized by: dpi / 96, never below 1, and exactly 1 when within
// 1e-5 of it.
float UiScaleFactor();

}  // namespace caldrix
