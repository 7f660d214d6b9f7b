#include "mesh/sweeppath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "foundation/math/angles.h"

namespace caldrix::detail {

namespace {

// Points closer than 0.1 to their neighbour are dropped (compared squared, with a margin for
// rounding).
constexpr float kMinPointDistanceSq = 0.010000001f;
// A segment this short has no usable direction.
constexpr float kMinSegmentLength = 0.01f;
// The widening at a sharp bend is capped at 1 / 0.05 = 20.
constexpr float kMinMitreCosine = 0.05f;

float DistanceSq(const Point3& a, const Point3& b) {
  const Point3 d = b - a;
  return Dot(d, d);
}

template <class T>
void EraseAt(std::vector<T>* values, size_t i) {
  if (values && i < values->size()) values->erase(values->begin() + static_cast<std::ptrdiff_t>(i));
}

void Clean(std::vector<Point3>& p, bool closed, std::vector<uint8_t>* flags,
           std::vector<float>* scales) {
  auto erase = [&](size_t i) {
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
    EraseAt(flags, i);
    EraseAt(scales, i);
  };
  size_t i = 0;
  while (i + 1 < p.size() && p.size() >= 3) {
    if (DistanceSq(p[i], p[i + 1]) < kMinPointDistanceSq) {
      // An open path keeps its end point where it was.
      erase(!closed && i + 2 == p.size() ? i : i + 1);
    } else {
      ++i;
    }
  }
  if (closed && p.size() >= 3 && DistanceSq(p.back(), p.front()) < kMinPointDistanceSq) {
    erase(p.size() - 1);
  }
}

bool ComputeDirections(const std::vector<Point3>& p, bool closed, std::vector<Point3>& d) {
  const size_t n = p.size();
  d.resize(n);
  for (size_t k = 0; k < n; ++k) {
    if (k + 1 == n && !closed) {
      d[k] = d[k - 1];
      continue;
    }
    d[k] = p[(k + 1) % n] - p[k];
    if (!(d[k].Normalize() >= kMinSegmentLength)) return false;
  }
  return true;
}

// The stretch that widens the profile by `scale` along the bend direction `bend`, given in the
// plane across the joint frame (tangent, up).
Matrix BendStretch(const Point3& tangent, const Point3& up, const Point3& bend, float scale) {
  Matrix view;
  view.SetLookAt({}, tangent, up);
  double x =
      double(bend.x) * view.m[0][0] + double(bend.y) * view.m[1][0] + double(bend.z) * view.m[2][0];
  double y =
      double(bend.x) * view.m[0][1] + double(bend.y) * view.m[1][1] + double(bend.z) * view.m[2][1];
  const double length = std::sqrt(x * x + y * y);
  if (length > 1e-5) {
    x /= length;
    y /= length;
  }
  float phi = static_cast<float>(std::acos(std::clamp(x, -1.0, 1.0)));
  if (y < 0) phi = -phi;
  Matrix stretch;
  stretch.RotateZ(-phi);
  if (scale != 1.0f) stretch.ScaleXYZ(scale, 1.0f, 1.0f);
  stretch.RotateZ(phi);
  return stretch;
}

void ComputeRings(SweepPath& path) {
  const std::vector<Point3>& p = path.points;
  const std::vector<Point3>& d = path.directions;
  const size_t n = p.size();
  const bool closed = path.closed;
  Point3 t = closed ? d[n - 1] : d[0];
  Point3 u{0.0f, 1.0f, 0.0f};
  MakeOrthogonalUp(t, u);
  path.rings.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const Point3& dPrev = d[k == 0 ? (closed ? n - 1 : 0) : k - 1];
    const Point3& dk = d[k];
    Point3 mitre = dPrev + dk;
    mitre.Normalize();
    Point3 axis = Cross(mitre, dk);
    Point3 jointT = t;
    Point3 jointU = u;
    Matrix stretch;
    if (!(axis == Point3{})) {
      axis.Normalize();
      Matrix turn;
      turn.RotateAxis(axis, std::acos(std::clamp(Dot(mitre, dk), -1.0f, 1.0f)));
      turn.TransformNormal(jointT, false);
      turn.TransformNormal(jointU, false);
      Point3 carried = jointU;
      MakeOrthogonalUp(jointT, jointU);
      if (closed || k + 1 < n) {
        const float scale = 1.0f / std::max(Dot(jointT, dk), kMinMitreCosine);
        Point3 bend = dk - dPrev;
        bend.Normalize();
        stretch = BendStretch(jointT, jointU, bend, scale);
        // The up turns on through the second half of the bend onto the next segment.
        turn.TransformNormal(carried, false);
        u = carried;
        t = dk;
        MakeOrthogonalUp(t, u);
      }
    }
    Matrix frame;
    frame.SetFrame(p[k], p[k] + jointT * 10.0f, jointU);
    path.rings[k] = stretch;
    path.rings[k].Multiply(frame);
  }
}

}  // namespace

bool BuildSweepPath(const std::vector<Point3>& path, bool closed, SweepPath& out,
                    std::vector<uint8_t>* flags, std::vector<float>* scales) {
  out.points = path;
  out.closed = closed;
  Clean(out.points, closed, flags, scales);
  if (out.points.size() < 2 || !ComputeDirections(out.points, closed, out.directions)) {
    return false;
  }
  ComputeRings(out);
  return true;
}

}  // namespace caldrix::detail
