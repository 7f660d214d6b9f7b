/*
 * Tests rays against triangles, polygon fans and boxes, and lines against planes. Triangle tests
 * first drop triangles wholly beyond one side of an optional box, then grow the rest if asked, and
 * leave the intersection itself to the inline routines of the header. Polygons are split into
 * triangles that go through the same path. Both box tests share one template, and nothing is kept
 * between calls.
 */
#include "foundation/math/rays.h"

#include <cmath>

#include "foundation/math/triangles.h"

namespace caldrix {

namespace {

// True when all three values lie below `low` or all above `high`.
template <class T>
bool AllOutside(T a, T b, T c, T low, T high) {
  // The comparisons are strict, so a triangle that merely touches a face of the box is kept. NaN
  // compares false and is not rejected here; the ray test that follows turns it into a miss.
  return (a < low && b < low && c < low) || (a > high && b > high && c > high);
}

// A quick rejection only: a triangle that passes a corner of the box without touching it can
// survive, because no single axis separates the two.
template <class B, class P>
bool TriangleOutsideBox(const B& box, const P& a, const P& b, const P& c) {
  return AllOutside(a.x, b.x, c.x, box.minX, box.maxX) ||
         AllOutside(a.z, b.z, c.z, box.minZ, box.maxZ) ||
         AllOutside(a.y, b.y, c.y, box.minY, box.maxY);
}

// The slab test shared by the float and double versions.
template <class T>
bool RayBox(const T (&min)[3], const T (&max)[3], const T (&origin)[3], const T (&direction)[3],
            T maxDistance, T tolerance, T (*hit)[3]) {
  T candidate[3];
  bool middle[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    middle[i] = false;
    // On each axis where the origin lies outside, only the nearer face can be the entry, so one
    // candidate plane per axis is enough.
    if (origin[i] < min[i]) {
      candidate[i] = min[i];
      inside = false;
    } else if (origin[i] > max[i]) {
      candidate[i] = max[i];
      inside = false;
    } else if (origin[i] >= min[i] && origin[i] <= max[i]) {
      middle[i] = true;
    } else {
      return false;  // NaN in the origin or the box
    }
  }
  // A start inside counts as a hit whatever the direction and `maxDistance` are.
  if (inside) {
    if (hit) {
      for (int i = 0; i < 3; ++i) (*hit)[i] = origin[i];
    }
    return true;
  }
  T t[3];
  for (int i = 0; i < 3; ++i) {
    // -1 marks an axis that offers no entry plane. If the origin is outside on an axis along which
    // the ray does not move, the range check on the hit point below decides that axis.
    t[i] = (!middle[i] && direction[i] != 0) ? (candidate[i] - origin[i]) / direction[i] : T(-1);
  }
  // The ray is inside the box only after crossing the last of its candidate planes, hence the
  // largest t. For the box 0..1, origin (-1, 0.5, -2) and direction (1, 0, 1), t is (1, -1, 2), so
  // z is chosen and the hit is (1, 0.5, 0).
  int axis = 0;
  for (int i = 1; i < 3; ++i) {
    if (t[i] > t[axis]) axis = i;
  }
  if (!(t[axis] >= T(1e-5) && t[axis] < maxDistance)) return false;
  T point[3];
  for (int i = 0; i < 3; ++i) {
    if (i == axis) {
      // Taking the plane's own coordinate keeps the hit exactly on the face, free of rounding.
      point[i] = candidate[i];
      continue;
    }
    point[i] = origin[i] + t[axis] * direction[i];
    if (!(point[i] >= min[i] - tolerance && point[i] <= max[i] + tolerance)) return false;
  }
  if (hit) {
    for (int i = 0; i < 3; ++i) (*hit)[i] = point[i];
  }
  return true;
}

}  // namespace

bool IntersectRayTriangleInBox(const Point3& origin, const Point3& direction, float maxDistance,
                               const Box3* box, const Point3& a, const Point3& b, const Point3& c,
                               Point3* hit, Point2* uv, float grow) {
  // The box is compared with the triangle before growth, so `grow` does not bring back a triangle
  // rejected here.
  if (box && TriangleOutsideBox(*box, a, b, c)) return false;
  DPoint3 triangle[3] = {ToDPoint3(a), ToDPoint3(b), ToDPoint3(c)};
  if (grow > 0.0f) GrowTriangleInPlane(triangle, grow);
  detail::TriangleHit h;
  const DPoint3 o = ToDPoint3(origin);
  const DPoint3 d = ToDPoint3(direction);
  if (!detail::RayTriangle(o, d, maxDistance, true, triangle[0], triangle[1], triangle[2], h)) {
    return false;
  }
  // The point is computed in double and rounded once at the end. With growth, u and v below refer
  // to the enlarged triangle.
  if (hit) *hit = ToPoint3(o + d * h.t);
  if (uv) *uv = {static_cast<float>(h.u()), static_cast<float>(h.v())};
  return true;
}

bool IntersectRayPolygon(const Point3& origin, const Point3& direction, float maxDistance,
                         const Box3* box, const std::vector<Point3>& polygon, Point3* hit,
                         float grow) {
  // Five corners give three triangles, and fewer than three give none. Writing i + 1 < size()
  // instead of i < size() - 1 keeps an empty polygon from wrapping the unsigned size.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    if (IntersectRayTriangleInBox(origin, direction, maxDistance, box, polygon[0], polygon[i],
                                  polygon[i + 1], hit, nullptr, grow)) {
      return true;
    }
  }
  return false;
}

namespace detail {

bool RayTriangleDoubleInBoxOrGrown(const DPoint3& origin, const DPoint3& direction,
                                   double maxDistance, const DBox3* box, const DPoint3& a,
                                   const DPoint3& b, const DPoint3& c, DPoint3* hit, double grow) {
  if (box && TriangleOutsideBox(*box, a, b, c)) return false;
  // `grow` is 0 when the caller gave only a box; the negated form sends NaN the same way.
  if (!(grow > 0.0))
    return IntersectRayTriangleDoubleCore(origin, direction, maxDistance, a, b, c, hit);
  DPoint3 e[3];  // AB, BC, CA
  TriangleEdgeNormals(a, b, c, e);
  // Each corner moves along the normals of the two edges that meet in it, so A takes those of CA
  // and AB. At a right angle with `grow` 0.1, both edges move out by 0.1.
  return IntersectRayTriangleDoubleCore(origin, direction, maxDistance, a + (e[2] + e[0]) * grow,
                                        b + (e[0] + e[1]) * grow, c + (e[1] + e[2]) * grow, hit);
}

}  // namespace detail

bool IntersectRayPolygonDouble(const DPoint3& origin, const DPoint3& direction, double maxDistance,
                               const DBox3* box, const DPoint3* points, int count, DPoint3* hit,
                               double grow) {
  for (int i = 1; i + 1 < count; ++i) {
    if (IntersectRayTriangleDouble(origin, direction, maxDistance, box, points[0], points[i],
                                   points[i + 1], hit, grow)) {
      return true;
    }
  }
  return false;
}

bool IntersectRayBox(const Box3& box, const Point3& origin, const Point3& direction,
                     float maxDistance, Point3* hit, float tolerance) {
  const float min[3] = {box.minX, box.minY, box.minZ};
  const float max[3] = {box.maxX, box.maxY, box.maxZ};
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  float point[3];
  // The local array keeps the caller's `hit` untouched on a miss.
  if (!RayBox(min, max, o, d, maxDistance, tolerance, &point)) return false;
  if (hit) *hit = {point[0], point[1], point[2]};
  return true;
}

bool IntersectRayBoxDouble(double minX, double minY, double minZ, double maxX, double maxY,
                           double maxZ, double originX, double originY, double originZ,
                           double directionX, double directionY, double directionZ,
                           double maxDistance) {
  const double min[3] = {minX, minY, minZ};
  const double max[3] = {maxX, maxY, maxZ};
  const double o[3] = {originX, originY, originZ};
  const double d[3] = {directionX, directionY, directionZ};
  // T is spelled out because it cannot be deduced from a null `hit`.
  return RayBox<double>(min, max, o, d, maxDistance, 1e-5, nullptr);
}

bool IntersectSegmentPlane(const Point3& p0, const Point3& p1, const Plane& plane, Point3& out) {
  const Point3 n{plane.a, plane.b, plane.c};
  const Point3 d = p1 - p0;
  const float c = Dot(d, n);
  // Also catches p0 equal to p1, and NaN. A line that is only nearly parallel passes and can give
  // a point very far away.
  if (!(std::fabs(c) > 0.0f)) {
    out = {};
    return false;
  }
  // From (0, 3, 0) to (0, 1, 0) against the plane (0, 1, 0, -2), c is -2 and t is 0.5, giving (0,
  // 2, 0). The normal's length cancels out in the quotient, so it need not be 1.
  const float t = -(Dot(n, p0) + plane.d) / c;
  out = p0 + d * t;
  return true;
}

}  // namespace caldrix
