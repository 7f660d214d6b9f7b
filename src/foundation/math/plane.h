#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/point3.h"

namespace caldrix {

// The plane a·x + b·y + c·z + d = 0 with (a, b, c) of unit length, or all zero when built from
// degenerate input. The signed distance of p is a·p.x + b·p.y + c·p.z + d; the positive side is
// the side the normal points to.
struct Plane {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;

  // The plane through three points, facing the side (p1 - p0) × (p2 - p0) points to.
  // Collinear or coincident points give the zero plane.
  static Plane FromPoints(const Point3& p0, const Point3& p1, const Point3& p2) {
    Point3 n = Cross(p1 - p0, p2 - p0);
    n.Normalize();
    return {n.x, n.y, n.z, -Dot(n, p0)};
  }

  constexpr float Distance(const Point3& p) const { return a * p.x + b * p.y + c * p.z + d; }

  // The four-float form the polygon clipping functions take.
  constexpr Float4 ToFloat4() const { return {a, b, c, d}; }

  friend constexpr bool operator==(const Plane&, const Plane&) = default;
};

static_assert(sizeof(Plane) == sizeof(Float4));

}  // namespace caldrix
