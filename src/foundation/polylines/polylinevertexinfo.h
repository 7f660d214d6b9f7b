#pragma once

#include <cstdint>

namespace caldrix {

// What produced one tessellated vertex: the control point its segment starts from, where on
// that segment it lies and how the segment was drawn. 12 bytes, one per polyline point.
struct PolylineVertexInfo {
  // The segment's start point: its id when tessellated with ids (a SubObjectId for shapes),
  // else its index in the curve; -1 for a vertex no curve segment owns (hole bridges), or
  // whose start point has id -1.
  int32_t sourceId = -1;
  // 0 exactly at the segment's start point, rising towards 1 along the segment.
  float t = 0.0f;
  // The start point's type; free cubic points that make no corner report smooth (2), points on
  // an arc report 4, and a degenerate arc drawn straight reports 3.
  int32_t type = 0;
};

static_assert(sizeof(PolylineVertexInfo) == 12);

}  // namespace caldrix
