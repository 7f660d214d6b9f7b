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

// Two doubles in one vector register (GCC and Clang vector extensions: lane-wise IEEE
// arithmetic, the same roundings as scalar code). SSE2, which every x86-64 has, holds them.
typedef double Double2 __attribute__((vector_size(16)));

// The four products of Möller–Trumbore: the determinant, u·det, v·det and t·det.
struct TriangleProducts {
  double det;
  double uDet;
  double vDet;
  double tDet;
};

// Computes the products for the ray (origin, direction) and the triangle (A, B, C), from float
// or double points (a float widens exactly). Each product is the textbook expression, term for
// term:
//   e1 = B − A, e2 = C − A, t = origin − A, p = direction × e2, q = t × e1,
//   det = p·e1, u·det = t·p, v·det = direction·q, t·det = e2·q.
// The two cross products run side by side in the lanes of one register (lane 0 p, lane 1 q),
// and so do the dot products in pairs (det with v·det, u·det with t·det): about half the
// instructions of the scalar form, with the same roundings in every lane. Always inline: as a
// call it would cost more than it saves.
template <class R, class P>
[[gnu::always_inline]] inline TriangleProducts ComputeTriangleProducts(const R& origin,
                                                                       const R& direction,
                                                                       const P& a, const P& b,
                                                                       const P& c) {
  // Per axis: ray (direction, origin), corners (C, B) and A in both lanes.
  const Double2 ray[3] = {Double2{direction.x, origin.x}, Double2{direction.y, origin.y},
                          Double2{direction.z, origin.z}};
  const Double2 cb[3] = {Double2{c.x, b.x}, Double2{c.y, b.y}, Double2{c.z, b.z}};
  const Double2 aa[3] = {Double2{a.x, a.x}, Double2{a.y, a.y}, Double2{a.z, a.z}};
  Double2 left[3], right[3];
  for (int i = 0; i < 3; ++i) {
    left[i] = __builtin_shufflevector(ray[i], ray[i] - aa[i], 0, 3);  // (direction, t)
    right[i] = cb[i] - aa[i];                                         // (e2, e1)
  }
  // (p, q) = (direction, t) × (e2, e1).
  const Double2 cross[3] = {left[1] * right[2] - left[2] * right[1],
                            left[2] * right[0] - left[0] * right[2],
                            left[0] * right[1] - left[1] * right[0]};
  // (p, q)·(e1, direction) and (p, q)·(t, e2), summed x, y, z as the scalar dot product.
  Double2 withFirst[3], withSecond[3];
  for (int i = 0; i < 3; ++i) {
    withFirst[i] = cross[i] * __builtin_shufflevector(right[i], left[i], 1, 2);
    withSecond[i] = cross[i] * __builtin_shufflevector(left[i], right[i], 1, 2);
  }
  const Double2 first = withFirst[0] + withFirst[1] + withFirst[2];      // (det, v·det)
  const Double2 second = withSecond[0] + withSecond[1] + withSecond[2];  // (u·det, t·det)
  return {first[0], second[0], first[1], second[1]};
}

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

// Möller–Trumbore with the division by the determinant, from float or double points. Every
// test is written in its accepting form so that NaN anywhere misses. Inline: tree walks test
// many triangles per ray.
//
// A negative determinant (no culling) is turned positive with its three products: negation
// is exact, and each quotient, and the sum of two, keeps its bits when both its terms change
// sign. Division rounds monotonically and 1 is exact, so for finite x and det ≥ 1e-5 the
// quotient x/det lies in [0, 1] exactly when x lies between 0 and det: the bounds of u and v
// are tested on the numerators. (A quotient could round to zero only below 1e-300, far below
// any numerator that float input can give.) u + v ≤ 1 is decided on the numerators unless
// their sum lies within kTriangleSumSlack of det; there the quotients are formed and added as
// before. Only a hit pays a division, for its distance.
template <class R, class P>
[[gnu::always_inline]] inline bool RayTriangle(const R& origin, const R& direction,
                                               double maxDistance, bool cull, const P& a,
                                               const P& b, const P& c, TriangleHit& out) {
  TriangleProducts k = ComputeTriangleProducts(origin, direction, a, b, c);
  if (!(cull ? k.det >= 1e-5 : std::fabs(k.det) >= 1e-5)) return false;
  if (!cull && k.det < 0.0) k = {-k.det, -k.uDet, -k.vDet, -k.tDet};
  if (!(k.uDet >= 0.0 && k.uDet <= k.det && k.vDet >= 0.0)) return false;
  const double sum = k.uDet + k.vDet;
  if (!(sum < k.det * (1.0 - kTriangleSumSlack))) {
    if (!(sum <= k.det * (1.0 + kTriangleSumSlack))) return false;
    if (!(k.uDet / k.det + k.vDet / k.det <= 1.0)) return false;
  }
  const double distance = k.tDet / k.det;
  if (!(distance >= 0.0 && distance <= maxDistance)) return false;
  out = {distance, k.uDet, k.vDet, k.det};
  return true;
}

// IntersectRayTriangleDouble with a box or a growth.
bool RayTriangleDoubleInBoxOrGrown(const DPoint3& origin, const DPoint3& direction,
                                   double maxDistance, const DBox3* box, const DPoint3& a,
                                   const DPoint3& b, const DPoint3& c, DPoint3* hit, double grow);

}  // namespace detail

// Möller–Trumbore in double precision; t from 0 to `maxDistance`. `uv` receives the
// barycentric (u, v) of B and C. Always inline, so that a constant `cull` and null outputs
// fold away in loops over many triangles.
[[gnu::always_inline]] inline bool IntersectRayTriangle(const Point3& origin,
                                                        const Point3& direction, float maxDistance,
                                                        bool cull, const Point3& a, const Point3& b,
                                                        const Point3& c, Point3* hit = nullptr,
                                                        Point2* uv = nullptr) {
  detail::TriangleHit h;
  if (!detail::RayTriangle(origin, direction, maxDistance, cull, a, b, c, h)) return false;
  if (hit) *hit = ToPoint3(ToDPoint3(origin) + ToDPoint3(direction) * h.t);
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

// The culling test without division until the distance, u + v ≤ 1 judged as u·det + v·det ≤ det.
inline bool IntersectRayTriangleDoubleCore(const DPoint3& origin, const DPoint3& direction,
                                           double maxDistance, const DPoint3& a, const DPoint3& b,
                                           const DPoint3& c, DPoint3* hit = nullptr) {
  const detail::TriangleProducts k = detail::ComputeTriangleProducts(origin, direction, a, b, c);
  if (!(k.det >= 1e-5)) return false;
  if (!(k.uDet >= 0.0 && k.uDet <= k.det)) return false;
  if (!(k.vDet >= 0.0 && k.uDet + k.vDet <= k.det)) return false;
  const double distance = k.tDet / k.det;
  if (!(distance >= 0.0 && distance <= maxDistance)) return false;
  if (hit) *hit = origin + direction * distance;
  return true;
}
// The double version. A positive `grow` moves each corner by grow × (sum of its two unit edge
// normals), which moves an edge out by grow·(1 + cos φ), φ between the normals at its ends.
inline bool IntersectRayTriangleDouble(const DPoint3& origin, const DPoint3& direction,
                                       double maxDistance, const DBox3* box, const DPoint3& a,
                                       const DPoint3& b, const DPoint3& c, DPoint3* hit = nullptr,
                                       double grow = 0.0) {
  if (box || grow > 0.0) {
    return detail::RayTriangleDoubleInBoxOrGrown(origin, direction, maxDistance, box, a, b, c, hit,
                                                 grow);
  }
  return IntersectRayTriangleDoubleCore(origin, direction, maxDistance, a, b, c, hit);
}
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
