/*
 * Finds circles and arcs through three points and turns splines and arcs into polylines. The
 * circle functions cross two perpendicular bisectors and report failure as radius 0. Arcs in space
 * are first mapped by a frame onto a flat plane, solved there in two dimensions, and mapped back
 * through the inverse frame where a world position is wanted. Polylines come from a cardinal
 * spline sampled segment by segment, and a circular arc is drawn by laying such a spline through
 * points on the circle.
 */
#include "foundation/curves/arcs.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/lines.h"
#include "foundation/math/matrix.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

namespace {

// The closest points of the two perpendicular bisectors must meet this closely (squared).
constexpr double kArcBisectorGap = static_cast<double>(1e-4f);

void SetArcOutput(double* out, double value) {
  if (out != nullptr) *out = value;
}

// The ground-plane circle through three points in the precision of P: the crossing of the
// perpendicular bisectors of p0-p1 and p0-p2. `closest` is the matching closest-points function.
template <typename P, typename Closest>
auto GroundCircleThrough(const P& p0, const P& p1, const P& p2, P* centre, Closest closest) {
  using Real = decltype(p0.x);
  const Real half = 0.5;
  // Both midpoints take the height of p0, so the heights of p1 and p2 are ignored. For x, z points
  // (0,0), (2,0) and (0,2) the midpoints are (1,0) and (0,1), the bisectors cross at (1,1) and the
  // radius is about 1.414.
  const P m1{(p0.x + p1.x) * half, p0.y, (p0.z + p1.z) * half};
  const P m2{(p0.x + p2.x) * half, p0.y, (p0.z + p2.z) * half};
  P g{-(p1.z - p0.z), 0, p1.x - p0.x};
  P h{-(p2.z - p0.z), 0, p2.x - p0.x};
  P onG, onH;
  // Normalize refuses an exact zero (the double one up to 1e-5); NaN input fails the gap test.
  const bool ok = g.Normalize() != 0 && h.Normalize() != 0 &&
                  closest(m1, m1 + g, m2, m2 + h, onG, onH, nullptr, nullptr, false);
  const P gap = onH - onG;
  if (!ok || !(Dot(gap, gap) < static_cast<Real>(kArcBisectorGap))) {
    // The centre is still set on failure, so callers must tell by the radius of 0 that there is no
    // circle.
    if (centre != nullptr) *centre = p0;
    return Real{0};
  }
  const P c = (onG + onH) * half;
  if (centre != nullptr) *centre = c;
  const P d = c - p0;
  return static_cast<Real>(std::sqrt(Dot(d, d)));
}

// The frame that maps the plane of a, b and c onto local y = 0. False for collinear points.
bool ArcPlaneFrame(const DPoint3& a, const DPoint3& b, const DPoint3& c, DMatrix& frame,
                   DMatrix& inverseFrame) {
  DPoint3 u = c - a;
  DPoint3 v = b - a;
  u.Normalize();
  v.Normalize();
  DPoint3 n = Cross(u, v);
  // u and v have unit length, so the length of their cross product is the sine of the angle
  // between them. The limit therefore does not depend on how far apart the points are.
  if (std::sqrt(Dot(n, n)) <= 1e-5) return false;
  n.Normalize();
  DPoint3 w = Cross(n, u);
  w.Normalize();
  frame = DMatrix{};
  frame.SetLookAt(a, a + n, w);
  // The look-at frame views the plane along its normal; the quarter turn brings that normal onto
  // the y axis, leaving x and z as the plane's coordinates.
  frame.RotateX(kHalfPiF);
  inverseFrame = frame;
  inverseFrame.Invert();
  return true;
}

}  // namespace

float CircleThroughPoints(const Point3& p0, const Point3& p1, const Point3& p2, Point3* centre) {
  return GroundCircleThrough(p0, p1, p2, centre, ClosestPointsOfLines);
}

double CircleThroughPointsDouble(const DPoint3& p0, const DPoint3& p1, const DPoint3& p2,
                                 DPoint3* centre) {
  return GroundCircleThrough(p0, p1, p2, centre, ClosestPointsOfLinesDouble);
}

double CircleThroughPoints2DDouble(const DPoint2& p0, const DPoint2& p1, const DPoint2& p2,
                                   DPoint2* centre) {
  const DPoint2 m1 = (p0 + p1) * 0.5;
  const DPoint2 m2 = (p0 + p2) * 0.5;
  DPoint2 g{-(p1.y - p0.y), p1.x - p0.x};
  DPoint2 h{-(p2.y - p0.y), p2.x - p0.x};
  const double gLength = std::sqrt(Dot(g, g));
  const double hLength = std::sqrt(Dot(h, h));
  DPoint2 onG, onH;
  // Tested before the divisions below, as p0 coinciding with p1 or p2 gives a direction of length
  // zero.
  bool ok = gLength != 0.0 && hLength != 0.0;
  if (ok) {
    g = g * (1.0 / gLength);
    h = h * (1.0 / hLength);
    ok = IntersectLines2DDouble(m1, m1 + g, m2, m2 + h, onG, onH, nullptr, nullptr, false);
  }
  const DPoint2 gap = onH - onG;
  if (!ok || !(Dot(gap, gap) < kArcBisectorGap)) {
    if (centre != nullptr) *centre = p0;
    return 0.0;
  }
  const DPoint2 c = (onG + onH) * 0.5;
  if (centre != nullptr) *centre = c;
  const DPoint2 d = c - p0;
  return std::sqrt(Dot(d, d));
}

bool ArcThroughPoints(const DPoint2& a, const DPoint2& b, const DPoint2& c, DPoint2* centre,
                      double* startBearing, double* middleBearing, double* endBearing,
                      bool* reversed, double* radius) {
  // The sign tells which way a, b, c turn. The ends are swapped when it is positive, so the
  // bearings always run in one direction; `reversed` tells the caller that the start bearing
  // belongs to c.
  const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  const bool swap = cross > 0.0;
  const DPoint2& start = swap ? c : a;
  const DPoint2& end = swap ? a : c;
  DPoint2 circleCentre;
  const double r = CircleThroughPoints2DDouble(start, b, end, &circleCentre);
  if (r == 0.0) circleCentre = start;
  double sa = GetBearing2DDouble(start - circleCentre);
  double sb = GetBearing2DDouble(b - circleCentre);
  const double sc = GetBearing2DDouble(end - circleCentre);
  constexpr double kTwoPiAsFloat = kTwoPiF;
  // Brings start and middle below the end when the arc passes the zero bearing: a start of 4.71
  // with an end of 1.57 becomes about -1.57.
  if (sa > sc) sa -= kTwoPiAsFloat;
  if (sb > sc) sb -= kTwoPiAsFloat;
  if (centre != nullptr) *centre = circleCentre;
  SetArcOutput(startBearing, sa);
  SetArcOutput(middleBearing, sb);
  SetArcOutput(endBearing, sc);
  if (reversed != nullptr) *reversed = swap;
  SetArcOutput(radius, r);
  // The outputs are filled in even when this is false.
  return r > 0.0;
}

double ArcThroughPoints3D(const DPoint3& a, const DPoint3& b, const DPoint3& c, DMatrix& frame,
                          DMatrix& inverseFrame, DPoint3& centre, double* startBearing,
                          double* middleBearing, double* endBearing, bool* reversed) {
  if (!ArcPlaneFrame(a, b, c, frame, inverseFrame)) {
    frame = DMatrix{};
    inverseFrame = DMatrix{};
    centre = DPoint3{};
    SetArcOutput(startBearing, 0.0);
    SetArcOutput(middleBearing, 0.0);
    SetArcOutput(endBearing, 0.0);
    if (reversed != nullptr) *reversed = false;
    return 0.0;
  }
  DPoint3 local[3] = {a, b, c};
  frame.TransformPoints(local, 3);
  DPoint2 centre2;
  ArcThroughPoints({local[0].x, local[0].z}, {local[1].x, local[1].z}, {local[2].x, local[2].z},
                   &centre2, startBearing, middleBearing, endBearing, reversed, nullptr);
  // The centre is given in the frame's coordinates, so a caller needs `inverseFrame` to place it
  // in the world.
  centre = {centre2.x, 0.0, centre2.y};
  const DPoint3 d = local[0] - centre;
  return std::sqrt(Dot(d, d));
}

void ArcMidpointForRadius(DPoint3& out, const DPoint3& a, const DPoint3& b, const DPoint3& c,
                          double radius) {
  DMatrix frame, inverseFrame;
  if (!ArcPlaneFrame(a, b, c, frame, inverseFrame)) {
    // Points on one line define no plane to bend the arc in, so the middle point stays.
    out = b;
    return;
  }
  DPoint3 local[3] = {a, b, c};
  frame.TransformPoints(local, 3);
  const DPoint3& la = local[0];
  const DPoint3& lc = local[2];
  // A negative radius bends the arc to the other side of the chord. One near zero gives sign 0,
  // which puts the point at the chord's middle.
  const double sign = radius < -1e-5 ? -1.0 : (radius > 1e-5 ? 1.0 : 0.0);
  const double half = 0.5 * std::hypot(lc.x - la.x, lc.z - la.z);
  // No circle smaller than half the chord reaches both ends, so the radius is raised to that. k is
  // then the distance from the centre to the chord: half 3 and radius 5 give k = 4.
  const double r = std::max(std::abs(radius), half);
  const double k = std::sqrt(std::max(r * r - half * half, 0.0));

  DPoint2 centre2;
  ArcThroughPoints({la.x, la.z}, {local[1].x, local[1].z}, {lc.x, lc.z}, &centre2);
  const DPoint3 centre{centre2.x, 0.0, centre2.y};
  const DPoint3 mid = (la + lc) * 0.5;
  DPoint3 p;
  // Tells on which side of the chord the present centre lies, which decides between the larger and
  // the smaller arc. With r = 5 and k = 4 the new point lies 9 from the chord's middle for the
  // larger arc and 1 for the smaller.
  if ((centre.z - la.z) * (lc.x - la.x) - (centre.x - la.x) * (lc.z - la.z) > 0.0) {
    DPoint3 toCentre = centre - mid;
    toCentre.y = 0.0 - mid.y;
    toCentre.Normalize();
    p = mid + toCentre * ((k + r) * sign);
  } else {
    DPoint3 side{-(lc.z - la.z), lc.y - la.y, lc.x - la.x};
    side.Normalize();
    p = mid + side * ((r - k) * sign);
  }
  inverseFrame.TransformPoints(&p, 1);
  out = p;
}

// A Hermite curve from p1 at t = 0 to p2 at t = 1, with p0 and p3 only shaping the tangents.
// Tension 0 gives the Catmull-Rom tangents; tension 1 at both ends makes them zero and the path
// straight, though not evenly spaced: t = 0.25 is 0.156 of the way.
void EvalCardinalSpline(Point3& out, const Point3& p0, const Point3& p1, const Point3& p2,
                        const Point3& p3, float t, float tension1, float tension2) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h01 = 3.0f * t2 - 2.0f * t3;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h11 = t3 - t2;
  const Point3 m1 = (p2 - p0) * ((1.0f - tension1) * 0.5f);
  const Point3 m2 = (p3 - p1) * ((1.0f - tension2) * 0.5f);
  out = p1 * h00 + p2 * h01 + m1 * h10 + m2 * h11;
}

void SubdivideSpline(const std::vector<Point3>& points, const std::vector<int32_t>* smoothFlags,
                     std::vector<Point3>& out, bool closed, const Matrix* matrix, int heightMode,
                     int samples, bool keepDuplicates, const SurfaceHeightSource* surface) {
  out.clear();
  const int n = static_cast<int>(points.size());
  const int segments = closed ? n : n - 1;
  if (n == 0 || segments <= 0) return;
  samples = std::max(samples, 1);
  // Samples include both ends of a segment: 5 samples step by 0.25 from 0 to 1. Neighbouring
  // segments thus repeat their shared point, which is dropped below unless `keepDuplicates` is
  // set.
  const float step = samples <= 1 ? 1.0f : 1.0f / static_cast<float>(samples - 1);
  auto smooth = [smoothFlags](int k) {
    // A flag list shorter than the points makes the rest corners.
    return static_cast<size_t>(k) < smoothFlags->size() && (*smoothFlags)[k] != 0;
  };
  const bool pickHeights = heightMode >= 1 && heightMode <= 5;
  out.reserve(static_cast<size_t>(segments) * samples);

  for (int k = 0; k < segments; ++k) {
    // A closed curve wraps round for its neighbours, an open one repeats its end point. With 4
    // points, segment 0 uses 3, 0, 1, 2 when closed and 0, 0, 1, 2 when open.
    int i0, i1 = k, i2, i3;
    if (closed) {
      i0 = (k - 1 + n) % n;
      i2 = (k + 1) % n;
      i3 = (k + 2) % n;
    } else {
      i0 = std::max(k - 1, 0);
      i2 = std::min(k + 1, n - 1);
      i3 = std::min(k + 2, n - 1);
    }
    Point3 quad[4] = {points[i0], points[i1], points[i2], points[i3]};
    if (matrix != nullptr) matrix->TransformPoints(quad, 4);

    float tension1 = 0.0f, tension2 = 0.0f;
    if (smoothFlags != nullptr) {
      tension1 = smooth(i1) ? 0.0f : 1.0f;
      tension2 = smooth(i2) ? 0.0f : 1.0f;
      // Once flags are given, the two ends of an open curve count as corners whatever their flags
      // say.
      if (!closed && k == 0) tension1 = 1.0f;
      if (!closed && k == segments - 1) tension2 = 1.0f;
    }

    for (int s = 0; s < samples; ++s) {
      // The last sample lands exactly on the segment's end.
      const float t = s == samples - 1 && samples > 1 ? 1.0f : static_cast<float>(s) * step;
      Point3 p;
      EvalCardinalSpline(p, quad[0], quad[1], quad[2], quad[3], t, tension1, tension2);
      // The height is replaced before the duplicate test, so points are compared as they will be
      // stored.
      if (pickHeights) p.y = SurfaceHeightAt(surface, heightMode, p.x, p.z, 0);
      if (!keepDuplicates && !out.empty() && Point3::IsNear(p, out.back(), 1e-5f)) continue;
      out.push_back(p);
    }
  }
  // The last segment ends on the first point, which a closed outline should not list twice.
  if (closed && !keepDuplicates && out.size() > 2 &&
      Point3::IsNear(out.back(), out.front(), 1e-5f)) {
    out.pop_back();
  }
}

void BuildArcPolyline(const Point3& centre, std::vector<Point3>& out, float start, float end,
                      float radius, int samples) {
  constexpr int kControlPoints = 16;
  const float sweep = end - start;
  const bool fullCircle = std::abs(sweep - kTwoPiF) < 1e-5f;
  // A full circle has 16 gaps because the closed spline joins the last point to the first, 22.5
  // degrees each. An open arc has 15, so that its last point falls on `end`: a half turn steps by
  // 12 degrees.
  const float angleStep =
      sweep / static_cast<float>(fullCircle ? kControlPoints : kControlPoints - 1);
  std::vector<Point3> control(kControlPoints);
  for (int i = 0; i < kControlPoints; ++i) {
    const float angle = start + static_cast<float>(i) * angleStep;
    control[i] = centre + Point3{radius * std::sin(angle), 0.0f, radius * std::cos(angle)};
  }
  SubdivideSpline(control, nullptr, out, fullCircle, nullptr, 0, samples, false);
}

}  // namespace caldrix
