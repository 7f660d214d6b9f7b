#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/dbox3.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/plane.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Ray tests against triangles, convex polygons and boxes, the base of every pick. A ray is an
// origin, a direction and a maximum distance; a hit at parameter t is origin + t·direction, so
// t is a distance only for a unit direction. A triangle (A, B, C) faces the side
// (B − A) × (C − A) points to; the culling tests miss triangles that face away from the ray.
// Not-finite input misses.

namespace caldrix {

namespace detail {

// Two doubles in one vector register (GCC and Clang vector extensions: lane-wise IEEE
// arithmetic, the same roundings as scalar code). SSE2, which every x86-64 has, holds them.
// There is no second version for AVX chosen at start: processors with 128-bit units split its
// wider registers in two, its three-operand forms save only register copies, which renaming
// already makes free, and a call through a pointer costs more than the inlined test saves.
typedef double Double2 __attribute__((vector_size(16)));
typedef float Float4 __attribute__((vector_size(16)));

// A point's axes as the pairs (x, y) and (y, z), each read from memory in one piece: the
// products below build every other pair they need from these two with few shuffles.
struct AxisPairs {
  Double2 xy;
  Double2 yz;
};

// Floats widen exactly. On x86-64 each pair is one packed conversion straight from memory
// (converted from a register, it would also take the shuffle unit, which the products below
// need for their own pairs). A loop that tests one ray against many triangles converts the
// ray on every test: a caller that has many passes the ray in doubles (see the tree walk).
[[gnu::always_inline]] inline AxisPairs LoadAxisPairs(const Point3& p) {
  static_assert(sizeof(Point3) == 3 * sizeof(float));
#if defined(__clang__)
  // Clang makes one packed conversion of a two-lane one, reading memory itself.
  typedef float Float2 __attribute__((vector_size(8)));
  const char* bytes = reinterpret_cast<const char*>(&p);
  Float2 xy, yz;
  std::memcpy(&xy, bytes, sizeof xy);
  std::memcpy(&yz, bytes + sizeof(float), sizeof yz);
  return {__builtin_convertvector(xy, Double2), __builtin_convertvector(yz, Double2)};
#elif defined(__SSE2__)
  // GCC splits a two-lane conversion into two scalar ones, and does not fold the load into
  // the packed one: the instruction is written out, reading the two floats where they lie.
  typedef char Bytes8[8];
  Double2 xy, yz;
  asm("cvtps2pd %1, %0" : "=x"(xy) : "m"(*reinterpret_cast<const Bytes8*>(&p.x)));
  asm("cvtps2pd %1, %0" : "=x"(yz) : "m"(*reinterpret_cast<const Bytes8*>(&p.y)));
  return {xy, yz};
#else
  return {Double2{p.x, p.y}, Double2{p.y, p.z}};
#endif
}

[[gnu::always_inline]] inline AxisPairs LoadAxisPairs(const DPoint3& p) {
  static_assert(sizeof(DPoint3) == 3 * sizeof(double));
  const char* bytes = reinterpret_cast<const char*>(&p);
  AxisPairs pairs;
  std::memcpy(&pairs.xy, bytes, sizeof pairs.xy);
  std::memcpy(&pairs.yz, bytes + sizeof(double), sizeof pairs.yz);
  return pairs;
}

[[gnu::always_inline]] inline AxisPairs operator-(const AxisPairs& a, const AxisPairs& b) {
  return {a.xy - b.xy, a.yz - b.yz};
}

// The products of Möller–Trumbore for the ray (origin, direction) and the triangle (A, B, C),
// from float or double points, each the textbook expression term for term:
//   e1 = B − A, e2 = C − A, t = origin − A, p = direction × e2, q = t × e1,
//   det = p·e1, u·det = t·p, v·det = direction·q, t·det = e2·q.
// Every lane of every vector operation is one of these scalar operations with the same
// operands in the same order (each dot product summed x, y, z; y differences and cross
// product components formed twice, with the same bits), so every rounding is that of the
// scalar form. The first half (det and u·det) needs only p, so that the common miss is decided
// before q is formed. Always inline: as a call it would cost more than it saves.
class TriangleProducts {
 public:
  template <class R, class P>
  [[gnu::always_inline]] TriangleProducts(const R& origin, const R& direction, const P& a,
                                          const P& b, const P& c) {
    const AxisPairs pa = LoadAxisPairs(a);
    d_ = LoadAxisPairs(direction);
    e1_ = LoadAxisPairs(b) - pa;
    e2_ = LoadAxisPairs(c) - pa;
    t_ = LoadAxisPairs(origin) - pa;
  }

  // (det, u·det) = p·(e1, t).
  [[gnu::always_inline]] Double2 DetAndU() const { return CrossDots(d_, e2_, e1_, t_); }

  // (t·det, v·det) = q·(e2, direction).
  [[gnu::always_inline]] Double2 TAndV() const { return CrossDots(t_, e1_, e2_, d_); }

  // origin + t·direction in double, rounded to float: (x, y) and (y, z) side by side. The
  // direction is still at hand; the origin is converted again, which costs no more than
  // keeping its pairs through the products.
  [[gnu::always_inline]] Point3 PointAt(const Point3& origin, double t) const {
    const AxisPairs o = LoadAxisPairs(origin);
    const Double2 xy = o.xy + d_.xy * Double2{t, t};
    const Double2 yz = o.yz + d_.yz * Double2{t, t};
#if defined(__SSE2__)
    // Both pairs rounded and written over each other: y is the same expression in both, so
    // it is written twice with the same bits, and z needs no shuffle out of its lane.
    const Float4 roundedXY = __builtin_ia32_cvtpd2ps(xy);
    const Float4 roundedYZ = __builtin_ia32_cvtpd2ps(yz);
    Point3 point;
    char* bytes = reinterpret_cast<char*>(&point);
    std::memcpy(bytes, &roundedXY, 2 * sizeof(float));
    std::memcpy(bytes + sizeof(float), &roundedYZ, 2 * sizeof(float));
    return point;
#else
    return {static_cast<float>(xy[0]), static_cast<float>(xy[1]), static_cast<float>(yz[1])};
#endif
  }

 private:
  // (m·f, m·g) with m = a × b, from the pairs alone: (m.x, m.y) and (m.y, m.z) take two shuffled
  // pairs, (a.z, a.x) and (b.z, b.x), and no broadcast; the x and y terms of both dot products
  // come from two products of (m.x, m.y), regrouped by lane, the z terms from m.z twice.
  [[gnu::always_inline]] static Double2 CrossDots(const AxisPairs& a, const AxisPairs& b,
                                                  const AxisPairs& f, const AxisPairs& g) {
    const Double2 aZX = __builtin_shufflevector(a.yz, a.xy, 1, 2);
    const Double2 bZX = __builtin_shufflevector(b.yz, b.xy, 1, 2);
    const Double2 mXY = a.yz * bZX - aZX * b.yz;
    const Double2 mYZ = aZX * b.xy - a.xy * bZX;
    const Double2 xyF = mXY * f.xy;
    const Double2 xyG = mXY * g.xy;
    const Double2 x = __builtin_shufflevector(xyF, xyG, 0, 2);
    const Double2 y = __builtin_shufflevector(xyF, xyG, 1, 3);
    const Double2 z =
        __builtin_shufflevector(mYZ, mYZ, 1, 1) * __builtin_shufflevector(f.yz, g.yz, 1, 3);
    return x + y + z;
  }

  AxisPairs d_, e1_, e2_, t_;
};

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
[[gnu::always_inline]] inline bool RayTriangle(const TriangleProducts& products, double maxDistance,
                                               bool cull, TriangleHit& out) {
  Double2 first = products.DetAndU();
  if (!(cull ? first[0] >= 1e-5 : std::fabs(first[0]) >= 1e-5)) return false;
  const bool flip = !cull && first[0] < 0.0;
  if (flip) first = -first;
  const double det = first[0], uDet = first[1];
  if (!(uDet >= 0.0 && uDet <= det)) return false;
  Double2 second = products.TAndV();
  if (flip) second = -second;
  const double tDet = second[0], vDet = second[1];
  if (!(vDet >= 0.0)) return false;
  const double sum = uDet + vDet;
  if (!(sum < det * (1.0 - kTriangleSumSlack))) {
    if (!(sum <= det * (1.0 + kTriangleSumSlack))) return false;
    if (!(uDet / det + vDet / det <= 1.0)) return false;
  }
  const double distance = tDet / det;
  if (!(distance >= 0.0 && distance <= maxDistance)) return false;
  out = {distance, uDet, vDet, det};
  return true;
}

template <class R, class P>
[[gnu::always_inline]] inline bool RayTriangle(const R& origin, const R& direction,
                                               double maxDistance, bool cull, const P& a,
                                               const P& b, const P& c, TriangleHit& out) {
  return RayTriangle(TriangleProducts(origin, direction, a, b, c), maxDistance, cull, out);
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
  const detail::TriangleProducts products(origin, direction, a, b, c);
  detail::TriangleHit h;
  if (!detail::RayTriangle(products, maxDistance, cull, h)) return false;
  if (hit) *hit = products.PointAt(origin, h.t);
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
  const detail::TriangleProducts products(origin, direction, a, b, c);
  const detail::Double2 first = products.DetAndU();
  const double det = first[0], uDet = first[1];
  if (!(det >= 1e-5)) return false;
  if (!(uDet >= 0.0 && uDet <= det)) return false;
  const detail::Double2 second = products.TAndV();
  const double tDet = second[0], vDet = second[1];
  if (!(vDet >= 0.0 && uDet + vDet <= det)) return false;
  const double distance = tDet / det;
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
