#pragma once

#include <cstdint>

#include "foundation/curves/curvepoint.h"

namespace caldrix {

// A saved copy of one outline point, taken before a drag and kept for undo: the point's
// SubObjectId (its part says whether the point or a handle was meant) and the whole point.
// Made by Shape::NewSubObjectInfo and owned by the caller.
class ShapeSubObjectInfo {
 public:
  int32_t id = -1;
  CurvePoint point;
};

}  // namespace caldrix
