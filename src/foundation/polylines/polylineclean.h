#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Cleaning of point lists before geometry is built from them: dropping points that lie too
// close to a neighbour or to the chord between their neighbours, in place.
//
// Conventions:
// - A closed list never repeats its first point at the end.
// - Lock flags: one byte per point, nonzero = locked (never removed, except where a function
//   says so).
// - Removal lists are emptied first and come in two forms that callers rely on:
//   * replay form: the index each point had at the moment it was removed, in removal order;
//     erasing these indices one after the other from a parallel list of the input length
//     keeps it parallel to the cleaned points;
//   * input form: the indices the removed points had in the input, highest first.
// - Nearness compares squared distances strictly (d² < tolerance²); a tolerance that is not
//   positive (or NaN) removes nothing.

namespace caldrix {

// Removes points closer than `distance` (3D) to the point before them. The end point of an
// open polyline is always kept (the one before it goes instead, even when locked). A locked
// point is kept; its unlocked predecessor goes when near. `lockFlags` (one per point, may be
// null) is read into a private copy and not changed. Lists stop shrinking at 2 points.
// `removed`: replay form.
void RemoveNearDuplicatePoints(std::vector<Point3>& points, bool closed,
                               std::vector<int32_t>* removed, const uint8_t* lockFlags,
                               float distance);
void RemoveNearDuplicatePoints2D(std::vector<Point2>& points, bool closed, float distance);

// Reduces two parallel polylines (such as the two edges of a strip) together: a point goes
// from both only when both allow it, either because it is within `tolerance` of its
// predecessor in both, or because both lie within `tolerance` of the chords of a span.
// `maxSpan` below 9999999 limits a span's chord. `lockFlags` (may be null) is kept parallel:
// the entry of every removed point is erased. The lists must have equal lengths (and the
// flags that length), else nothing happens. `removed`: replay form.
void ReducePolyline(std::vector<Point3>& a, std::vector<Point3>& b, bool closed,
                    std::vector<int32_t>* removed, float tolerance, float maxSpan,
                    std::vector<uint8_t>* lockFlags);

// Removes points nearer than `minDistance` to a neighbour or to the infinite line through
// their kept neighbours (so a point that doubles back along that line goes too). `maxSpan`
// below 9999999 skips the line test for longer chords. The end points of an open polyline
// stay. `lockFlags` (may be null) is read only; missing entries count as unlocked.
// `removed`: input form.
void SimplifyPolyline(std::vector<Point3>& points, bool closed, std::vector<int32_t>* removed,
                      float minDistance, float maxSpan,
                      const std::vector<uint8_t>* lockFlags = nullptr);

// SimplifyPolyline of an open polyline whose only locked points are, with lockNextToEnds, the
// second and the next-to-last (of more than three): the same points go, decided with the same
// arithmetic, but the points after the last kept one are tested four at a time, which is
// quicker where many go in a row (the samples of straight and gently bent segments). A
// parallel list of one float per point is compacted alongside instead of reporting the removed
// indices. Keeps its buffers between calls; one object per thread.
class OpenPolylineSimplifier {
 public:
  void Simplify(std::vector<Point3>& points, std::vector<float>* parallel, float minDistance,
                float maxSpan, bool lockNextToEnds);

 private:
  // The points in double precision, one list per axis.
  std::vector<double> x_, y_, z_;
};

void SimplifyPolyline2D(std::vector<Point2>& points, bool closed, std::vector<int32_t>* removed,
                        float minDistance, float maxSpan);
// In double precision; squared distances are rounded to float before the comparison.
void SimplifyPolyline2DDouble(std::vector<DPoint2>& points, bool closed,
                              std::vector<int32_t>* removed, float minDistance, float maxSpan);

// Whether p lies within `tolerance` of the segment a-b: p within the tolerance of a on every
// axis, or a and b within it of each other (a very short segment accepts every point), or the
// segment's closest point nearer than the tolerance.
bool IsPointNearSegment2D(const DPoint2& a, const DPoint2& p, const DPoint2& b, double tolerance);
bool IsPointNearSegment3D(const DPoint3& a, const DPoint3& p, const DPoint3& b, double tolerance);

// Point-list conversions; each resizes the destination to the source's length.
void CopyPointsXZ(const std::vector<Point3>& from, std::vector<Point2>& to);
void CopyPointsXZDouble(const std::vector<Point3>& from, std::vector<DPoint2>& to);
void CopyPoints2ToDouble(const std::vector<Point2>& from, std::vector<DPoint2>& to);
void CopyPointsToDouble(const std::vector<Point3>& from, std::vector<DPoint3>& to);
void CopyDPoints3To2(const std::vector<DPoint3>& from, std::vector<DPoint2>& to);  // (x, z)
void CopyPointsFromXZ(const std::vector<Point2>& from, std::vector<Point3>& to);   // (x, 0, y)

}  // namespace caldrix
