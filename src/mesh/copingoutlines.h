#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Shape;

// The outlines of a slab with coping, ready for CopingBuilder::Build: one polyline per curve
// of the shape (placed by the shape's matrix, at height `top`, the repeated closing point
// dropped), with per point the coping flag of the edge that starts there (data value
// `edgeSlot` of its control point above 0) and the strip joint at sharp control points (data
// value `cornerSlot`: 2 and 3 the two butt joints, anything else, 0 too, a mitre). Curve 0
// winds up and every hole down; a curve turned round keeps each flag on its edge.
struct CopingOutlines {
  std::vector<std::vector<Point3>> points;
  std::vector<std::vector<uint8_t>> edges;
  std::vector<std::vector<uint8_t>> corners;
};

CopingOutlines PrepareCopingOutlines(const Shape& shape, float top, int32_t edgeSlot,
                                     int32_t cornerSlot);

}  // namespace caldrix
