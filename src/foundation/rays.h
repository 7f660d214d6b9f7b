#pragma once

#include <cmath>
#include <vector>

#include "foundation/box3.h"
#include "foundation/dbox3.h"
#include "foundation/dpoint3.h"
#include "foundation/plane.h"
#include "foundation/point2.h"
#include "foundation/point3.h"

// Ray tests against triangles, convex polygons and boxes, the base of every pick. A ray is an
// origin, a direction and a maximum distance; a hit at parameter t is origin + t·direction, so
// t is a distance only for a unit direction. A triangle (A, B, C) faces the side
// (B − A) × (C − A) points to; the culling tests miss triangles that face away from the ray.
// Not-finite input misses.

namespace caldrix {

namespace detail {

struct TriangleHit {
  double t;
  // u·det and v·det; the barycentric pair is these divided by det.
  double uDet;
  double vDet;
  double det;
  double u() const { return uDet / det; }
  double v() const { return vDet / det; }
};

// Room left for rounding when u + v ≤ 1 is judged on u·det + v·det instead of on the
// quotients: far above the few units in the last place that separate the two forms.
inline constexpr double kTriangleSumSlack = 1e-12;

// Möller–Trumbore with the division by the determinant. Every test is written in its
// accepting form so that NaN anywhere misses. Inline: tree walks test many triangles per ray.
//
// Division rounds monotonically and 1 is exact, so for finite x and |det| ≥ 1e-5 the quotient
// x/det lies in [0, 1] exactly when x lies between 0 and det: the bounds of u and v are
// tested on the numerators. (A quotient could round to zero only below 1e-300, far below any
// numerator that float input can give.) u + v ≤ 1 is decided on the numerators unless their
// sum lies within kTriangleSumSlack of det; there the quotients are formed and added as
// before. Only a hit pays a division, for its distance.
inline bool RayTriangle(const DPoint3& origin, const DPoint3& direction, double maxDistance,
                        bool cull, const DPoint3& a, const DPoint3& b, const DPoint3& c,
                        TriangleHit& out) {
  const DPoint3 e1 = b - a;
  const DPoint3 e2 = c - a;
  const DPoint3 p = Cross(direction, e2);
  const double det = Dot(p, e1);
  if (cull && !(det >= 1e-5)) return false;
  if (!(std::fabs(det) >= 1e-5)) return false;
  const DPoint3 t = origin - a;
  const double uDet = Dot(t, p);
  const bool positive = det > 0.0;
  if (!(positive ? uDet >= 0.0 && uDet <= det : uDet <= 0.0 && uDet >= det)) return false;
  const DPoint3 q = Cross(t, e1);
  const double vDet = Dot(direction, q);
  if (!(positive ? vDet >= 0.0 : vDet <= 0.0)) return false;
  const double sum = std::fabs(uDet + vDet);
  const double limit = std::fabs(det);
  if (!(sum <= limit * (1.0 + kTriangleSumSlack))) return false;
  if (sum >= limit * (1.0 - kTriangleSumSlack) && !(uDet / det + vDet / det <= 1.0)) return false;
  const double distance = Dot(e2, q) / det;
  if (!(distance >= 0.0 && distance <= maxDistance)) return false;
  out = {distance, uDet, vDet, det};
  return true;
}

}  // namespace detail

// Möller–Trumbore in double precision; t from 0 to `maxDistance`. `uv` receives the
// barycentric (u, v) of B and C.
inline bool IntersectRayTriangle(const Point3& origin, const Point3& direction, float maxDistance,
                                 bool cull, const Point3& a, const Point3& b, const Point3& c,
                                 Point3* hit = nullptr, Point2* uv = nullptr) {
  detail::TriangleHit h;
  const DPoint3 o = ToDPoint3(origin);
  const DPoint3 d = ToDPoint3(direction);
  if (!detail::RayTriangle(o, d, maxDistance, cull, ToDPoint3(a), ToDPoint3(b), ToDPoint3(c), h)) {
    return false;
  }
  if (hit) *hit = ToPoint3(o + d * h.t);
  if (uv) *uv = {static_cast<float>(h.u()), static_cast<float>(h.v())};
  return true;
}
// The culling test after a quick rejection of triangles wholly to one side of `box` (when
// given), with the triangle grown within its plane by `grow` when that is positive.
bool IntersectRayTriangleInBox(const Point3& origin, const Point3& direction, float maxDistance,
                               const Box3* box, const Point3& a, const Point3& b, const Point3& c,
                               Point3* hit = nullptr, Point2* uv = nullptr, float grow = 0.0f);
// The fan (p0, pi, pi+1) of a convex polygon, tested in order; the first hit counts.
bool IntersectRayPolygon(const Point3& origin, const Point3& direction, float maxDistance,
                         const Box3* box, const std::vector<Point3>& polygon, Point3* hit = nullptr,
                         float grow = 0.0f);

// The double version. A positive `grow` moves each corner by grow × (sum of its two unit edge
// normals), which moves an edge out by grow·(1 + cos φ), φ between the normals at its ends.
bool IntersectRayTriangleDouble(const DPoint3& origin, const DPoint3& direction, double maxDistance,
                                const DBox3* box, const DPoint3& a, const DPoint3& b,
                                const DPoint3& c, DPoint3* hit = nullptr, double grow = 0.0);
// The culling test without division until the distance.
bool IntersectRayTriangleDoubleCore(const DPoint3& origin, const DPoint3& direction,
                                    double maxDistance, const DPoint3& a, const DPoint3& b,
                                    const DPoint3& c, DPoint3* hit = nullptr);
bool IntersectRayPolygonDouble(const DPoint3& origin, const DPoint3& direction, double maxDistance,
                               const DBox3* box, const DPoint3* points, int count,
                               DPoint3* hit = nullptr, double grow = 0.0);

// Slab test by candidate planes. A ray starting inside hits at its origin; otherwise t must be
// at least 1e-5 and below `maxDistance`, and the hit may lie up to `tolerance` outside the
// face it meets.
bool IntersectRayBox(const Box3& box, const Point3& origin, const Point3& direction,
                     float maxDistance, Point3* hit = nullptr, float tolerance = 1e-5f);
bool IntersectRayBoxDouble(double minX, double minY, double minZ, double maxX, double maxY,
                           double maxZ, double originX, double originY, double originZ,
                           double directionX, double directionY, double directionZ,
                           double maxDistance);

// Where the infinite line through p0 and p1 meets the plane (not limited to the segment).
// False with out = (0, 0, 0) when the line is parallel to the plane.
bool IntersectSegmentPlane(const Point3& p0, const Point3& p1, const Plane& plane, Point3& out);

}  // namespace caldrix
