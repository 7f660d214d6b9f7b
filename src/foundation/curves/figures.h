#pragma once

#include <vector>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/box3.h"
#include "foundation/math/dpoint2.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"

// Control points of simple figures in the ground plane (arcs, corner fillets, rounded
// rectangles, ellipses) and point polylines of arcs about the vertical axis.
//
// Angles are radians about the Y axis from +Z towards +X: angle a stands for the direction
// (sin a, 0, cos a) from the centre. A sweep runs from its start angle to its end angle, either
// way round. Points made here have id 0 and zero data unless stated otherwise.

namespace caldrix {

// The angle step from which the point sweeps derive their point count (5 degrees).
inline constexpr float ArcAngleStep = 0.0872664600610733f;

// Replaces `out` by the Bezier control points of the ground-plane arc of `radius` about
// `centre` from `start` to `end`: one point per step of at most 90 degrees (at least 3
// points, at most maxPoints, which is raised to 2), inner points smooth, the two ends keeping
// their outer handle on the point. Not-finite input gives an empty list.
void BuildArcCurve(const Point3& centre, double radius, double start, double end,
                   std::vector<CurvePoint>& out, int maxPoints);

// Replaces `out` by the points that round (an arc of `radius`) or cut (two points, with
// `chamfer`) the corner at `corner` between the edges to `previous` and `next`; only x and z
// are used and the results lie at height 0. The points run from the previous edge's side to the
// next edge's whichever way the corner turns. False, with `out` empty, for a radius below 0.01.
bool FilletCorner(const Point3& previous, const Point3& corner, const Point3& next, float radius,
                  std::vector<CurvePoint>& out, bool chamfer);

// Replaces `out` by the closed outline of the rectangle's x and z extent with its corners
// rounded, at height 0. The radius is limited to half the shorter side; where two roundings
// meet in the middle of a side they share one smooth point. Returns the radius used (0 for an
// empty rectangle, which gives an empty outline).
float BuildRoundRectCurve(const Box3& rect, float radius, std::vector<CurvePoint>& out);

// Sets `out` to the 4 smooth points of the ellipse inscribed in the rectangle's x and z extent
// (at the rectangle's middle height). Ids and data of points already in `out` are kept.
void BuildEllipseCurve(const Box3& rect, std::vector<CurvePoint>& out);

// Appends the points of the ground-plane arc about `centre` from `start` to `end` to `out`,
// both ends included. count -1 derives it from ArcAngleStep (at least 2 points; the double
// versions at least 6); a count of 1 gives the start point, 0 nothing. A radius below 1e-5
// counts as 1. Not-finite angles append nothing.
void SweepPointAroundY(const Point3& centre, std::vector<Point3>& out, float start, float end,
                       float radius, int count = -1);
void SweepPointAroundYDouble(const DPoint3& centre, std::vector<DPoint3>& out, double start,
                             double end, double radius, int count = -1);
// The same with ground points held as (x, z) in DPoint2; the count is always derived.
void SweepPointAroundYDouble2D(const DPoint2& centre, std::vector<DPoint2>& out, double start,
                               double end, double radius);

}  // namespace caldrix
