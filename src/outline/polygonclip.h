#pragma once

#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/float4.h"
#include "foundation/math/plane.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Cutting of point lists by planes, lines and boxes: open polylines and segments by planes,
// clip-space segments by the view volume, ground polygons and segments by lines and boxes,
// and mesh and double polygons split at a plane. The functions keep no state, write only into
// the lists the caller passes, and may run on several threads at once on separate data.
//
// Side classification: a signed distance below -1e-5 is behind (-1), above +1e-5 in front
// (+1), otherwise on (0). The double splitters compare with the float 1e-5 widened to double.

namespace caldrix {

// The distance within which a point counts as lying on a plane or line.
inline constexpr float kSideTolerance = 1e-5f;

// -1 behind, +1 in front, 0 on: the side of a signed distance with the given tolerance. NaN
// counts as on.
constexpr int ClassifySide(double distance, double tolerance) {
  return distance < -tolerance ? -1 : (distance > tolerance ? 1 : 0);
}

// A 2D line a·x + b·y + c = 0; the signed distance of (x, y) is a·x + b·y + c.
struct Line2D {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;

  constexpr float Distance(const Point2& p) const { return a * p.x + b * p.y + c; }

  friend constexpr bool operator==(const Line2D&, const Line2D&) = default;
};

// Keeps the part of the open polyline where the plane distance is ≥ 0 and returns the number
// of points written to `out`, which must have room for 2·count − 1 points. There is no edge
// from the last point back to the first: a stretch that leaves the kept side and comes back
// becomes the straight step between its exit and entry crossings.
int ClipPolylineByPlane(const Point3* points, int count, Point3* out, const Plane& plane);

// Sutherland-Hodgman clip of the closed polygon by one plane: keeps the part where the plane
// distance is >= 0, inserting the crossings, and returns the number of points written to
// `out`, which must have room for 2·count points (count + 1 for a convex polygon).
int ClipPolygonByPlane(const Point3* points, int count, Point3* out, const Plane& plane);

// Clips the open polyline by each plane in turn. True when at least 2 points remain (the list
// holds them); otherwise the list is emptied, the remaining planes are not applied and the
// result is false. With no planes the list stays as it is when it holds at least 2 points.
bool ClipPolylineByPlanes(std::vector<Point3>& polyline, const Plane* planes, int planeCount);

// Clips the segment a–b to the front (or on) side of every plane, moving a or b to the
// crossings; later planes see the moved ends. `clipped` is set when an end moved. False when
// nothing survives: an end behind a plane while the other is behind or on it.
bool ClipSegmentByPlanes(Point3& a, Point3& b, const Plane* planes, int planeCount, bool& clipped);

// Clips a clip-space segment to the view volume, given the clip bits (ClipCode) of its ends.
// True when both ends end up inside (ends that were outside moved onto the boundary); false
// as soon as the two codes share a bit. Each end uses each of the six planes at most once.
// Allocates nothing: it runs for every segment of every wide line drawn.
bool ClipSegmentHomogeneous(Float4& a, Float4& b, int codeA, int codeB);

// Clips a polygon by an axis line: axis 0 tests x, 1 tests y; keptSide +1 keeps coordinates
// above `value`, -1 below. `out` is emptied first and stays empty when no vertex lies strictly
// on the kept side.
void ClipPolygon2DByAxisLine(const std::vector<Point2>& polygon, std::vector<Point2>& out, int axis,
                             float value, int keptSide);

// Clips the polygon to the box in place; it becomes empty when fewer than 3 points remain.
void ClipPolygon2DToBox(std::vector<Point2>& polygon, const Box2& box);

// Appends the segment a–b, or its two parts, to the lists as consecutive point pairs: the
// parts in front of or on the line to `front`, the parts behind it to `back`.
void SplitSegmentByLine2D(const Point2& a, const Point2& b, const Line2D& line,
                          std::vector<Point2>& front, std::vector<Point2>& back);

// Sorts the pieces of the segments (consecutive point pairs) into those inside the convex
// polygon and those outside it, appending point pairs. The inside of a polygon given
// clockwise (x right, y up) is behind all its edge lines; pieces on an edge line count as
// outside, so a counter-clockwise polygon has no inside. Zero-length edges bound nothing.
void SplitSegmentsByConvexPolygon2D(const std::vector<Point2>& segments,
                                    const std::vector<Point2>& polygon,
                                    std::vector<Point2>& outside, std::vector<Point2>& inside);

// Splits a mesh polygon at the axis plane position[axis] = value (axis 0, 1, 2 for x, y, z):
// the part above goes to `above`, the part below to `below` (both emptied first). A polygon
// wholly on one side is copied to that side; one lying in the plane leaves both empty. A
// vertex on the plane between vertices of different sides is followed by a crossing vertex at
// the same place; they are not merged.
void SplitVerticesByAxis(const std::vector<MeshVertex>& polygon, std::vector<MeshVertex>& above,
                         std::vector<MeshVertex>& below, int axis, float value);

// Splits a double polygon at the plane. Returns +1 or -1, leaving the lists untouched, when no
// vertex lies strictly on the other side; 0 when it was split (both lists filled) or lies in
// the plane (both lists emptied). Polygons of up to 32 vertices need no heap work.
int SplitDPolygonByPlane(const DPlane& plane, const DPoint3* points, int count,
                         std::vector<DPoint3>& front, std::vector<DPoint3>& back);
int SplitDMeshPolygonByPlane(const DPlane& plane, const DMeshVertex* vertices, int count,
                             std::vector<DMeshVertex>& front, std::vector<DMeshVertex>& back);
// The same with vertices within `tolerance` of the plane counting as on it.
int SplitDMeshPolygonByPlane(const DPlane& plane, const DMeshVertex* vertices, int count,
                             std::vector<DMeshVertex>& front, std::vector<DMeshVertex>& back,
                             double tolerance);

// Keeps in `polygons` the parts in front of all four planes, taken in order; parts behind a
// plane are appended to `removed`. A polygon lying in a plane is dropped from both.
void ClipDMeshPolygonsByFourPlanes(const DPlane planes[4],
                                   std::vector<std::vector<DMeshVertex>>& polygons,
                                   std::vector<std::vector<DMeshVertex>>& removed);

// The planes that keep minX ≤ x ≤ maxX and minZ ≤ z ≤ maxZ, in the order far z, near z,
// left x, right x.
void MakeRectClipPlanes(int minX, int minZ, int maxX, int maxZ, Plane out[4]);

// Copies the polyline into `out` up to the first place where it comes within 0.1 of the
// closed outline (whose edges are lifted to the height of each segment's end). With fewer
// than 2 points in either list the whole polyline is copied.
void TrimPolylineAtOutline(const std::vector<Point3>& polyline, const std::vector<Point3>& outline,
                           std::vector<Point3>& out);

}  // namespace caldrix
