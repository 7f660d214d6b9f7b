#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"

// Turning a line and a width into closed ground outlines: a path or road from its centreline,
// an edging or wide plan line from a polyline. Positions are Point3 with Y up; widths are
// measured in the ground plane. Outline lists hold closed contours without a repeated first
// point.
//
// The ground normal of a segment from P to Q is (-(Q.z - P.z), 0, Q.x - P.x) normalized; the
// two sides of a widened line lie along and against it.

namespace caldrix {

// Fills `outline` with one closed outline around the centreline: the first side in order, then
// the second side back, each point offset by half its width with a mitre (at most 32 times the
// half width; an exact reversal gets no offset). Points within 0.1 of their predecessor are
// dropped first (the end point stays), with their types and widths. `outTypes` gets the
// cleaned point types and then the same reversed, the ends as corners (0), so the pair can
// make a closed shape. Missing types count as 0, missing widths as 0. Fewer than 2 points
// leave both outputs empty.
void BuildEdgesFromCenterline(const std::vector<Point3>& centreline,
                              const std::vector<int32_t>& types, std::vector<Point3>& outline,
                              std::vector<int32_t>& outTypes, const std::vector<float>& widths);

// Fills `outlines` with the exact outline of the polyline widened to `width`, and the two edge
// polylines along and against the normal (always of equal length, point for point parallel).
// cornerFlags (one per point, missing entries 0): nonzero gives a mitred corner (clipped at the
// full width), zero a round one. A closed polyline gives the band between two rings; an open
// one a single contour with flat ends. Self-overlaps of sharp turns are merged away. Fewer than
// 2 points leave everything empty.
void BuildWideOutline(const std::vector<Point3>& polyline, float width,
                      const std::vector<uint8_t>& cornerFlags,
                      std::vector<std::vector<Point3>>& outlines, std::vector<Point3>& alongEdge,
                      std::vector<Point3>& againstEdge, bool closed);

// The corner step of BuildWideOutline at vertex `vertex` (the start of segment `vertex`) after
// segment `previousSegment`. The four lists hold each segment's offset start and end points on
// the outer and the inner side of the turn; the points of the corner are appended to the
// outer and inner contours and edges, and the shorter edge list is then padded with copies of
// its last point. `turn`: the side along the normal is the outer one.
// On the inner side the contour turns at the crossing of the two offset segments when they
// cross in their halves next to the corner; otherwise it detours through the vertex (inner
// end, vertex, inner start), which stays valid however the offset segments overlap. The inner
// edge always gets the crossing when there is one, else the inner end and start.
void AddWideOutlineCorner(int vertex, int previousSegment, const std::vector<Point3>& outerStarts,
                          const std::vector<Point3>& outerEnds,
                          const std::vector<Point3>& innerStarts,
                          const std::vector<Point3>& innerEnds, std::vector<Point3>& outerOutline,
                          std::vector<Point3>& innerOutline, std::vector<Point3>& outerEdge,
                          std::vector<Point3>& innerEdge, const Point3& vertexPoint,
                          float halfWidth, bool turn, bool mitred);

// Replaces `result` with the boundary contours of the region of positive winding formed by the
// outer outlines and the reversed holes (see positiveunion.h for the winding, the orientation
// of the contours and the points they keep). A region with nothing of positive winding gives
// an empty result. The order of the contours and their first points are not fixed. Input the
// sweep cannot take (a coordinate not finite) goes to the tessellator; when that fails (one log
// line) `result` keeps its content and false is returned.
bool MergeOutlines(const std::vector<std::vector<Point3>>& outers,
                   const std::vector<std::vector<Point3>>& holes,
                   std::vector<std::vector<Point3>>& result);

// The same for two contours: given as two contours with `separate`, else joined into one (the
// first's points followed by the second's).
bool MergeOutlinePair(const std::vector<Point3>& first, const std::vector<Point3>& second,
                      std::vector<std::vector<Point3>>& result, bool separate);

}  // namespace caldrix
