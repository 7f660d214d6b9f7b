#include "foundation/curves/curvetessellate.h"

#include <algorithm>
#include <cmath>

#include "foundation/check.h"
#include "foundation/curves/curve.h"
#include "foundation/math/dpoint3.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/surfaceheight.h"

namespace caldrix {

namespace detail {

bool SampleArcHalf(const Point3& a, const Point3& b, const Point3& c, bool firstHalf, int count,
                   std::vector<Point3>& out) {
  const DPoint3 da{a.x, a.y, a.z}, db{b.x, b.y, b.z}, dc{c.x, c.y, c.z};
  // Collinear test on unit directions, so that it does not depend on the arc's size.
  DPoint3 u = dc - da, v = db - da;
  u.Normalize();
  v.Normalize();
  const DPoint3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  if (!(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) > 1e-5)) return false;

  // A frame in the arc's plane with e1 towards b and e2 on c's side, so that a, b and c follow
  // each other with growing angle.
  const DPoint3 ab = db - da, ac = dc - da;
  DPoint3 e1 = ab;
  const double abLength = e1.Normalize();
  DPoint3 normal{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
  if (abLength == 0.0 || normal.Normalize() == 0.0) return false;
  const DPoint3 e2{normal.y * e1.z - normal.z * e1.y, normal.z * e1.x - normal.x * e1.z,
                   normal.x * e1.y - normal.y * e1.x};
  const double cx = ac.x * e1.x + ac.y * e1.y + ac.z * e1.z;
  const double cy = ac.x * e2.x + ac.y * e2.y + ac.z * e2.z;
  if (!(cy > 0.0)) return false;
  const double mx = abLength * 0.5;
  const double my = (cx * cx + cy * cy - abLength * cx) / (2.0 * cy);
  const double radius = std::sqrt(mx * mx + my * my);
  if (!(radius >= 1e-5) || !std::isfinite(radius)) return false;

  constexpr double kTwoPi = 6.283185307179586;
  const auto angleOf = [&](double x, double y) { return std::atan2(y - my, x - mx); };
  const double angleA = angleOf(0.0, 0.0);
  const auto after = [&](double angle) {
    double d = std::fmod(angle - angleA, kTwoPi);
    if (d < 0.0) d += kTwoPi;
    return angleA + d;
  };
  const double angleB = after(angleOf(abLength, 0.0));
  const double angleC = after(angleOf(cx, cy));
  const double from = firstHalf ? angleA : angleB;
  const double to = firstHalf ? angleB : angleC;
  const Point3& start = firstHalf ? a : b;
  const Point3& end = firstHalf ? b : c;

  count = std::max(count, 2);
  out.reserve(out.size() + static_cast<size_t>(count));
  out.push_back(start);
  // Equal angle steps by rotating the radius vector (in double precision the drift over 200
  // steps stays far below float resolution).
  const double step = (to - from) / (count - 1);
  const double cosStep = std::cos(step), sinStep = std::sin(step);
  double rx = radius * std::cos(from), ry = radius * std::sin(from);
  for (int m = 1; m < count - 1; ++m) {
    const double nx = rx * cosStep - ry * sinStep;
    ry = rx * sinStep + ry * cosStep;
    rx = nx;
    const double x = mx + rx, y = my + ry;
    out.push_back({static_cast<float>(da.x + e1.x * x + e2.x * y),
                   static_cast<float>(da.y + e1.y * x + e2.y * y),
                   static_cast<float>(da.z + e1.z * x + e2.z * y)});
  }
  out.push_back(end);
  return true;
}

}  // namespace detail

namespace {

constexpr float kNoValue = Curve::kNoValue;

// Reusable buffers and the settings of one tessellation run.
struct Tessellation {
  bool useIds = false;
  std::vector<PolylineVertexInfo>* vertexInfo = nullptr;
  float maxChord = kNoValue;
  int heightMode = 0;
  float heightRule = kNoValue;
  uint32_t pickMask = 0;
  const SurfaceHeightSource* surface = nullptr;

  std::vector<Point3> samples;
  std::vector<float> params;
  OpenPolylineSimplifier simplifier;

  // Puts the samples onto the surface below them by the height rule.
  void ApplyHeights() {
    if (heightMode < 1 || heightMode > 5) return;
    for (Point3& p : samples) {
      const float s = SurfaceHeightAt(surface, heightMode, p.x, p.z, pickMask);
      if (heightRule == kNoValue) {
        p.y += s;
      } else if (heightRule == -kNoValue) {
        p.y = std::max(p.y, s);
      } else {
        p.y = std::max(s, heightRule);
      }
    }
  }

  // Drops the points the tolerance allows, with their parameters.
  void Simplify(float tolerance, bool protectEnds) {
    if (tolerance == kNoValue || samples.size() < 3) return;
    simplifier.Simplify(samples, &params, tolerance, maxChord, protectEnds);
  }

  void Emit(std::vector<Point3>& out, int32_t sourceId, int32_t type) {
    out.insert(out.end(), samples.begin(), samples.end());
    if (!vertexInfo) return;
    for (float t : params) vertexInfo->push_back({sourceId, t, type});
  }

  // Forward differencing in single precision; the last sample lands exactly on q.
  void SampleCubic(const Point3& p, const Point3& c0, const Point3& c1, const Point3& q,
                   int count) {
    const float dt = 1.0f / static_cast<float>(count - 1);
    const float dt2 = dt * dt, dt3 = dt2 * dt;
    const Point3 a = q - 3.0f * c1 + 3.0f * c0 - p;
    const Point3 b = 3.0f * (p - 2.0f * c0 + c1);
    const Point3 c = 3.0f * (c0 - p);
    Point3 d1 = a * dt3 + b * dt2 + c * dt;
    Point3 d2 = a * (6.0f * dt3) + b * (2.0f * dt2);
    const Point3 d3 = a * (6.0f * dt3);
    // Every sample is written below: only growth needs filling.
    samples.resize(static_cast<size_t>(count));
    params.resize(static_cast<size_t>(count));
    Point3* sample = samples.data();
    float* param = params.data();
    // The running values stay in registers: choosing between `at` and q by reference would
    // keep `at` in memory and stall every step on reading it back.
    Point3 at = p;
    float t = 0.0f;
    for (int m = 0; m < count - 1; ++m) {
      sample[m] = at;
      param[m] = t;
      at = at + d1;
      d1 = d1 + d2;
      d2 = d2 + d3;
      t += dt;
    }
    sample[count - 1] = q;
    param[count - 1] = t;
  }

  void Cubic(std::vector<Point3>& out, const Point3& p, const Point3& c0, const Point3& c1,
             const Point3& q, int count, float tolerance, int32_t sourceId, int32_t type) {
    SampleCubic(p, c0, c1, q, count);
    ApplyHeights();
    Simplify(tolerance, false);
    Emit(out, sourceId, type);
  }

  // The half of the arc a-b-c from a to b (firstHalf) or from b to c.
  void ArcHalf(std::vector<Point3>& out, const Point3& a, const Point3& b, const Point3& c,
               bool firstHalf, int count, float tolerance, int32_t sourceId) {
    if (tolerance != kNoValue) {
      // Shallow arcs keep more points: down to a tenth of the tolerance for a straight one.
      Point3 u1 = b - a, u2 = c - b;
      u1.Normalize();
      u2.Normalize();
      const float straightness = std::fabs(Dot(u1, u2));
      if (straightness > 0.93969f) {
        tolerance = std::max(tolerance, 0.005f) *
                    (1.0f - 0.9f * (straightness - 0.93969f) / (1.0f - 0.93969f));
      }
    }
    const Point3& from = firstHalf ? a : b;
    const Point3& to = firstHalf ? b : c;
    samples.clear();
    if (!detail::SampleArcHalf(a, b, c, firstHalf, count, samples)) {
      Cubic(out, from, from, to, to, count, tolerance, sourceId, CurvePoint::kFreeCubic);
      return;
    }
    params.clear();
    const int k = static_cast<int>(samples.size());
    for (int m = 0; m < k; ++m) params.push_back(static_cast<float>(m) / static_cast<float>(k - 1));
    ApplyHeights();
    Simplify(tolerance, vertexInfo != nullptr);
    Emit(out, sourceId, CurvePoint::kArc);
  }
};

float LegLength(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return std::sqrt(Dot(d, d));
}

// A handle within 1e-5 of its point, or any handle of a corner, is the point itself.
Point3 InnerControl(const CurvePoint& p, const Point3& handle) {
  if (p.type == CurvePoint::kCorner || Point3::IsNear(handle, p.position, 1e-5f)) {
    return p.position;
  }
  return handle;
}

}  // namespace

void Curve::Tessellate(std::vector<Point3>& out, bool useIds,
                       std::vector<PolylineVertexInfo>* vertexInfo, float maxChord, int heightMode,
                       int fixedSteps, float tolerance, float heightRule, uint32_t pickMask,
                       const SurfaceHeightSource* surface) const {
  out.clear();
  const int n = static_cast<int>(points.size());
  if (n == 0) return;
  Tessellation run;
  run.useIds = useIds;
  run.vertexInfo = vertexInfo;
  run.maxChord = maxChord;
  run.heightMode = heightMode;
  run.heightRule = heightRule;
  run.pickMask = pickMask;
  run.surface = surface;
  const float adaptiveTolerance = tolerance == kNoValue ? 0.005f : tolerance;
  // Callers ask for tens of steps; a count beyond this is a caller's error, not a wish.
  constexpr int kMostFixedSteps = 1 << 16;
  CALDRIX_CHECK(fixedSteps <= kMostFixedSteps);
  fixedSteps = std::min(fixedSteps, kMostFixedSteps);

  for (int i = 0; i < n; ++i) {
    int j = i + 1;
    if (j == n) {
      if (!closed) break;
      j = 0;
    }
    const CurvePoint& p = points[i];
    const CurvePoint& q = points[j];
    const bool lastOfOpen = !closed && j == n - 1;
    const Point3 c0 = InnerControl(p, p.handleOut);
    const Point3 c1 = InnerControl(q, q.handleIn);

    int count = 0;
    float segmentTolerance = kNoValue;
    if (fixedSteps > 0) {
      count = lastOfOpen ? fixedSteps : fixedSteps + 1;
    } else {
      segmentTolerance = adaptiveTolerance;
      if (maxChord != kNoValue) {
        count = 200;
      } else {
        const float polygon =
            4.0f * (LegLength(p.position, c0) + LegLength(c0, c1) + LegLength(c1, q.position));
        // round() is half away from zero; a length that is not a number samples coarsely.
        count =
            std::isfinite(polygon) ? static_cast<int>(std::min(std::round(polygon), 200.0f)) : 12;
        count = std::clamp(count, 12, 200);
      }
      if (useIds && p.id == -1) count = 2;
    }
    // A segment needs both of its ends (one fixed step on an open curve's last segment).
    count = std::max(count, 2);

    int32_t type = p.type;
    if (type == CurvePoint::kFreeCubic && !p.IsCorner()) type = CurvePoint::kSmoothCubic;
    const int32_t sourceId = useIds ? p.id : i;

    if (p.id == -1) {
      run.Cubic(out, p.position, p.position, q.position, q.position, count, segmentTolerance,
                sourceId, type);
    } else if (IsValidArcPoint(i)) {
      run.ArcHalf(out, points[i > 0 ? i - 1 : n - 1].position, p.position, q.position, false, count,
                  segmentTolerance, sourceId);
    } else if (IsValidArcPoint(j)) {
      run.ArcHalf(out, p.position, q.position, points[(j + 1) % n].position, true, count,
                  segmentTolerance, sourceId);
    } else {
      run.Cubic(out, p.position, c0, c1, q.position, count, segmentTolerance, sourceId, type);
    }

    // The next segment starts on the same point.
    if (!lastOfOpen) {
      out.pop_back();
      if (vertexInfo) vertexInfo->pop_back();
    }
  }
}

void GetCornerFlags(const std::vector<PolylineVertexInfo>& vertexInfo,
                    std::vector<uint8_t>& flags) {
  flags.assign(vertexInfo.size(), 0);
  for (size_t i = 0; i < vertexInfo.size(); ++i) {
    const PolylineVertexInfo& info = vertexInfo[i];
    if (info.t == 0.0f && (info.type == CurvePoint::kCorner ||
                           info.type == CurvePoint::kFreeCubic || info.type == CurvePoint::kArc)) {
      flags[i] = 1;
    }
  }
}

}  // namespace caldrix
