/*
 * Classifies curve points by where their handles lie, and edits point lists in place.
 * Reclassification accepts a wider angle than the corner test, so a free point bent by 5 degrees
 * with equal handles is a corner until it is reclassified as smooth.
 */
#include "foundation/curves/curvepoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace caldrix {

namespace {

float HandleLength(const Point3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void CurvePoint::UpdateTypeFromHandles() {
  if (type != kSmoothCubic && type != kFreeCubic) return;
  if (HandleLength(handleOut - handleIn) < 1e-5f) {
    // Both handles on one spot: a corner when that spot is the point itself.
    if (Point3::IsNear(handleIn, position, 0.01f)) {
      // Makes the handles identical; they may still sit slightly off the position, which
      // tessellation ignores for corners.
      handleIn = handleOut;
      type = kCorner;
    }
    return;
  }
  // A smooth point stays smooth here even when its handles no longer line up.
  if (type != kFreeCubic) return;
  Point3 a = position - handleIn;
  Point3 b = handleOut - position;
  const float lengthA = a.Normalize();
  const float lengthB = b.Normalize();
  // Both vectors follow the direction of travel, so opposite handles give a dot near +1; 0.99
  // allows about 8 degrees.
  if (std::fabs(lengthA - lengthB) < 0.1f && Dot(a, b) > 0.99f) type = kSmoothCubic;
}

bool CurvePoint::IsCorner() const {
  switch (type) {
    case kCorner:
      return true;
    case kFreeCubic: {
      Point3 toOut = handleOut - position;
      Point3 toIn = handleIn - position;
      // Tested before normalising, because so short a vector gives no dependable direction.
      if (HandleLength(toOut) < 0.01f || HandleLength(toIn) < 0.01f) return true;
      toOut.Normalize();
      toIn.Normalize();
      // Opposite within about one degree (cos 179°) counts as smooth.
      return Dot(toOut, toIn) > -0.999848f;
    }
    default:
      return false;
  }
}

bool CurvePoint::SameAttributes(const CurvePoint& other, float tolerance) const {
  if (id != other.id || type != other.type) return false;
  for (int k = 0; k < kDataCount; ++k) {
    // Negated so that a NaN difference counts as unequal.
    if (!(std::fabs(data[k] - other.data[k]) < tolerance)) return false;
  }
  return true;
}

void CurvePointList::Insert(size_t index, const CurvePoint& point) {
  insert(begin() + static_cast<std::ptrdiff_t>(std::min(index, size())), point);
}

void CurvePointList::Reverse() {
  std::reverse(begin(), end());
  // The former previous neighbour is now the next one, so the handle facing it must become
  // handleOut.
  for (CurvePoint& p : *this) std::swap(p.handleIn, p.handleOut);
}

}  // namespace caldrix
