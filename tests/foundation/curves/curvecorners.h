#pragma once

#include <vector>

#include "foundation/curves/curve.h"

namespace caldrix::test {

// A curve whose points are corners at the given positions, ids from 1000.
inline Curve Corners(const std::vector<Point3>& positions, bool closed) {
  Curve curve;
  curve.SetFromPolyline(positions);
  curve.closed = closed;
  return curve;
}

}  // namespace caldrix::test
