/*
 * Measures polylines and polygons and answers point, distance and crossing queries on them. Shared
 * private templates take the point type, the vertex reader or the length function, so the 2D, 3D
 * and ground-plane variants follow the same rules. Nothing is kept between calls: a walk's place
 * lives in the caller's cursor, whose index and distance belong together and to one point list.
 * The nearest-point searches project onto each segment in double precision and keep the smallest
 * squared distance. Both crossing functions go through one tolerance test, so their answers agree.
 */
#include "foundation/polylines/polylinemeasure.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/lines.h"
#include "foundation/polylines/polyline.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

namespace {

// Stands for "no distance found" and starts running minimums. It is below 2^24, so a float holds
// it exactly.
constexpr float kNoMeasure = 9999999.0f;
// 9999999 squared as a float: the start of running minimums of squared distances.
constexpr float kNoMeasureSquared = 9.999998e13f;

// Real is the type of the sum; coordinates are widened to it before they are added or subtracted.
// The counter-clockwise unit square (0,0), (1,0), (1,1), (0,1) sums to +2, twice its area, and
// gives false. A polygon with zero area also gives false. For a DPoint3, z plays no part.
template <typename P, typename Real>
bool IsNegativeWinding(const std::vector<P>& points) {
  const size_t n = points.size();
  if (n < 3) return false;
  Real sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const P& a = points[i];
    const P& b = points[(i + 1) % n];
    sum += (static_cast<Real>(a.y) + static_cast<Real>(b.y)) *
           (static_cast<Real>(a.x) - static_cast<Real>(b.x));
  }
  return sum < 0;
}

// The even-odd crossing rule shared by the float tests; `at(i)` gives vertex i as (x, y).
template <typename At>
bool EvenOddInside(size_t n, float px, float py, At at) {
  if (n < 3) return false;
  bool inside = false;
  // Starting from the last vertex makes the closing edge the first one tested.
  Point2 prev = at(n - 1);
  // A vertex level with the point counts as above it. An outline passing through that height at a
  // vertex therefore toggles once, not once for each of the two edges meeting there, and
  // horizontal edges are skipped.
  bool abovePrev = prev.y >= py;
  for (size_t i = 0; i < n; ++i) {
    const Point2 cur = at(i);
    const bool aboveCur = cur.y >= py;
    if (abovePrev != aboveCur) {
      const bool prevRight = prev.x >= px;
      // With both ends on the same side in x the crossing needs no division: it counts when both
      // are at or right of px. For the unit square and (0.5, 0.5) only the edge x = 1 toggles,
      // giving inside. For (0, 0.5) the edges x = 0 and x = 1 both toggle, giving outside.
      if (prevRight == (cur.x >= px)) {
        if (prevRight) inside = !inside;
      } else if (prev.y - cur.y != 0.0f &&
                 px <= cur.x - (cur.y - py) * (prev.x - cur.x) / (prev.y - cur.y)) {
        inside = !inside;
      }
    }
    prev = cur;
    abovePrev = aboveCur;
  }
  return inside;
}

// The squares are formed in double, so large coordinates neither overflow nor lose digits before
// the root; the result is rounded to float on return.
float MeasureLength3(const Point3& d) {
  return std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y +
                   static_cast<double>(d.z) * d.z);
}
float MeasureLengthXZ(const Point3& d) {
  return std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.z) * d.z);
}
float MeasureLength2(const Point2& d) {
  return std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
}

template <typename P, typename LengthFn>
float SumSegmentLengths(const P* points, size_t n, bool closed, LengthFn length) {
  if (n == 0) return 0.0f;
  // Adding up in double keeps short segments from being lost against a long running total.
  double total = 0;
  for (size_t i = 0; i + 1 < n; ++i) total += length(points[i + 1] - points[i]);
  if (closed) total += length(points[0] - points[n - 1]);
  return static_cast<float>(total);
}

// The float walk of GetPolylinePointAtDistance and its ground-plane twin.
template <typename LengthFn>
void WalkPolylineFloat(const std::vector<Point3>& points, float s, Point3& out, int& cursorIndex,
                       float& cursorDistance, bool closed, const uint8_t* stopFlags,
                       LengthFn length) {
  const int n = static_cast<int>(points.size());
  if (n == 0 || n == 1) {
    out = n == 0 ? Point3{} : points[0];
    cursorIndex = 0;
    cursorDistance = 0.0f;
    return;
  }
  // The index is checked before it is used on the list, and the distance is reset with it because
  // it only has meaning at that index.
  if (cursorIndex < 0 || cursorIndex >= n) {
    cursorIndex = 0;
    cursorDistance = 0.0f;
  }
  // A closed walk may start over once from the first point, which finds distances behind the
  // cursor. On a square of side 10 with the cursor at (2, 20), s = 5 is missed from 20 to 40 and
  // then found halfway along the first side. An open walk has one pass, so its distances must not
  // fall behind the cursor: a smaller s, unless it is near zero, ends at the last point.
  const int passes = closed ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int g = cursorIndex; g < n; ++g) {
      int k = g + 1;
      if (k == n) {
        if (!closed) goto notFound;  // an open walk has reached its end
        k = 0;
      }
      const Point3& current = points[g];
      const Point3 d = points[k] - current;
      const float segmentLength = length(d);
      const float u = cursorDistance;
      const float v = u + segmentLength;
      // Both ends are included, so a distance exactly at a vertex is answered by the segment
      // before it, and the cursor stays on that segment.
      if (s >= u && s <= v) {
        // A segment shorter than 1e-5 divides by 1 instead, which avoids a division by zero; the
        // clamp trims rounding.
        const float t =
            std::clamp((s - u) / (segmentLength < 1e-5f ? 1.0f : segmentLength), 0.0f, 1.0f);
        out = current + d * t;
        return;
      }
      // The overshoot is dropped by storing s rather than v. With points at 0, 10 and 20 along a
      // line and a flag on the second, s = 12 returns 10 and leaves the cursor at (1, 12); a later
      // s = 15 then returns 13.
      if (s > v && stopFlags != nullptr && stopFlags[k] != 0) {
        out = points[k];
        cursorIndex = k;
        cursorDistance = s;
        return;
      }
      // Moving the cursor along with the loop leaves it on the segment that holds s when the walk
      // returns.
      cursorIndex = g + 1;
      cursorDistance = v;
    }
    cursorIndex = 0;
    cursorDistance = 0.0f;
  }
// Open walks jump here from the last point; closed ones arrive after both passes have failed.
notFound:
  // Distances that are negative or almost zero fall back to the start, others to the end.
  if (s < 1e-5f) {
    out = points[0];
    cursorIndex = 0;
  } else {
    out = points[n - 1];
    cursorIndex = n - 1;
  }
  cursorDistance = s;
}

// Declared without a body, so a point type lacking one of the specializations below does not
// build.
template <typename P>
double MeasureLengthD(const P& d);
template <>
double MeasureLengthD<DPoint2>(const DPoint2& d) {
  return std::sqrt(d.x * d.x + d.y * d.y);
}
template <>
double MeasureLengthD<DPoint3>(const DPoint3& d) {
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Walks forward only, with no closing segment and no second pass. A distance behind the cursor
// therefore runs on to the last point, so callers must reset the cursor to go back.
template <typename P>
void WalkPolylineDouble(const std::vector<P>& points, double s, P& out, int& cursorIndex,
                        double& cursorDistance, bool clampParameter) {
  const int n = static_cast<int>(points.size());
  if (n == 0) {
    out = P{};
    cursorIndex = 0;
    cursorDistance = 0.0;
    return;
  }
  if (cursorIndex < 0) {
    cursorIndex = 0;
    cursorDistance = 0.0;
  }
  for (;;) {
    const int a = cursorIndex;
    // A cursor at or beyond the point count answers with the last point and is left as it is.
    if (a >= n) {
      out = points[n - 1];
      return;
    }
    if (a + 1 == n) {
      out = points[a];
      return;
    }
    const P d = points[a + 1] - points[a];
    const double segmentLength = MeasureLengthD(d);
    if (cursorDistance <= s && s <= cursorDistance + segmentLength) {
      double t = (s - cursorDistance) / (segmentLength < 1e-5 ? 1.0 : segmentLength);
      // The test above already keeps s within the segment, so the clamp only removes rounding just
      // outside 0 to 1.
      if (clampParameter) t = std::clamp(t, 0.0, 1.0);
      out = points[a] + d * t;
      return;
    }
    cursorIndex = a + 1;
    cursorDistance += segmentLength;
  }
}

// The closest point to q on the segment a-b in double precision: the clamped parameter is
// returned through `clamped`, the unclamped one through `raw`.
void ClosestParameterOnSegment(const DPoint3& q, const DPoint3& a, const DPoint3& b, double& raw,
                               double& clamped) {
  const DPoint3 ab = b - a;
  const double lengthSquared = Dot(ab, ab);
  // A segment of no length has no direction to project on, so its start point is used. Otherwise,
  // for a segment of length 10 and a query 15 along its direction, raw is 1.5 and clamped is 1.
  if (lengthSquared == 0.0) {
    raw = clamped = 0.0;
    return;
  }
  raw = Dot(q - a, ab) / lengthSquared;
  clamped = std::clamp(raw, 0.0, 1.0);
}

}  // namespace

bool IsPolygonNegative2D(const std::vector<Point2>& points) {
  return IsNegativeWinding<Point2, float>(points);
}

bool IsPolygonNegative2DDouble(const std::vector<DPoint2>& points) {
  return IsNegativeWinding<DPoint2, double>(points);
}

bool IsPolygonNegative2DFromDPoint3(const std::vector<DPoint3>& points) {
  return IsNegativeWinding<DPoint3, double>(points);
}

bool IsPointInPolygon2D(const std::vector<Point2>& polygon, const Point2& point) {
  return EvenOddInside(polygon.size(), point.x, point.y, [&](size_t i) { return polygon[i]; });
}

bool IsPointInPolygonXZ(const Polyline& polyline, const Point2& point) {
  const std::vector<Point3>& points = polyline.points;
  return EvenOddInside(points.size(), point.x, point.y, [&](size_t i) {
    return Point2{points[i].x, points[i].z};
  });
}

bool PointInPolygonDistanceDouble(double px, double py, const double* xs, const double* ys,
                                  int count, bool* nearEdge) {
  if (nearEdge != nullptr) *nearEdge = false;
  if (count < 3 || xs == nullptr || ys == nullptr) return false;
  // Both pointers step over whole points of three doubles, so each must have count * 3 - 2
  // readable values.
  constexpr int kStride = 3;
  auto x = [&](int i) { return xs[i * kStride]; };
  auto y = [&](int i) { return ys[i * kStride]; };
  bool inside = false;
  double nearest = kNoMeasure;
  int prev = count - 1;
  for (int i = 0; i < count; prev = i, ++i) {
    const double x0 = x(prev), y0 = y(prev), x1 = x(i), y1 = y(i);
    const double ex = x1 - x0, ey = y1 - y0;
    const double edgeSquared = ex * ex + ey * ey;
    // Skipped because the line distance below divides by this value. Equal end points could not
    // toggle the crossing anyway, and prev still advances.
    if (edgeSquared == 0.0) continue;
    const bool above0 = py <= y0;
    const bool above1 = py <= y1;
    if (above0 != above1) {
      const bool right0 = px <= x0;
      if (right0 == (px <= x1)) {
        if (right0) inside = !inside;
      } else if (y0 - y1 != 0.0 && px <= x1 - (y1 - py) * (x0 - x1) / (y0 - y1)) {
        inside = !inside;
      }
    }
    // Squared distance to the infinite line through the edge.
    const double cross = ex * (py - y0) - ey * (px - x0);
    // Since this measures to the line, the point (5, 0.005) is near the edge (0,0)-(1,0) although
    // it lies 4 units past its end: 0.005 squared is 2.5e-5, below the limit.
    nearest = std::min(nearest, cross * cross / edgeSquared);
  }
  // The limit is a squared distance: 1e-4 is 0.01 squared.
  if (nearEdge != nullptr) *nearEdge = nearest < static_cast<double>(1e-4f);
  return inside;
}

float GetPolylineLength(const std::vector<Point3>& points, bool closed) {
  return SumSegmentLengths(points.data(), points.size(), closed, MeasureLength3);
}

float GetPolylineLength2D(const std::vector<Point2>& points, bool closed) {
  return SumSegmentLengths(points.data(), points.size(), closed, MeasureLength2);
}

float GetPolylineLengthXZ(const Point3* points, int count, bool closed) {
  if (points == nullptr || count <= 0) return 0.0f;
  return SumSegmentLengths(points, static_cast<size_t>(count), closed, MeasureLengthXZ);
}

float GetPolygonAreaXZ(const std::vector<Point3>& points) {
  const size_t n = points.size();
  if (n < 3) return 0.0f;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const Point3& a = points[i];
    const Point3& b = points[(i + 1) % n];
    sum += static_cast<double>(a.x) * b.z - static_cast<double>(a.z) * b.x;
  }
  // The sign of the sum depends on the winding, so it is dropped. Lobes of opposite winding, as in
  // a figure of eight, cancel each other before that.
  return static_cast<float>(std::abs(sum) / 2);
}

void GetPolylinePointAtDistance(const std::vector<Point3>& points, float s, Point3& out,
                                int& cursorIndex, float& cursorDistance, bool closed,
                                const uint8_t* stopFlags) {
  WalkPolylineFloat(points, s, out, cursorIndex, cursorDistance, closed, stopFlags, MeasureLength3);
}

void GetPolylinePointAtDistanceXZ(const std::vector<Point3>& points, float s, Point3& out,
                                  int& cursorIndex, float& cursorDistance, bool closed) {
  WalkPolylineFloat(points, s, out, cursorIndex, cursorDistance, closed, nullptr, MeasureLengthXZ);
}

void GetPolylinePointAtDistance2DDouble(const std::vector<DPoint2>& points, double s, DPoint2& out,
                                        int& cursorIndex, double& cursorDistance) {
  WalkPolylineDouble(points, s, out, cursorIndex, cursorDistance, false);
}

void GetPolylinePointAtDistanceDouble(const std::vector<DPoint3>& points, double s, DPoint3& out,
                                      int& cursorIndex, double& cursorDistance) {
  WalkPolylineDouble(points, s, out, cursorIndex, cursorDistance, true);
}

void FindClosestPointOnPolyline(Point3& out, const Point3& query, const std::vector<Point3>& points,
                                bool closed, float* distance, int* segment, float* parameter,
                                bool ignoreY) {
  DPoint3 q = ToDPoint3(query);
  if (ignoreY) q.y = 0.0;
  // This is the answer if no segment is taken; with ignoreY its y is 0. The query has been copied
  // to q by now, so out and query may be the same object.
  out = ToPoint3(q);
  const int n = static_cast<int>(points.size());
  // A closed list of one point still has one segment, from the point to itself, so that point is
  // found.
  const int segments = n == 0 ? 0 : (closed ? n : n - 1);
  double best = kNoMeasureSquared;
  bool found = false;
  int bestSegment = 0;
  double bestRaw = 0.0;
  for (int j = 0; j < segments; ++j) {
    const DPoint3 a3 = ToDPoint3(points[j]);
    const DPoint3 b3 = ToDPoint3(points[(j + 1) % n]);
    DPoint3 a = a3, b = b3;
    if (ignoreY) a.y = b.y = 0.0;
    double raw = 0.0, t = 0.0;
    ClosestParameterOnSegment(q, a, b, raw, t);
    const DPoint3 d = a + (b - a) * t - q;
    const double distanceSquared = Dot(d, d);
    // The strict comparison keeps the first of equally near segments.
    if (distanceSquared < best) {
      best = distanceSquared;
      found = true;
      // The parameter comes from the flattened segment but is applied to the original ends, which
      // restores the interpolated y.
      out = ToPoint3(a3 + (b3 - a3) * t);
      bestSegment = j;
      bestRaw = raw;
    }
  }
  if (distance != nullptr) *distance = found ? static_cast<float>(std::sqrt(best)) : kNoMeasure;
  if (segment != nullptr) *segment = bestSegment;
  if (parameter != nullptr) *parameter = static_cast<float>(bestRaw);
}

// Adds the length of the segments before the nearest one to the distance along it. For (0,0),
// (10,0), (10,10) in (x, z), open, and a query at (12, 5), the second segment wins with 10 before
// and 5 along, so the result is 15 / 20 = 0.75.
float GetFractionAlongPolyline(const Point3& point, const std::vector<Point3>& points,
                               bool closed) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return 0.0f;
  const DPoint3 q{point.x, 0.0, point.z};
  const int segments = closed ? n : n - 1;
  double best = kNoMeasureSquared;
  double before = 0.0;
  double bestBefore = 0.0;
  double bestAlong = 0.0;
  for (int j = 0; j < segments; ++j) {
    const DPoint3 a{points[j].x, 0.0, points[j].z};
    const DPoint3 b{points[(j + 1) % n].x, 0.0, points[(j + 1) % n].z};
    double raw = 0.0, t = 0.0;
    ClosestParameterOnSegment(q, a, b, raw, t);
    const DPoint3 onSegment = a + (b - a) * t;
    const DPoint3 d = onSegment - q;
    const double distanceSquared = Dot(d, d);
    if (distanceSquared < best) {
      best = distanceSquared;
      bestBefore = before;
      bestAlong = MeasureLengthD(onSegment - a);
    }
    before += MeasureLengthD(b - a);
  }
  double total = GetPolylineLengthXZ(points.data(), n, closed);
  // Keeps a single point, or points all in one place, from dividing by zero.
  if (total < 1e-5) total = 1.0;
  // The total has been rounded to float while the parts are double, so the quotient could come out
  // slightly above 1.
  return static_cast<float>(std::min((bestBefore + bestAlong) / total, 1.0));
}

namespace {

// The crossing test of one outline segment c–d with the cut a0–b0, all at y = 0: the clamped
// closest points lie within √1e-5 of each other. On a crossing, the point on the cut and its
// squared ground distance from a0.
bool CutMeetsSegment(const Point3& a0, const Point3& b0, const Point3& c, const Point3& d,
                     Point3& onCut, float& ground) {
  Point3 onOutline;
  if (!ClosestPointsOfLines(a0, b0, c, d, onCut, onOutline, nullptr, nullptr, true)) return false;
  const Point3 gap = onOutline - onCut;
  // The gap is compared squared: ends missing each other by 0.003 (9e-6) still count as a
  // crossing, by 0.004 (1.6e-5) they do not.
  if (Dot(gap, gap) >= 1e-5f) return false;
  const Point3 fromA = onCut - a0;
  ground = Dot(fromA, fromA);
  return true;
}

}  // namespace

int FindNearestCrossingXZ(const Point3& a, const Point3& b, const std::vector<Point3>& outline,
                          Point3& out, float& distanceSquared) {
  distanceSquared = kNoMeasureSquared;
  int result = -1;
  const Point3 a0{a.x, 0.0f, a.z};
  const Point3 b0{b.x, 0.0f, b.z};
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const Point3 c{outline[i].x, 0.0f, outline[i].z};
    const Point3 d{outline[(i + 1) % n].x, 0.0f, outline[(i + 1) % n].z};
    Point3 onCut;
    float ground = 0.0f;
    // The crossing goes to a local first, so out is written only for an accepted, nearer hit.
    if (!CutMeetsSegment(a0, b0, c, d, onCut, ground)) continue;
    if (ground < distanceSquared) {
      distanceSquared = ground;
      out = onCut;
      result = static_cast<int>(i);
    }
  }
  return result;
}

bool CutCrossesSegmentXZ(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
  Point3 onCut;
  float ground = 0.0f;
  return CutMeetsSegment({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z}, {c.x, 0.0f, c.z}, {d.x, 0.0f, d.z},
                         onCut, ground) &&
         ground < kNoMeasureSquared;
}

float GetLowestSceneHeight(const Point3* points, int count, const SurfaceHeightSource* surface) {
  if (points == nullptr || count <= 0) return 0.0f;
  constexpr uint32_t kGroundPick = 0x30000u;
  float lowest = kNoMeasure;
  for (int i = 0; i < count; ++i) {
    float height = 0.0f;
    if (surface == nullptr ||
        !surface->PickSurfaceHeight(points[i].x, points[i].z, kGroundPick, &height)) {
      // Set again because a failed pick may have written to height. A miss takes part in the
      // minimum as 0, so heights 12 and 8 with one miss give 0, while -3 with a miss gives -3.
      height = 0.0f;
    }
    lowest = std::min(lowest, height);
  }
  return lowest;
}

}  // namespace caldrix
