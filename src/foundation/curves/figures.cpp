/*
 * Builds ground-plane figures as Bezier control points, and arcs about the vertical axis as plain
 * polylines. A rounded rectangle sends each corner through FilletCorner, which leaves the arc to
 * BuildArcCurve, and then joins the pieces into one outline. The ellipse scales a fixed four-point
 * table instead. The point sweeps share SweepAngles and differ in precision and smallest derived
 * count. Curve builders overwrite their output list, while sweeps append to theirs.
 */
#include "foundation/curves/figures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "foundation/math/angles.h"
#include "foundation/math/lines.h"

namespace caldrix {

namespace {

// Handle factors of a Bezier arc, relative to the distance from an end point to where the two
// end tangents meet: the first suits the steps of 45 to 67 degrees, the second the quarter
// circle.
constexpr double kArcHandleFactorNarrow = 0.635127493739128;
constexpr double kArcHandleFactorQuarter = 0.5522847771644592;

// A derived sweep never holds more points than a curve can.
constexpr int kMaxSweepPointCount = 1 << 16;

CurvePoint FigurePointAt(const Point3& position) {
  CurvePoint point;
  point.position = position;
  point.handleIn = position;
  point.handleOut = position;
  point.type = CurvePoint::kFreeCubic;
  return point;
}

Point3 FigureOnArc(const Point3& centre, double radius, double angle) {
  return {static_cast<float>(centre.x + radius * std::sin(angle)), centre.y,
          static_cast<float>(centre.z + radius * std::cos(angle))};
}

// Reversing the order also reverses travel, so the handle that led into a point now leads out of
// it; without the swap the segments would bend by the wrong handles.
void ReverseFigurePoints(std::vector<CurvePoint>& points) {
  std::reverse(points.begin(), points.end());
  for (CurvePoint& point : points) std::swap(point.handleIn, point.handleOut);
}

// Uses the number of whole steps as the point count, so the real spacing is wider than
// ArcAngleStep: 92 degrees is 18.4 steps, giving 18 points and 17 gaps of about 5.4 degrees. The
// cap comes before the cast, so a huge sweep cannot overflow the int.
int DerivedSweepCount(double sweep, int minimum) {
  const double steps = std::abs(sweep) / static_cast<double>(ArcAngleStep);
  if (steps < minimum) return minimum - 1;
  return static_cast<int>(std::min(steps, static_cast<double>(kMaxSweepPointCount)));
}

// The sweep shared by the three SweepPointAroundY versions; `emit` receives each angle.
template <typename Emit>
void SweepAngles(double start, double end, int count, int minimum, Emit emit) {
  if (!std::isfinite(start) || !std::isfinite(end)) return;
  if (count < 0) count = DerivedSweepCount(end - start, minimum);
  if (count == 0) return;
  if (count == 1) {
    emit(start);
    return;
  }
  const double step = (end - start) / (count - 1);
  // Each angle is computed from the start, so rounding does not build up, and the last one is
  // exactly the end angle.
  for (int i = 0; i < count; ++i) emit(i == count - 1 ? end : start + i * step);
}

}  // namespace

// Takes one point per 45 degrees of sweep plus one, with a minimum of three: 200 degrees gives 200
// / 45 + 1 = 5.4, so 5 points in 4 steps of 50 degrees. Quarter-circle steps appear only when
// maxPoints cuts the count, as for a full circle limited to 5 points.
void BuildArcCurve(const Point3& centre, double radius, double start, double end,
                   std::vector<CurvePoint>& out, int maxPoints) {
  out.clear();
  const double sweep = end - start;
  if (!std::isfinite(sweep) || !std::isfinite(radius)) return;
  out.push_back(FigurePointAt(FigureOnArc(centre, radius, start)));
  const double quarter = static_cast<double>(kPiF / 4.0f);
  int count = 3;
  if (std::abs(sweep) / quarter + 1.0 > 3.0) {
    count =
        static_cast<int>(std::min(std::abs(sweep) / quarter + 1.0, static_cast<double>(INT_MAX)));
  }
  // At least two points remain whatever maxPoints says, which keeps the division by count - 1
  // valid.
  count = std::min(count, std::max(maxPoints, 2));
  const double step = sweep / (count - 1);
  const double factor = std::abs(step) < static_cast<double>(67.0f * kPiF / 180.0f)
                            ? kArcHandleFactorNarrow
                            : kArcHandleFactorQuarter;

  double previousAngle = start;
  for (int i = 1; i < count; ++i) {
    const double angle = i == count - 1 ? end : previousAngle + step;
    const DPoint3 previous = ToDPoint3(out.back().position);
    CurvePoint point = FigurePointAt(FigureOnArc(centre, radius, angle));
    const DPoint3 current = ToDPoint3(point.position);
    // The circle's tangents at both points: perpendicular to the radius in the ground plane.
    const DPoint3 previousTangent{std::cos(previousAngle), 0.0, -std::sin(previousAngle)};
    const DPoint3 currentTangent{std::cos(angle), 0.0, -std::sin(angle)};
    DPoint3 onPrevious, onCurrent;
    const bool crossed = ClosestPointsOfLinesDouble(previous, previous + previousTangent, current,
                                                    current + currentTangent, onPrevious, onCurrent,
                                                    nullptr, nullptr, false);
    const DPoint3 gap = onCurrent - onPrevious;
    if (!crossed || !(std::sqrt(Dot(gap, gap)) < 0.01)) {
      // The tangents do not meet (a half turn in one step): the ends with flat handles.
      out.resize(count, point);
      break;
    }
    // The outgoing handle depends on the next point, so it is set here, before the push, while
    // back() is still the previous point. On a quarter circle of radius 1 the tangents meet at
    // distance 1 and the handles are 0.5523 long.
    out.back().handleOut = ToPoint3(previous + (onPrevious - previous) * factor);
    point.handleIn = ToPoint3(current + (onPrevious - current) * factor);
    out.push_back(point);
    previousAngle = angle;
  }
  for (CurvePoint& point : out) point.UpdateTypeFromHandles();
}

// Finds the tangent points at radius / tan(theta / 2) from the corner and the arc centre on the
// bisector. With radius 1 and edges along +X and +Z from the origin, they are (1, 0, 0), (0, 0, 1)
// and centre (1, 0, 1). Edge lengths play no part, so the caller has to limit the radius, as
// BuildRoundRectCurve does.
bool FilletCorner(const Point3& previous, const Point3& corner, const Point3& next, float radius,
                  std::vector<CurvePoint>& out, bool chamfer) {
  out.clear();
  if (!(radius >= 0.01f)) return false;
  const Point3 a{corner.x, 0.0f, corner.z};
  const Point3 toPrevious{previous.x - a.x, 0.0f, previous.z - a.z};
  const Point3 toNext{next.x - a.x, 0.0f, next.z - a.z};
  // The sign tells which way the corner turns. The edges are ordered so that the arc from t1 to t2
  // has a rising angle either way; the reversal at the end restores the caller's direction.
  const float s = (toPrevious.x * toNext.z - toNext.x * toPrevious.z) * 0.5f;
  Point3 d1 = s >= 0.0f ? toPrevious : toNext;
  Point3 d2 = s >= 0.0f ? toNext : toPrevious;
  d1.Normalize();
  d2.Normalize();

  const float theta = std::acos(std::clamp(Dot(d1, d2), -1.0f, 1.0f));
  // The floor on the tangent limits t to 100 times the radius when the edges almost fold back on
  // each other.
  const float t = radius / std::max(std::tan(theta * 0.5f), 0.01f);
  const Point3 t1 = a + d1 * t;
  const Point3 t2 = a + d2 * t;
  Point3 bisector = d1 + d2;
  bisector.Normalize();
  const Point3 centre = a + bisector * std::sqrt(t * t + radius * radius);

  if (chamfer) {
    out.push_back(FigurePointAt(t1));
    out.push_back(FigurePointAt(t2));
  } else {
    float a1 = GetHeadingXZ(t1 - centre) + kHalfPiF;
    const float a2 = GetHeadingXZ(t2 - centre) + kHalfPiF;
    // Keeps the sweep short and rising: angles of 180 and -90 degrees become -180 and -90, a sweep
    // of 90 instead of -270.
    if (a1 > a2) a1 -= kTwoPiF;
    BuildArcCurve(centre, radius, a1, a2, out, INT_MAX);
  }
  if (s < 0.0f) ReverseFigurePoints(out);
  for (CurvePoint& point : out) point.UpdateTypeFromHandles();
  return true;
}

float BuildRoundRectCurve(const Box3& rect, float radius, std::vector<CurvePoint>& out) {
  out.clear();
  if (rect.minX > rect.maxX || rect.minZ > rect.maxZ) return 0.0f;
  float r = std::min(radius, 0.5f * std::min(rect.maxX - rect.minX, rect.maxZ - rect.minZ));
  // Also turns a negative or NaN radius into 0, which leaves sharp corners.
  if (!(r >= 0.0f)) r = 0.0f;
  const Point3 corners[4] = {{rect.minX, 0.0f, rect.minZ},
                             {rect.minX, 0.0f, rect.maxZ},
                             {rect.maxX, 0.0f, rect.maxZ},
                             {rect.maxX, 0.0f, rect.minZ}};
  std::vector<CurvePoint> fillet;
  for (int i = 0; i < 4; ++i) {
    if (!FilletCorner(corners[(i + 3) % 4], corners[i], corners[(i + 1) % 4], r, fillet, false)) {
      CurvePoint point = FigurePointAt(corners[i]);
      point.type = CurvePoint::kCorner;
      fillet.assign(1, point);
    }
    for (const CurvePoint& point : fillet) {
      // Roundings of half the side meet: one point carries both handles.
      if (!out.empty() && Point3::IsNear(out.back().position, point.position, 1e-4f)) {
        // The kept point has its incoming handle from the earlier corner and takes the outgoing
        // one from this corner. A 4 by 2 rectangle with radius 1 starts from 12 points and merges
        // one pair on each short side, leaving 10.
        out.back().handleOut = point.handleOut;
        out.back().type = CurvePoint::kFreeCubic;
        out.back().UpdateTypeFromHandles();
        continue;
      }
      out.push_back(point);
    }
  }
  // The last corner may end where the first began; the front point takes over the incoming handle
  // before the duplicate is dropped.
  if (out.size() > 1 && Point3::IsNear(out.back().position, out.front().position, 1e-4f)) {
    out.front().handleIn = out.back().handleIn;
    out.front().type = CurvePoint::kFreeCubic;
    out.front().UpdateTypeFromHandles();
    out.pop_back();
  }
  return r;
}

void BuildEllipseCurve(const Box3& rect, std::vector<CurvePoint>& out) {
  constexpr float kA = 1.000055193901062f;
  constexpr float kB = 0.9987358450889587f;
  constexpr float kC = 0.5534268617630005f;
  // Each row holds position, incoming handle and outgoing handle, in the order -X, +Z, +X, -Z, the
  // same way round as BuildRoundRectCurve. As kA is just above 1, a half width of 5 puts the
  // points about 0.0003 outside the rectangle.
  const Point3 unit[4][3] = {
      {{-kA, 0, 0}, {-kB, 0, -kC}, {-kB, 0, kC}},
      {{0, 0, kA}, {-kC, 0, kB}, {kC, 0, kB}},
      {{kA, 0, 0}, {kB, 0, kC}, {kB, 0, -kC}},
      {{0, 0, -kA}, {kC, 0, -kB}, {-kC, 0, -kB}},
  };
  const double halfX = (static_cast<double>(rect.maxX) - rect.minX) / 2;
  const double halfZ = (static_cast<double>(rect.maxZ) - rect.minZ) / 2;
  const double cx = (static_cast<double>(rect.minX) + rect.maxX) / 2;
  const double cy = (static_cast<double>(rect.minY) + rect.maxY) / 2;
  const double cz = (static_cast<double>(rect.minZ) + rect.maxZ) / 2;
  auto place = [&](const Point3& p) {
    return Point3{static_cast<float>(p.x * halfX + cx), static_cast<float>(cy),
                  static_cast<float>(p.z * halfZ + cz)};
  };
  out.resize(4);
  for (int i = 0; i < 4; ++i) {
    out[i].type = CurvePoint::kSmoothCubic;
    out[i].position = place(unit[i][0]);
    out[i].handleIn = place(unit[i][1]);
    out[i].handleOut = place(unit[i][2]);
  }
}

void SweepPointAroundY(const Point3& centre, std::vector<Point3>& out, float start, float end,
                       float radius, int count) {
  const float r = radius < 1e-5f ? 1.0f : radius;
  SweepAngles(start, end, count, 3, [&](double angle) {
    const float a = static_cast<float>(angle);
    out.push_back({centre.x + r * std::sin(a), centre.y, centre.z + r * std::cos(a)});
  });
}

// The minimum of 7 gives short arcs more points than the float version: 22 degrees is 4.4 steps,
// so 6 points here but 4 there.
void SweepPointAroundYDouble(const DPoint3& centre, std::vector<DPoint3>& out, double start,
                             double end, double radius, int count) {
  const double r = radius < 1e-5 ? 1.0 : radius;
  SweepAngles(start, end, count, 7, [&](double a) {
    out.push_back({centre.x + r * std::sin(a), centre.y, centre.z + r * std::cos(a)});
  });
}

void SweepPointAroundYDouble2D(const DPoint2& centre, std::vector<DPoint2>& out, double start,
                               double end, double radius) {
  const double r = radius < 1e-5 ? 1.0 : radius;
  SweepAngles(start, end, -1, 7, [&](double a) {
    out.push_back({centre.x + r * std::sin(a), centre.y + r * std::cos(a)});
  });
}

}  // namespace caldrix
