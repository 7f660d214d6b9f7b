#pragma once

#include <vector>

#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polylinevertexinfo.h"

// Turning drawn or computed polylines into the point sequences builders need: points spread
// evenly along a polyline (keeping its vertices), the distinct points of a ground polyline,
// polylines chained from loose segments, and a self-crossing test.
//
// A closed list never repeats its first point; squared distances are compared strictly.

namespace caldrix {

// Replaces `out` by points spaced evenly along `source`, every source vertex included (the
// spacing restarts after each). The spacing is the length over the point count, where the
// count is length / step (step at least 0.01) but at most maxCount, and at least 4 so that the
// spacing never exceeds a third of the length. `length` below 1e-5 means: measure the source.
// With `records` (one per source point, may be null or empty), points on a segment whose start
// record has source id -1, and such vertices themselves, are left out. Points closer than 0.1
// to their predecessor are dropped at the end. Nothing below 2 source points.
void ResamplePolylineEven(const std::vector<Point3>& source, std::vector<Point3>& out, float step,
                          int maxCount, bool closed,
                          const std::vector<PolylineVertexInfo>* records = nullptr,
                          float length = 0.0f);
void ResamplePolylineEven2D(const std::vector<Point2>& source, std::vector<Point2>& out, float step,
                            int maxCount, bool closed,
                            const std::vector<PolylineVertexInfo>* records = nullptr,
                            float length = 0.0f);

// Appends to `out` pointers to the points lying at least 0.1 (ground plane) from the previously
// taken one. An open polyline always takes its first point; a closed one measures its first
// point from its last. The pointers stay valid while `points` is not resized.
void CollectDistinctPointsXZ(std::vector<Point3>& points, std::vector<Point3*>& out, bool closed);

// Joins segments (points 2k and 2k + 1 are the start and end of segment k) into polylines,
// end to start within `tolerance` on every axis; segments are never reversed. Each chain is
// simplified (points within 0.005 of a neighbour or of the line through their neighbours go).
// True when the segments form exactly one closed loop (returned without a repeated first
// point). An empty list or an odd point count gives false and leaves `out` untouched.
bool ChainSegments(const std::vector<Point3>& segments, std::vector<std::vector<Point3>>& out,
                   float tolerance);
bool ChainSegments2D(const std::vector<Point2>& segments, std::vector<std::vector<Point2>>& out,
                     float tolerance);

// True when two non-adjacent segments of the polyline cross (after dropping points within 0.1
// of their predecessor). Segments that only touch at their ends do not count.
bool IsPolylineSelfIntersecting(const std::vector<Point2>& points, bool closed);

}  // namespace caldrix
