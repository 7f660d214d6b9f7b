/*
 * Takes the heading from the arc cosine of the normalized x, clamped against rounding, and its
 * sign from z.
 */
#include "foundation/math/dpoint3.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

double DPoint3::GetHeadingXZ() const {
  double nx = x;
  double nz = z;
  const double length = std::sqrt(x * x + z * z);
  if (length > 1e-5) {
    nx /= length;
    nz /= length;
  }
  const double angle = std::acos(std::clamp(nx, -1.0, 1.0));
  return nz > 0.0 ? -angle : angle;
}

}  // namespace caldrix
