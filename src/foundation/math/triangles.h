#pragma once

#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/plane.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Polygon planes by Newell's method, triangle normals, degeneracy tests, attribute
// interpolation on a triangle and the growing of a triangle within its plane.

namespace caldrix {

// The plane of a polygon by Newell's method (sums in double precision); the normal is
// normalized when longer than 1e-5 and the plane passes through the first point. Fewer than 3
// points give the zero plane.
void ComputePolygonPlane(Plane& out, const Point3* points, int count);
// For ground points (x, z) stored in Point2: normal (0, +1, 0), (0, -1, 0) or zero by the
// winding, d = 0. Counter-clockwise in a chart with x right and z up faces down.
void ComputePolygonPlane2D(Plane& out, const Point2* points, int count);
// `points` are `stride` bytes apart (vertex arrays of several layouts).
void ComputePolygonDPlane(DPlane& out, const DPoint3* points, int count, int stride);
void ComputePolygonDPlaneFromPoints(DPlane& out, const Point3* points, int count);
// True when the polygon faces up (b > 0); also true for fewer than 2 points.
bool IsPolygonNormalUp(const std::vector<Point3>& points);
// Which way the polygon faces: 1 up (b > 0), -1 down (b < 0), 0 when it has no area seen from
// above (b = 0: fewer than three points, or all of them on one line in plan). Fewer than 2
// points count as up.
int PolygonFacing(const std::vector<Point3>& points);

// The unit normal of (b − a) × (c − a); zero for a degenerate triangle.
void ComputeTriangleNormal(Point3& out, const Point3& a, const Point3& b, const Point3& c);
// The same in double precision; a cross product of length at most 1e-5 stays unnormalized.
void ComputeTriangleNormalDouble(DPoint3& out, const DPoint3& a, const DPoint3& b,
                                 const DPoint3& c);
// True when ‖(b − a) × (c − a)‖² exceeds 1e-10.
bool IsTriangleNonDegenerate(const Point3& a, const Point3& b, const Point3& c);
bool IsTriangleNonDegenerateDouble(const DPoint3& a, const DPoint3& b, const DPoint3& c);

// The normal at p, weighted from the three vertices' normals by the areas of the
// sub-triangles opposite them (p need not lie inside), normalized when longer than 1e-5.
// A zero-area triangle gives the first vertex's normal.
void InterpolateOnTriangle(Point3& out, const MeshVertex& a, const MeshVertex& b,
                           const MeshVertex& c, const Point3& p);

// Moves each corner so that every edge moves outwards by `distance` within the triangle's
// plane (a negative distance shrinks the triangle).
void GrowTriangleInPlane(DPoint3 triangle[3], double distance);

namespace detail {
// The unit normals of the edges A–B, B–C and C–A within the triangle's plane, each pointing
// away from the opposite corner (the growing rules of the ray tests share them).
void TriangleEdgeNormals(const DPoint3& a, const DPoint3& b, const DPoint3& c, DPoint3 normals[3]);
}  // namespace detail

}  // namespace caldrix
