/*
 * Derives planes, facings and normals from corner points, and uses cross-product lengths and edge
 * normals to blend or widen triangles. The 3D polygon functions differ mainly in how they fetch
 * points: each hands an accessor to one Newell loop that sums in double. Facing is the sign of the
 * resulting b. No state is kept between calls.
 */
#include "foundation/math/triangles.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

namespace {

// Newell's sums over `count` points fetched by `at`, in double precision; the normal is
// normalized when longer than 1e-5 and d puts the first point on the plane.
template <class At>
DPlane NewellPlane(int count, At at) {
  DPoint3 n;
  for (int i = 0; i < count; ++i) {
    const DPoint3 p = at(i);
    // The modulo pairs the last point with the first to close the outline. Summing over every edge
    // still gives a normal when the first three corners lie on one line.
    const DPoint3 q = at((i + 1) % count);
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  n.Normalize();
  return {n.x, n.y, n.z, -Dot(n, at(0))};
}

double DLength(const DPoint3& v) { return std::sqrt(Dot(v, v)); }

}  // namespace

void ComputePolygonPlane(Plane& out, const Point3* points, int count) {
  if (count < 3) {
    out = {};
    return;
  }
  const DPlane p = NewellPlane(count, [points](int i) { return ToDPoint3(points[i]); });
  out = {static_cast<float>(p.a), static_cast<float>(p.b), static_cast<float>(p.c),
         static_cast<float>(p.d)};
}

void ComputePolygonPlane2D(Plane& out, const Point2* points, int count) {
  out = {};
  if (count < 3) return;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    const Point2& p = points[i];
    const Point2& q = points[(i + 1) % count];
    // This is the y term of Newell's sum, with z held in Point2::y. The square (0,0), (1,0),
    // (1,1), (0,1) sums to 0 − 2 + 0 + 0 = −2, so b becomes −1.
    sum += (static_cast<double>(p.y) - q.y) * (static_cast<double>(p.x) + q.x);
  }
  if (sum > 0.0) out.b = 1.0f;
  if (sum < 0.0) out.b = -1.0f;
}

void ComputePolygonDPlane(DPlane& out, const DPoint3* points, int count, int stride) {
  if (count < 3) {
    out = {};
    return;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(points);
  out = NewellPlane(count, [bytes, stride](int i) {
    return *reinterpret_cast<const DPoint3*>(bytes + static_cast<std::ptrdiff_t>(i) * stride);
  });
}

void ComputePolygonDPlaneFromPoints(DPlane& out, const Point3* points, int count) {
  if (count < 3) {
    out = {};
    return;
  }
  out = NewellPlane(count, [points](int i) { return ToDPoint3(points[i]); });
}

bool IsPolygonNormalUp(const std::vector<Point3>& points) { return PolygonFacing(points) > 0; }

int PolygonFacing(const std::vector<Point3>& points) {
  // Two points pass this test, get the zero plane and return 0, so IsPolygonNormalUp is false for
  // them.
  if (points.size() < 2) return 1;
  Plane plane;
  ComputePolygonPlane(plane, points.data(), static_cast<int>(points.size()));
  return plane.b > 0.0f ? 1 : plane.b < 0.0f ? -1 : 0;
}

void ComputeTriangleNormal(Point3& out, const Point3& a, const Point3& b, const Point3& c) {
  out = Cross(b - a, c - a);
  out.Normalize();
}

void ComputeTriangleNormalDouble(DPoint3& out, const DPoint3& a, const DPoint3& b,
                                 const DPoint3& c) {
  out = Cross(b - a, c - a);
  out.Normalize();
}

bool IsTriangleNonDegenerate(const Point3& a, const Point3& b, const Point3& c) {
  return IsTriangleNonDegenerateDouble(ToDPoint3(a), ToDPoint3(b), ToDPoint3(c));
}

bool IsTriangleNonDegenerateDouble(const DPoint3& a, const DPoint3& b, const DPoint3& c) {
  const DPoint3 n = Cross(b - a, c - a);
  // The squared limit means a cross product of length 1e-5, the length above which the double
  // normal is normalized.
  return Dot(n, n) > 1e-10;
}

void InterpolateOnTriangle(Point3& out, const MeshVertex& a, const MeshVertex& b,
                           const MeshVertex& c, const Point3& p) {
  const DPoint3 pa = ToDPoint3(a.position);
  const DPoint3 pb = ToDPoint3(b.position);
  const DPoint3 pc = ToDPoint3(c.position);
  const DPoint3 pp = ToDPoint3(p);
  const double area = DLength(Cross(pa - pc, pa - pb));
  if (area == 0.0) {
    out = a.normal;
    return;
  }
  // Both lengths are twice an area, so the factor cancels; at the centroid each weight is 1/3.
  // Lengths have no sign, so outside the triangle the weights sum to more than 1 and the
  // normalization below removes the excess.
  const double wa = DLength(Cross(pb - pp, pc - pp)) / area;
  const double wb = DLength(Cross(pa - pp, pc - pp)) / area;
  const double wc = DLength(Cross(pa - pp, pb - pp)) / area;
  DPoint3 n = ToDPoint3(a.normal) * wa + ToDPoint3(b.normal) * wb + ToDPoint3(c.normal) * wc;
  n.Normalize();
  out = ToPoint3(n);
}

namespace detail {

void TriangleEdgeNormals(const DPoint3& a, const DPoint3& b, const DPoint3& c, DPoint3 normals[3]) {
  DPoint3 n = Cross(b - a, c - b);
  n.Normalize();
  normals[0] = Cross(b - a, n);
  normals[1] = Cross(c - b, n);
  normals[2] = Cross(a - c, n);
  for (int i = 0; i < 3; ++i) normals[i].Normalize();
}

}  // namespace detail

void GrowTriangleInPlane(DPoint3 triangle[3], double distance) {
  DPoint3 e[3];  // AB, BC, CA
  // All edge normals are taken before any corner moves, because each corner needs its two original
  // edges.
  detail::TriangleEdgeNormals(triangle[0], triangle[1], triangle[2], e);
  // The corner moves along the bisector of its two edge normals, far enough that the edge
  // starting there moves out by exactly `distance`.
  auto move = [distance](const DPoint3& corner, const DPoint3& before, const DPoint3& after) {
    DPoint3 bisector = before + after;
    bisector.Normalize();
    // At a right angle the dot product is about 0.707, so the corner travels 1.414 times
    // `distance`. The floor of 1e-5 keeps the divisor positive at needle-sharp corners, where the
    // two normals nearly cancel.
    return corner + bisector * (distance / std::max(Dot(bisector, after), 1e-5));
  };
  triangle[0] = move(triangle[0], e[2], e[0]);
  triangle[1] = move(triangle[1], e[0], e[1]);
  triangle[2] = move(triangle[2], e[1], e[2]);
}

}  // namespace caldrix
