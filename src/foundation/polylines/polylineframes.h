#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Offset directions along polylines drawn on the ground: per-vertex normals with mitre factors,
// ready mitre vectors, turning angles, moving frames for sweeping a profile, and a few small
// ground-plane operations.
//
// The normal of a segment from P to its next point, d = next - P, is (-d.z, 0, d.x) over the
// ground length (2D: (-d.y, d.x)), so a segment along +x has the normal (0, 0, 1); a segment
// of zero ground length has the zero normal. Output lists are resized to the point count and
// overwritten; optional outputs are skipped when null. A closed polyline does not repeat its
// first point.

namespace caldrix {

// Unit vertex normals in the ground plane (the normalized sum of the normals of the segments
// meeting there; the ends of an open polyline take their only segment's) and, when `factors`
// is given, the offset factor per vertex: moving the vertex by normal * factor keeps the
// offset segments at distance widths[i] (1 without widths; missing entries count as 1). The
// mitre is capped at ten times the width, and a turn back on itself (zero normal) has factor 1.
// Returns the point count - 1.
int ComputePolylineNormalsXZ(const std::vector<Point3>& points, const std::vector<float>* widths,
                             std::vector<Point3>& normals, std::vector<float>* factors,
                             bool closed);
// The same normals in double precision; lengths up to 1e-5 are not normalized.
void ComputePolylineNormalsXZDouble(const std::vector<DPoint3>& points,
                                    std::vector<DPoint3>& normals, bool closed);
// The same for 2D points, with factors for a width of 1.
int ComputePolylineNormals2D(const std::vector<Point2>& points, std::vector<Point2>& normals,
                             std::vector<float>* factors, bool closed);

// Mitre vectors in the ground plane (unit direction times a scale of at most 32; a turn back on
// itself gives the zero vector) and turning angles in radians (0 straight on, pi for a turn
// back). Nothing below 2 points.
void ComputeMiterVectorsXZ(const std::vector<Point3>& points, bool closed,
                           std::vector<Point3>& miters, std::vector<float>* angles);
// The same for an open 2D polyline.
void ComputeMiterVectors2DDouble(const std::vector<DPoint2>& points, std::vector<DPoint2>& miters,
                                 std::vector<float>* angles);

// flags[i] = 1 where the turning angle exceeds `threshold` (radians), else 0.
void MarkCornerVertices(const std::vector<Point3>& points, std::vector<uint8_t>& flags,
                        float threshold, bool closed);
void MarkCornerVertices2DDouble(const std::vector<DPoint2>& points, std::vector<uint8_t>& flags,
                                float threshold);

// A frame per point (tangent, side, up) carried along the polyline by parallel transport, so
// that a profile swept along it does not twist. `breaks` (may be null): at a set flag the
// tangent follows the next segment only (a sharp corner). `twists` (may be null): radians to
// turn side and up about the tangent at each point.
void ComputePolylineFrames(const std::vector<Point3>& points, const std::vector<uint8_t>* breaks,
                           const std::vector<float>* twists, std::vector<Point3>& tangents,
                           std::vector<Point3>& sides, std::vector<Point3>& ups, bool closed);

// The area centroid of the closed polygon in the ground plane, y = 0; (0, 0, 0) below 3
// points. A polygon without area gives the undivided sums.
Point3 PolygonCentroidXZ(const Point3* points, int count);

// Clamps x and z into the world's extent [-9000, 45000]; y is unchanged.
void ClampToWorldXZ(Point3& point);

// Constrains the ground offset of `point` from `anchor` to an axis or a diagonal. `mode`
// (optional, in and out): 0 along x, 1 along z, 2 the diagonal dz = dx, 3 dz = -dx; -1 (or no
// mode) decides from the offset, and with a mode given writes the decision once the offset
// exceeds 6, so a drag that starts at -1 keeps its first clear direction. Other values leave
// the point alone. y is never changed.
void SnapTo45Degrees(const Point3& anchor, Point3& point, int* mode = nullptr);

}  // namespace caldrix
