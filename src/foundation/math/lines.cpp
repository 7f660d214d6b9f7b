/*
 * Finds closest points and crossings of lines and segments, largely through two templates. One
 * projects a point onto a segment in double precision; the other solves two equations for a pair
 * of lines, with the number type and parallel limit chosen by the public functions. The polygon
 * crossings reuse the clamped 2D line solver and keep results whose two points meet. The segment
 * crossing test and the moving-point test do their own algebra, the second through a quadratic in
 * time.
 */
#include "foundation/math/lines.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

namespace {

// Directions are normalized for the parallel test only, each type by its own rule: the float
// 3D vector and both 2D vectors refuse only an exact zero, the double 3D vector anything up to
// 1e-5.
Point3 NormalizedCopy(Point3 v) {
  v.Normalize();
  return v;
}
DPoint3 NormalizedCopy(DPoint3 v) {
  v.Normalize();
  return v;
}
Point2 NormalizedCopy(Point2 v) {
  const float length = std::sqrt(Dot(v, v));
  if (length == 0.0f) return v;
  const double inverse = 1.0 / static_cast<double>(length);
  return {static_cast<float>(v.x * inverse), static_cast<float>(v.y * inverse)};
}
DPoint2 NormalizedCopy(DPoint2 v) {
  const double length = std::sqrt(Dot(v, v));
  return length == 0.0 ? v : v * (1.0 / length);
}

template <class P>
bool IsZeroVector(const P& v) {
  return Dot(v, v) == 0;
}

// The common steps of every closest-points-of-lines version. `parallelDot` is the absolute
// cosine from which the lines count as parallel.
template <class P, class S>
bool ClosestPointsImpl(const P& a0, const P& a1, const P& b0, const P& b1, P& onA, P& onB, S* s,
                       S* t, bool clamp, S parallelDot) {
  const P da = a1 - a0;
  const P db = b1 - b0;
  const S cosine = Dot(NormalizedCopy(da), NormalizedCopy(db));
  // Written so that a NaN direction also counts as parallel.
  if (!(std::fabs(cosine) < parallelDot)) return false;
  // A zero direction gives a cosine of 0 and so passes the parallel test; it must stop here,
  // before f becomes a divisor.
  if (IsZeroVector(db) || IsZeroVector(da)) return false;
  // The shortest link between the lines is perpendicular to both, which gives two equations in s
  // and t; h is their determinant. For a from (0, 0) to (2, 0) and b from (1, -1) to (1, 3): f =
  // 16, g = 0, h = 64, i = 4, v = -2, so s = 32/64 = 0.5, t = 4/16 = 0.25, and both points are (1,
  // 0).
  const P w = a0 - b0;
  const S f = Dot(db, db);
  const S g = Dot(da, db);
  const S h = Dot(da, da) * f - g * g;
  const S i = Dot(db, w);
  const S v = Dot(da, w);
  if (h == 0) return false;
  S ss = (g * i - f * v) / h;
  S tt = (ss * g + i) / f;
  if (clamp) {
    // t was derived from the unclamped s, so after clamping the pair need not be the closest
    // points of the two segments.
    ss = std::clamp<S>(ss, 0, 1);
    tt = std::clamp<S>(tt, 0, 1);
  }
  onA = a0 + da * ss;
  onB = b0 + db * tt;
  if (s) *s = ss;
  if (t) *t = tt;
  return true;
}

// Both versions compute in double precision; a segment whose squared length is not above
// `minLengthSquared` counts as the point a.
template <class P, class DP>
void ClosestOnSegment(P& out, const DP& p, const DP& a, const DP& b, float* t, bool clamp,
                      double minLengthSquared, P (*toFloat)(const DP&)) {
  const DP ab = b - a;
  const double lengthSquared = Dot(ab, ab);
  if (!(lengthSquared > minLengthSquared)) {
    if (t) *t = 0.0f;
    out = toFloat(a);
    return;
  }
  double tt = Dot(p - a, ab) / lengthSquared;
  // Stored before the clamp, so a value outside 0..1 tells the caller that p projects beyond an
  // end: 1.5 still gives the point b when clamping.
  if (t) *t = static_cast<float>(tt);
  if (clamp) tt = std::clamp(tt, 0.0, 1.0);
  out = toFloat(a + ab * tt);
}

}  // namespace

void ClosestPointOnSegment(Point3& out, const Point3& p, const Point3& a, const Point3& b, float* t,
                           bool clamp) {
  ClosestOnSegment(out, ToDPoint3(p), ToDPoint3(a), ToDPoint3(b), t, clamp, 0.0, &ToPoint3);
}

void ClosestPointOnSegment2D(Point2& out, const Point2& p, const Point2& a, const Point2& b,
                             float* t, bool clamp) {
  ClosestOnSegment(out, ToDPoint2(p), ToDPoint2(a), ToDPoint2(b), t, clamp, 1e-5, &ToPoint2);
}

double DistanceToLineSquaredDouble(const DPoint3& p, const DPoint3& a, const DPoint3& b) {
  const DPoint3 ab = b - a;
  const double lengthSquared = Dot(ab, ab);
  if (lengthSquared == 0.0) return 0.0;
  const DPoint3 nearest = a + ab * (Dot(p - a, ab) / lengthSquared);
  const DPoint3 d = p - nearest;
  return Dot(d, d);
}

bool ClosestPointsOfLines(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1,
                          Point3& onA, Point3& onB, float* s, float* t, bool clamp) {
  return ClosestPointsImpl<Point3, float>(a0, a1, b0, b1, onA, onB, s, t, clamp, 1.0f);
}

bool ClosestPointsOfLinesDouble(const DPoint3& a0, const DPoint3& a1, const DPoint3& b0,
                                const DPoint3& b1, DPoint3& onA, DPoint3& onB, double* s, double* t,
                                bool clamp) {
  // This limit refuses lines within about 1.7e-5 radians of parallel, where the float version's
  // limit of 1 refuses only cosines that round to it.
  return ClosestPointsImpl<DPoint3, double>(a0, a1, b0, b1, onA, onB, s, t, clamp, 0.999999999848);
}

bool IntersectLines2D(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1,
                      Point2& onA, Point2& onB, float* s, float* t, bool clamp) {
  return ClosestPointsImpl<Point2, float>(a0, a1, b0, b1, onA, onB, s, t, clamp, 1.0f);
}

bool IntersectLines2DDouble(const DPoint2& a0, const DPoint2& a1, const DPoint2& b0,
                            const DPoint2& b1, DPoint2& onA, DPoint2& onB, double* s, double* t,
                            bool clamp) {
  return ClosestPointsImpl<DPoint2, double>(a0, a1, b0, b1, onA, onB, s, t, clamp, 0.999999999848);
}

bool SegmentsIntersect2D(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1) {
  // Coarse pre-test on whole units. Truncation is monotone, so ranges that overlap still
  // overlap afterwards and no crossing is lost.
  auto disjoint = [](float p0, float p1, float q0, float q1) {
    const float pLow = std::trunc(std::min(p0, p1));
    const float pHigh = std::trunc(std::max(p0, p1));
    const float qLow = std::trunc(std::min(q0, q1));
    const float qHigh = std::trunc(std::max(q0, q1));
    return pHigh < qLow || qHigh < pLow;
  };
  if (disjoint(a0.x, a1.x, b0.x, b1.x)) return false;
  if (disjoint(a0.y, a1.y, b0.y, b1.y)) return false;

  const Point2 A = a1 - a0;
  const Point2 B = b0 - b1;
  const Point2 C = a0 - b0;
  // The crossing parameters are d / f along a and e / f along b; comparing d and e with f avoids
  // the division, and the sign of f decides the direction of the comparisons. For a from (0, 0) to
  // (2, 2) and b from (0, 2) to (2, 0), f = -8 and d = e = -4, so both parameters are 0.5.
  const float f = A.y * B.x - B.y * A.x;
  const float d = C.x * B.y - C.y * B.x;
  const float e = C.y * A.x - C.x * A.y;
  if (f > 1e-5f) {
    if (d < 1e-5f || d > f) return false;
    if (e < -1e-5f || e > f) return false;
  } else {
    if (d > 1e-5f || d < f) return false;
    if (e > 1e-5f || e < f) return false;
  }
  // Also false for NaN input.
  return std::fabs(f) >= 1e-5f;
}

void CollectSegmentCrossings(const Point2& a, const Point2& b, const std::vector<Point2>& polygon,
                             std::vector<Point2>& out, const std::vector<std::uint8_t>* skipEdges) {
  // Cleared first, so every early return leaves an empty list; `out` must not be the polygon
  // itself.
  out.clear();
  const Point2 ab = b - a;
  const float length = std::sqrt(Dot(ab, ab));
  const size_t n = polygon.size();
  if (!(length >= 1e-5f) || n < 3) return;
  struct Crossing {
    float fraction;
    Point2 point;
  };
  std::vector<Crossing> crossings;
  for (size_t i = 0; i < n; ++i) {
    if (skipEdges && i < skipEdges->size() && (*skipEdges)[i] == 1) continue;
    Point2 onCut;
    Point2 onEdge;
    if (!IntersectLines2D(a, b, polygon[i], polygon[(i + 1) % n], onCut, onEdge, nullptr, nullptr,
                          true)) {
      continue;
    }
    // Clamping holds each point on its own segment, so they coincide only where the segments meet,
    // here within about 0.003. A cut through a corner can report it once for each adjoining edge;
    // duplicates are kept.
    const Point2 gap = onCut - onEdge;
    if (!(Dot(gap, gap) < 1e-5f)) continue;
    const Point2 along = onCut - a;
    const float fraction = std::sqrt(Dot(along, along)) / length;
    // A NaN fraction would break the strict ordering that the sort relies on.
    if (std::isfinite(fraction)) crossings.push_back({fraction, onCut});
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& x, const Crossing& y) { return x.fraction < y.fraction; });
  out.reserve(crossings.size());
  for (const Crossing& c : crossings) out.push_back(c.point);
}

double MovingPointHitTime(const DPoint2& p0, const DPoint2& p1, const DPoint2& s0,
                          const DPoint2& e0, const DPoint2& s1, const DPoint2& e1, DPoint2* hit) {
  constexpr double kNone = 9999999.0;
  if (hit) *hit = {0.0, 0.0};
  // All motion is linear, so boxes around the start and end positions contain the whole paths.
  const double segMinX = std::min({s0.x, e0.x, s1.x, e1.x}) - 1e-5;
  const double segMaxX = std::max({s0.x, e0.x, s1.x, e1.x}) + 1e-5;
  const double segMinY = std::min({s0.y, e0.y, s1.y, e1.y}) - 1e-5;
  const double segMaxY = std::max({s0.y, e0.y, s1.y, e1.y}) + 1e-5;
  const double ptMinX = std::min(p0.x, p1.x) - 1e-5;
  const double ptMaxX = std::max(p0.x, p1.x) + 1e-5;
  const double ptMinY = std::min(p0.y, p1.y) - 1e-5;
  const double ptMaxY = std::max(p0.y, p1.y) + 1e-5;
  if (ptMaxX < segMinX || segMaxX < ptMinX || ptMaxY < segMinY || segMaxY < ptMinY) {
    return kNone;
  }

  // cross(E(t) − S(t), P(t) − S(t)) with E − S = u0 + u1·t and P − S = w0 + w1·t.
  const DPoint2 u0 = e0 - s0;
  const DPoint2 u1 = (e1 - e0) - (s1 - s0);
  const DPoint2 w0 = p0 - s0;
  const DPoint2 w1 = (p1 - p0) - (s1 - s0);
  // The cross product expands to a·t² + b·t + c, zero when the point is on the segment's infinite
  // line. A point falling from (1, 2) to (1, -2) past a fixed segment (0, 0) to (2, 0) has a = 0,
  // b = -8, c = 4, so it hits at t = 0.5.
  const double a = Cross(u1, w1);
  const double b = Cross(u0, w1) + Cross(u1, w0);
  const double c = Cross(u0, w0);
  double roots[2];
  int rootCount = 0;
  if (a != 0.0) {
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant >= 0.0) {
      const double root = std::sqrt(discriminant);
      // b and the root are added with equal signs, so no digits cancel; the second root follows
      // from the product of the roots, c / a.
      const double q = -0.5 * (b < 0.0 ? b - root : b + root);
      roots[rootCount++] = q / a;
      roots[rootCount++] = c / q;
    }
  } else if (b != 0.0) {
    roots[rootCount++] = -c / b;
  }

  double best = kNone;
  for (int i = 0; i < rootCount; ++i) {
    const double t = roots[i];
    // Positive form, so that NaN roots (0/0) are dropped.
    if (!(t >= 0.0 && t <= 1.0 && t < best)) continue;
    const DPoint2 p = p0 + (p1 - p0) * t;
    const DPoint2 s = s0 + (s1 - s0) * t;
    const DPoint2 e = e0 + (e1 - e0) * t;
    const DPoint2 se = e - s;
    const DPoint2 sp = p - s;
    // Dividing by the longer axis keeps the quotient well conditioned. When even that axis is at
    // most 1e-5 long, the test is skipped and the distance and u checks below decide.
    const bool alongX = std::fabs(se.x) >= std::fabs(se.y);
    const double axisLength = alongX ? se.x : se.y;
    if (std::fabs(axisLength) > 1e-5) {
      const double along = (alongX ? sp.x : sp.y) / axisLength;
      if (!(along >= 0.0 && along <= 1.0)) continue;
    }
    const double lengthSquared = Dot(se, se);
    const double u = lengthSquared == 0.0 ? 0.0 : Dot(sp, se) / lengthSquared;
    const DPoint2 off = p - (s + se * u);
    if (std::sqrt(Dot(off, off)) < 1e-5 && u >= -1e-5 && u <= 1.00001) best = t;
  }
  if (best != kNone && hit) *hit = p0 + (p1 - p0) * best;
  return best;
}

}  // namespace caldrix
