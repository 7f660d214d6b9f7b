#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "foundation/surfaceheight.h"

// Measures and queries over point lists: orientation, containment, lengths and areas, walking
// along a polyline by distance, nearest points and crossings.
//
// A closed polyline has an implied segment from its last point back to the first (the list
// never repeats the first point). Ground-plane (XZ) functions ignore y for distances and
// tests and interpolate it where they return points.

namespace caldrix {

class Polyline;

// --- Orientation and containment --------------------------------------------------------------

// True when twice the signed area, sum of (y_i + y_j)(x_i - x_j), is negative (the polygon runs
// clockwise in an x-right, y-up chart). False below 3 points. Summed in float.
bool IsPolygonNegative2D(const std::vector<Point2>& points);
// The same summed in double precision.
bool IsPolygonNegative2DDouble(const std::vector<DPoint2>& points);
// The same over the x and y of each point, in double precision.
bool IsPolygonNegative2DFromDPoint3(const std::vector<DPoint3>& points);

// Even-odd test. Points on the right or top edge of a polygon count as inside, on its left or
// bottom edge as outside, so that tiles sharing an edge never both claim a point. False below
// 3 points.
bool IsPointInPolygon2D(const std::vector<Point2>& polygon, const Point2& point);
// The same over the (x, z) of the polyline's points, with the point given as (x, z). The
// closed flag is not looked at: callers check it first.
bool IsPointInPolygonXZ(const Polyline& polyline, const Point2& point);

// Even-odd test in double precision over a polygon whose x and y values are read through two
// pointers with a stride of three doubles (so a DPoint3 list can be tested on (x, y) or on
// (x, z)). `nearEdge` (optional) is set when the point lies within 0.01 of the infinite line
// through some edge (not only the edge itself). False below 3 points.
bool PointInPolygonDistanceDouble(double px, double py, const double* xs, const double* ys,
                                  int count, bool* nearEdge);

// --- Lengths and areas --------------------------------------------------------------------------

// Sum of the segment lengths, with the closing segment when `closed`; 0 for an empty list.
float GetPolylineLength(const std::vector<Point3>& points, bool closed);
float GetPolylineLength2D(const std::vector<Point2>& points, bool closed);
// Ground-plane (x, z) lengths; `count` points read from `points`.
float GetPolylineLengthXZ(const Point3* points, int count, bool closed);

// Unsigned ground-plane area of the polygon, summed in double precision; 0 below 3 points.
float GetPolygonAreaXZ(const std::vector<Point3>& points);

// --- Walking along a polyline -----------------------------------------------------------------
//
// A walk keeps a cursor between calls: the segment where it stands and the distance along the
// polyline at that segment's start. Successive queries with growing distances go on from the
// cursor; reset it to (0, 0) to start over. A cursor outside the list also starts over.

// The point at arc length `s` (3D lengths). Beyond the end the last point is returned (on a
// closed polyline too, never a point on the first side again). With `stopFlags` (one byte per
// point) the walk does not run past a flagged vertex within one call: it returns that vertex
// and moves the cursor to (vertex, s), so the next call measures on from the vertex. An empty
// list gives (0, 0, 0).
void GetPolylinePointAtDistance(const std::vector<Point3>& points, float s, Point3& out,
                                int& cursorIndex, float& cursorDistance, bool closed,
                                const uint8_t* stopFlags = nullptr);
// The same walk with ground-plane lengths; y is interpolated.
void GetPolylinePointAtDistanceXZ(const std::vector<Point3>& points, float s, Point3& out,
                                  int& cursorIndex, float& cursorDistance, bool closed);
// Open polylines only, in double precision. An empty list gives (0, 0) and resets the cursor.
void GetPolylinePointAtDistance2DDouble(const std::vector<DPoint2>& points, double s, DPoint2& out,
                                        int& cursorIndex, double& cursorDistance);
// As the 2D double walk in 3D, with the interpolation clamped to the segment.
void GetPolylinePointAtDistanceDouble(const std::vector<DPoint3>& points, double s, DPoint3& out,
                                      int& cursorIndex, double& cursorDistance);

// --- Nearest points and crossings ------------------------------------------------------------

// The point of the polyline nearest to `query`. With ignoreY the search is in the ground plane
// but the point returned still has the polyline's interpolated y. Optional outputs: the
// distance (9999999 when no segment was tested, i.e. an open list of fewer than 2 points, when
// `out` is the query itself), the segment index (0 when none) and the segment parameter before
// clamping. The first of equally near segments wins.
void FindClosestPointOnPolyline(Point3& out, const Point3& query, const std::vector<Point3>& points,
                                bool closed, float* distance = nullptr, int* segment = nullptr,
                                float* parameter = nullptr, bool ignoreY = false);

// Where the ground projection of `point` lies along the polyline, as a fraction of the
// polyline's ground length in [0, 1]. 0 for an empty list.
float GetFractionAlongPolyline(const Point3& point, const std::vector<Point3>& points, bool closed);

// Where a straight cut from `a` to `b` first meets the outline (taken as closed) in the ground
// plane: the index of the outline segment whose crossing lies nearest to `a`, or -1. On a hit
// `out` is the crossing (y = 0) and `distanceSquared` its squared ground distance from `a`; it
// starts at 9999999 squared. Without a hit `out` is unchanged.
int FindNearestCrossingXZ(const Point3& a, const Point3& b, const std::vector<Point3>& outline,
                          Point3& out, float& distanceSquared);

// Whether FindNearestCrossingXZ counts a crossing of the cut a–b with the one segment c–d: the
// same test, segment by segment, for callers that find the segments to test themselves.
bool CutCrossesSegmentXZ(const Point3& a, const Point3& b, const Point3& c, const Point3& d);

// The lowest surface height under the points, from vertical picks with the filter 0x30000
// (terrain and ground objects) through `surface` (the installed one by default). A miss counts
// as height 0; no points (or no surface) give 0.
float GetLowestSceneHeight(const Point3* points, int count,
                           const SurfaceHeightSource* surface = GetSurfaceHeightSource());

}  // namespace caldrix
