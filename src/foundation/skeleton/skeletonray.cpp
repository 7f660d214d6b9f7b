#include "foundation/skeleton/skeletonray.h"

#include "foundation/math/angles.h"

namespace caldrix {

namespace {

// Directions are compared by their wrapped difference, so that -pi + e and pi - e count as the
// same direction: rays along -x meet both on either side of the cut at ±pi.
bool SameDirection(double a, double b) {
  return SkeletonNearlyEqual(NormalizeSkeletonAngle(a - b), 0.0);
}

// Where two rays on one line, facing each other, stand at the same height (y = 0). A ray that
// does not climb never reaches a higher one: no point.
std::optional<DPoint3> MeetingPoint(const CSkeletonRay& r, const CSkeletonRay& s) {
  const DPoint3& a = r.origin;
  const DPoint3& b = s.origin;
  if (!r.rising || !s.rising) return DPoint3{(a.x + b.x) / 2, 0.0, (a.z + b.z) / 2};
  const double climbR = std::tan(r.slope);
  const double climbS = std::tan(s.slope);
  if (climbS == 0.0) return std::nullopt;
  // R's share of the distance still open at equal heights is 1/k.
  const double k = climbR / climbS + 1.0;
  if (k == 0.0) return std::nullopt;
  if (SkeletonNearlyEqual(a.y, b.y))
    return DPoint3{a.x + (b.x - a.x) / k, 0.0, a.z + (b.z - a.z) / k};
  if (a.y < b.y) {
    if (climbR == 0.0) return std::nullopt;
    // R first climbs to S's height on its own.
    const double delta = (b.y - a.y) / climbR;
    const double x = a.x + delta * std::cos(r.angle);
    const double z = a.z + delta * std::sin(r.angle);
    return DPoint3{x + (b.x - x) / k, 0.0, z + (b.z - z) / k};
  }
  const double delta = (a.y - b.y) / climbS;
  const double x = b.x + delta * std::cos(s.angle);
  const double z = b.z + delta * std::sin(s.angle);
  return DPoint3{a.x + (x - a.x) / k, 0.0, a.z + (z - a.z) / k};
}

// The denominator of the crossing of two directions; the distances along r and s follow.
struct Crossing {
  double denominator;
  double alongR;
  double alongS;
};

Crossing Cross(const CSkeletonRay& r, const CSkeletonRay& s) {
  const double cR = std::cos(r.angle), sR = std::sin(r.angle);
  const double cS = std::cos(s.angle), sS = std::sin(s.angle);
  const double den = sS * cR - sR * cS;
  const DPoint3& a = r.origin;
  const DPoint3& b = s.origin;
  return {den, ((a.z - b.z) * cS - (a.x - b.x) * sS) / den,
          ((b.x - a.x) * sR - (b.z - a.z) * cR) / den};
}

DPoint3 Along(const CSkeletonRay& r, double distance) {
  return {r.origin.x + distance * std::cos(r.angle), 0.0,
          r.origin.z + distance * std::sin(r.angle)};
}

// Where r and s meet as rays, or as whole lines. A shared origin, or an origin on the other
// ray, is the answer itself (with its height).
std::optional<DPoint3> Meet(const CSkeletonRay& r, const CSkeletonRay& s, bool wholeLines) {
  if (SkeletonSamePoint(r.origin, s.origin)) return r.origin;
  const bool rContainsS = r.Contains(s.origin);
  const bool sContainsR = s.Contains(r.origin);
  if (rContainsS && sContainsR) return MeetingPoint(r, s);
  if (rContainsS) return s.origin;
  if (sContainsR) return r.origin;
  if (r.IsParallel(s)) return std::nullopt;
  const Crossing crossing = Cross(r, s);
  if (!(std::abs(crossing.denominator) >= kSkeletonTolerance)) return std::nullopt;
  if (wholeLines || (SkeletonMoreOrNear(crossing.alongR, 0.0) && crossing.alongS >= 0.0)) {
    return Along(r, crossing.alongR);
  }
  return std::nullopt;
}

}  // namespace

double NormalizeSkeletonAngle(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  // Far-out angles are reduced first so that the stepping below stays short.
  if (std::abs(angle) > 1e3) angle = std::fmod(angle, kTwoPi);
  while (angle >= kPi) angle -= kTwoPi;
  while (angle < -kPi) angle += kTwoPi;
  return angle;
}

double SkeletonDirection(const DPoint3& a, const DPoint3& b) {
  return NormalizeSkeletonAngle(std::atan2(b.z - a.z, b.x - a.x));
}

double SkeletonPlanDistance(const DPoint3& a, const DPoint3& b) {
  const double dx = b.x - a.x;
  const double dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

CSkeletonRay CSkeletonRay::Through(const DPoint3& a, const DPoint3& b, double slope, bool rising) {
  return {a, SkeletonDirection(a, b), slope, rising};
}

CSkeletonRay CSkeletonRay::Bisector(const DPoint3& p, const DPoint3& previous, double previousSlope,
                                    const DPoint3& next, double slope) {
  const double o = SkeletonDirection(p, previous);
  const double m = SkeletonDirection(p, next);
  // The interior angle runs from o anticlockwise to m; above pi the corner is reflex.
  double interior = m - o;
  if (interior < 0.0) interior += kTwoPi;
  const double t = std::tan(previousSlope) / std::tan(slope);
  // Along direction o + a, a within the interior angle, the heights over both edges match:
  // sin(a) tan(previousSlope) = sin(interior - a) tan(slope), so
  // tan(a) = sin(interior) / (cos(interior) + t). Taken as the angle of the vector
  // (cos(interior) + t, sin(interior)), turned by pi at a reflex corner, a lies inside the
  // corner without any comparison against a tolerance; where both parts vanish (a straight
  // corner with equal pitches, up to rounding) the ray still stands square to the edges.
  double a = std::atan2(std::sin(interior), std::cos(interior) + t);
  if (interior > kPi) a += kPi;
  // The distance from the previous edge grows by sin(a) per unit along the ray.
  const double climb = std::atan(std::abs(std::sin(a)) * std::tan(previousSlope));
  return {p, NormalizeSkeletonAngle(o + a), climb, true};
}

bool CSkeletonRay::Contains(const DPoint3& q) const {
  if (SkeletonSamePoint(q, origin)) return true;
  return SameDirection(SkeletonDirection(origin, q), angle);
}

bool CSkeletonRay::IsParallel(const CSkeletonRay& other) const {
  return SameDirection(other.angle, angle) || SameDirection(other.angle, angle + kPi);
}

bool CSkeletonRay::IsOpposedCollinear(const CSkeletonRay& other) const {
  return other.Contains(origin) && Contains(other.origin) &&
         !SkeletonSamePoint(origin, other.origin);
}

double CSkeletonRay::DistanceTo(const DPoint3& q) const {
  const double a = SkeletonDirection(origin, q);
  return std::abs(SkeletonPlanDistance(origin, q) * std::sin(angle - a));
}

std::optional<DPoint3> CSkeletonRay::Intersect(const CSkeletonRay& other) const {
  return Meet(*this, other, false);
}

std::optional<DPoint3> CSkeletonRay::IntersectLines(const CSkeletonRay& other) const {
  return Meet(*this, other, true);
}

}  // namespace caldrix
