#pragma once

#include <algorithm>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Small distance helpers shared by the polyline cleaning, resampling and outline code. All
// work in double precision over every axis of the point type; callers that need the ground
// plane pass flattened points.

namespace caldrix::detail {

inline DPoint3 AsDouble(const Point3& p) { return {p.x, p.y, p.z}; }
inline DPoint3 AsDouble(const DPoint3& p) { return p; }
inline DPoint2 AsDouble(const Point2& p) { return {p.x, p.y}; }
inline DPoint2 AsDouble(const DPoint2& p) { return p; }

template <typename P>
double DistanceSquared(const P& a, const P& b) {
  const auto d = AsDouble(b) - AsDouble(a);
  return Dot(d, d);
}

// Squared distance from p to the segment a-b (parameter clamped to [0, 1]; a segment of
// exactly zero length measures from a).
template <typename P>
double SegmentDistanceSquared(const P& p, const P& a, const P& b) {
  const auto da = AsDouble(a);
  const auto ab = AsDouble(b) - da;
  const auto ap = AsDouble(p) - da;
  const double lengthSquared = Dot(ab, ab);
  double t = 0.0;
  if (lengthSquared != 0.0) t = std::clamp(Dot(ap, ab) / lengthSquared, 0.0, 1.0);
  const auto d = ap - ab * t;
  return Dot(d, d);
}

// Squared distance from p to the infinite line through a and b. A chord whose squared length
// is at most `zeroChord` measures from a.
template <typename P>
double LineDistanceSquared(const P& p, const P& a, const P& b, double zeroChord) {
  const auto da = AsDouble(a);
  const auto ab = AsDouble(b) - da;
  const auto ap = AsDouble(p) - da;
  const double lengthSquared = Dot(ab, ab);
  if (lengthSquared <= zeroChord) return Dot(ap, ap);
  const auto d = ap - ab * (Dot(ap, ab) / lengthSquared);
  return Dot(d, d);
}

}  // namespace caldrix::detail
