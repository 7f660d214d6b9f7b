#pragma once

#include <cmath>
#include <optional>

#include "foundation/math/dpoint3.h"

// The rays of the weighted straight skeleton in the ground plane (XZ, heights in y): the
// bisectors along which wavefront vertices move and climb, and the rays of the outline edges.
//
// Conventions shared with `CStraightSkeleton`:
// - The tolerance is 5e-5: two numbers are nearly equal when they differ by less than that;
//   two points are the same point when their x and their z are nearly equal (heights are never
//   compared).
// - A direction is atan2(dz, dx) in radians, normalised into [-pi, pi).
// - A slope is a pitch angle in radians: a ray climbs tan(slope) per unit of plan distance.

namespace caldrix {

inline constexpr double kSkeletonTolerance = 5e-5;

constexpr bool SkeletonNearlyEqual(double a, double b) {
  return a - b < kSkeletonTolerance && b - a < kSkeletonTolerance;
}
// a < b or a nearly equal to b; likewise for the other direction.
constexpr bool SkeletonLessOrNear(double a, double b) { return a < b || SkeletonNearlyEqual(a, b); }
constexpr bool SkeletonMoreOrNear(double a, double b) { return a > b || SkeletonNearlyEqual(a, b); }
constexpr bool SkeletonSamePoint(const DPoint3& a, const DPoint3& b) {
  return SkeletonNearlyEqual(a.x, b.x) && SkeletonNearlyEqual(a.z, b.z);
}

// The angle brought into [-pi, pi). A not-finite angle gives 0.
double NormalizeSkeletonAngle(double angle);
// The normalised ground-plane direction from a to b.
double SkeletonDirection(const DPoint3& a, const DPoint3& b);
// The plan distance sqrt(dx² + dz²).
double SkeletonPlanDistance(const DPoint3& a, const DPoint3& b);

struct CSkeletonRay {
  DPoint3 origin;       // y is the height at the origin
  double angle = 0.0;   // direction in the ground plane, in [-pi, pi)
  double slope = 0.0;   // pitch in radians
  bool rising = false;  // bisectors rise as the wavefront moves; outline-edge rays do not

  // The ray from a towards b.
  static CSkeletonRay Through(const DPoint3& a, const DPoint3& b, double slope, bool rising);

  // The rising ray from corner p along which the faces of the edge from `previous` to p
  // (pitch `previousSlope`) and of the edge from p to `next` (pitch `slope`) stand at the same
  // height. The outline must run clockwise in the (x, z) chart (interior on the right of
  // each edge, that is anticlockwise seen from above with +Y up); reflex corners are fine.
  // Its slope is the climb along the ray. Pitches must lie strictly between 0 and pi/2.
  static CSkeletonRay Bisector(const DPoint3& p, const DPoint3& previous, double previousSlope,
                               const DPoint3& next, double slope);

  // Whether q is the origin or lies ahead on the ray (direction within the tolerance).
  bool Contains(const DPoint3& q) const;
  // Same or opposite directions.
  bool IsParallel(const CSkeletonRay& other) const;
  // On one line, facing each other, with distinct origins.
  bool IsOpposedCollinear(const CSkeletonRay& other) const;
  // The plan distance of q from the ray's line.
  double DistanceTo(const DPoint3& q) const;
  // The height of q over the face of the edge whose ray this is: tan(slope) × distance.
  double HeightOver(const DPoint3& q) const { return std::tan(slope) * DistanceTo(q); }

  // Where the two rays meet (y = 0 unless the answer is an origin, which keeps its height).
  // Two rays on one line facing each other meet where both stand at the same height.
  std::optional<DPoint3> Intersect(const CSkeletonRay& other) const;
  // The same for the two rays' whole lines.
  std::optional<DPoint3> IntersectLines(const CSkeletonRay& other) const;
};

}  // namespace caldrix
