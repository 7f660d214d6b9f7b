/*
 * Makes the limited ranges that tree styles are built from, repairs their values after reading,
 * and blends or clamps the ranges of a placement together. The limits live in each range, so
 * clamping needs no table of its own.
 */
#include "trees/hdtreeplacement.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

Range MakeTreeRange(float minimum, float maximum, float value) {
  Range range;
  range.minimum = minimum;
  range.maximum = maximum;
  range.SetValue(value);
  range.variance = 0.0f;
  range.MarkDirty();
  return range;
}

void ClampTreeRange(Range& range) {
  bool changed = false;
  for (CurvePoint& point : range.curve.points) {
    float& z = point.position.z;
    // A value that is not finite falls to the minimum, infinity included: in a range of 0.5 to
    // 240, 500 becomes 240 but infinity becomes 0.5.
    const float clamped =
        std::isfinite(z) ? std::clamp(z, range.minimum, range.maximum) : range.minimum;
    if (clamped != z) {
      z = clamped;
      changed = true;
    }
    // Curve positions are only made finite; they are neither limited nor sorted here.
    float& x = point.position.x;
    if (!std::isfinite(x)) {
      x = 0.0f;
      changed = true;
    }
  }
  if (!std::isfinite(range.variance) || range.variance < 0.0f) {
    range.variance = 0.0f;
    changed = true;
  }
  // An untouched range is not marked, so clean data causes no needless refresh.
  if (changed) range.MarkDirty();
}

void HDTreePlacement::Blend(HDTreePlacement& dst, const HDTreePlacement& a,
                            const HDTreePlacement& b, float factor) {
  dst.startDist.Interpolate(a.startDist, b.startDist, factor);
  dst.endDist.Interpolate(a.endDist, b.endDist, factor);
  dst.spacing.Interpolate(a.spacing, b.spacing, factor);
  dst.yaw = b.yaw;
  dst.pitch.Interpolate(a.pitch, b.pitch, factor);
  dst.roll.Interpolate(a.roll, b.roll, factor);
  dst.clusters.Interpolate(a.clusters, b.clusters, factor);
  dst.probability.Interpolate(a.probability, b.probability, factor);
}

void HDTreePlacement::ClampValues() {
  for (Range* range :
       {&startDist, &endDist, &spacing, &yaw, &pitch, &roll, &clusters, &probability}) {
    ClampTreeRange(*range);
  }
}

}  // namespace caldrix
