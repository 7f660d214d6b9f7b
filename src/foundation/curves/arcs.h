#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dmatrix.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"
#include "foundation/surfaceheight.h"

// Circles and arcs through three points, the cardinal spline and the subdivision of point lists
// into smooth curves, and the polyline of an arc about a centre.
//
// The double arc code measures angles as bearings (GetBearing2DDouble): 0 along +y of the 2D
// frame, growing towards +x. An arc is its centre, radius and the bearings of its start,
// middle and end, arranged so that start <= end and middle <= end: it runs from start to end
// with growing bearing (clockwise in an x-right, y-up chart).

namespace caldrix {

struct Matrix;

// The radius of the ground-plane (x, z) circle through three points, 0 when there is none
// (coincident or collinear points). `centre` (optional) receives the centre at p0's height,
// or p0 itself when there is no circle.
float CircleThroughPoints(const Point3& p0, const Point3& p1, const Point3& p2,
                          Point3* centre = nullptr);
double CircleThroughPointsDouble(const DPoint3& p0, const DPoint3& p1, const DPoint3& p2,
                                 DPoint3* centre = nullptr);
// The same in the (x, y) plane.
double CircleThroughPoints2DDouble(const DPoint2& p0, const DPoint2& p1, const DPoint2& p2,
                                   DPoint2* centre = nullptr);

// The arc from a through b to c. When the three points run anticlockwise, a and c are swapped
// (and `reversed` set) so that the arc always runs with growing bearing. Outputs are
// optional. True when there is a circle (radius > 0); otherwise the centre is a.
bool ArcThroughPoints(const DPoint2& a, const DPoint2& b, const DPoint2& c,
                      DPoint2* centre = nullptr, double* startBearing = nullptr,
                      double* middleBearing = nullptr, double* endBearing = nullptr,
                      bool* reversed = nullptr, double* radius = nullptr);

// The arc through three points in any plane. `frame` maps the plane of the points onto the
// local XZ plane (local y = 0) and `inverseFrame` back; `centre` is in frame coordinates
// (x, 0, z) and the bearings measure on the local (x, z). Returns the radius, 0 for collinear
// points (then frames are the identity, the centre (0, 0, 0) and bearings and flag 0).
double ArcThroughPoints3D(const DPoint3& a, const DPoint3& b, const DPoint3& c, DMatrix& frame,
                          DMatrix& inverseFrame, DPoint3& centre, double* startBearing = nullptr,
                          double* middleBearing = nullptr, double* endBearing = nullptr,
                          bool* reversed = nullptr);

// The middle point (world coordinates) of the arc of the given signed radius from a to c in
// the plane of a, b and c, for editing an arc by typing its radius. A radius smaller than half
// the chord gives the half circle; collinear points give b.
void ArcMidpointForRadius(DPoint3& out, const DPoint3& a, const DPoint3& b, const DPoint3& c,
                          double radius);

// The point at t in [0, 1] on the cardinal spline segment from p1 to p2 (p0 and p3 are the
// neighbours). Tension 0 gives the Catmull-Rom curve, 1 a zero tangent (a corner).
void EvalCardinalSpline(Point3& out, const Point3& p0, const Point3& p1, const Point3& p2,
                        const Point3& p3, float t, float tension1, float tension2);

// Replaces `out` by the cardinal spline through the points, `samples` points per segment
// (t = 0, 1/(samples - 1), ... 1; fewer than 2 samples write only each segment's start).
// smoothFlags (one per point, may be null): nonzero = smooth point, zero = corner (without
// flags every point is smooth); the ends of an open list with flags are corners. `matrix`
// (may be null) moves the points first. heightMode: 0 keeps the spline's heights, 1 to 4 put
// each point on the surface picked through `surface` (0 on a miss or without a surface), 5
// on height 0. Without keepDuplicates a point within 1e-5 of the previous one on every axis
// is not repeated, and a closed list does not repeat its first point at the end.
void SubdivideSpline(const std::vector<Point3>& points, const std::vector<int32_t>* smoothFlags,
                     std::vector<Point3>& out, bool closed, const Matrix* matrix, int heightMode,
                     int samples, bool keepDuplicates,
                     const SurfaceHeightSource* surface = GetSurfaceHeightSource());

// Replaces `out` by a smooth polyline of the arc about `centre` in the ground plane from angle
// `start` to `end` (angles from +Z towards +X about Y: the point is centre + (r sin a, 0,
// r cos a)): sixteen control points on the arc (a full circle when end - start is 2 pi),
// subdivided with `samples` points per segment.
void BuildArcPolyline(const Point3& centre, std::vector<Point3>& out, float start, float end,
                      float radius, int samples);

}  // namespace caldrix
