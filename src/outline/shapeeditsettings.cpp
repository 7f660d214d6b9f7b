/*
 * Keeps one process-wide set of marker and pick sizes, recomputed in place, so references handed
 * out earlier see a new scale.
 */
#include "outline/shapeeditsettings.h"

#include <cmath>

namespace caldrix {

namespace {

ShapeEditSettings& Settings() {
  static ShapeEditSettings settings;
  return settings;
}

}  // namespace

const ShapeEditSettings& GetShapeEditSettings() { return Settings(); }

void SetShapeDisplayScale(float scale) {
  // Infinity counts as 1 too; a scale of 2 gives 784 and 1225 below.
  const float s = std::isfinite(scale) && scale > 1.0f ? scale : 1.0f;
  ShapeEditSettings& settings = Settings();
  settings.displayScale = s;
  settings.markerHalfSize = 7.0f * s;
  settings.outlinePickTolerance2 = (14.0f * s) * (14.0f * s);
  settings.pointPickTolerance2 = (17.5f * s) * (17.5f * s);
}

}  // namespace caldrix
