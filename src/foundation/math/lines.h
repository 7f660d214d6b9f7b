#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

// Closest points between points, lines and segments, segment crossings and the moving-point
// test of the roof generator. Double twins end in Double.

namespace caldrix {

// The point of the segment a–b (or of its line) nearest to p, computed in double precision.
// `t` (optional) receives the parameter along a–b before clamping; with `clamp` the point
// stays on the segment. A zero-length segment gives a with t = 0.
void ClosestPointOnSegment(Point3& out, const Point3& p, const Point3& a, const Point3& b, float* t,
                           bool clamp);
// The same in 2D; segments with ‖b − a‖² of at most 1e-5 count as zero length.
void ClosestPointOnSegment2D(Point2& out, const Point2& p, const Point2& a, const Point2& b,
                             float* t, bool clamp);
// The squared distance from p to the infinite line through a and b; 0 when a equals b.
double DistanceToLineSquaredDouble(const DPoint3& p, const DPoint3& a, const DPoint3& b);

// The mutually closest points of the lines a0–a1 and b0–b1 (parameters s along a, t along b).
// With `clamp` s and t are each clamped into [0, 1] on their own. False, with the outputs
// untouched, for parallel lines or a zero-length direction. Callers that want an intersection
// compare the two points.
bool ClosestPointsOfLines(const Point3& a0, const Point3& a1, const Point3& b0, const Point3& b1,
                          Point3& onA, Point3& onB, float* s, float* t, bool clamp);
bool ClosestPointsOfLinesDouble(const DPoint3& a0, const DPoint3& a1, const DPoint3& b0,
                                const DPoint3& b1, DPoint3& onA, DPoint3& onB, double* s, double* t,
                                bool clamp);
bool IntersectLines2D(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1,
                      Point2& onA, Point2& onB, float* s, float* t, bool clamp);
bool IntersectLines2DDouble(const DPoint2& a0, const DPoint2& a1, const DPoint2& b0,
                            const DPoint2& b1, DPoint2& onA, DPoint2& onB, double* s, double* t,
                            bool clamp);

// True when the segments cross. A crossing at the very start of a (a0 on b) does not count,
// one at the start of b (b0 on a) does; parallel and collinear segments never cross.
bool SegmentsIntersect2D(const Point2& a0, const Point2& a1, const Point2& b0, const Point2& b1);

// The points where the segment a–b crosses the edges of the closed polygon, ordered from a to
// b. Edge i runs from point i to point i + 1; it is skipped when `skipEdges` is given and its
// entry i is 1.
void CollectSegmentCrossings(const Point2& a, const Point2& b, const std::vector<Point2>& polygon,
                             std::vector<Point2>& out,
                             const std::vector<std::uint8_t>* skipEdges = nullptr);

// The earliest time in [0, 1] at which the point moving from p0 to p1 lies on the segment
// moving from (s0, e0) to (s1, e1), all moving linearly; 9999999 when there is none. `hit`
// (optional) receives the point at that time, or (0, 0).
double MovingPointHitTime(const DPoint2& p0, const DPoint2& p1, const DPoint2& s0,
                          const DPoint2& e0, const DPoint2& s1, const DPoint2& e1,
                          DPoint2* hit = nullptr);

}  // namespace caldrix
