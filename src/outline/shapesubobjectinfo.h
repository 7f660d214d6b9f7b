#pragma once

#include <cstdint>

#include "foundation/curves/curvepoint.h"

namespace caldrix {

// A saved copy of one outline point, taken before a drag and kept for undo: the point's
// SubObjectId (its part says whether the point or a handle was meant) and the whole point.
// Made by Shape::NewSubObjectInfo and owned by the caller. Kinds that keep more with a point
// derive from it (the caller deletes them through this base).
class ShapeSubObjectInfo {
 public:
  ShapeSubObjectInfo() = default;
  ShapeSubObjectInfo(const ShapeSubObjectInfo&) = default;
  ShapeSubObjectInfo& operator=(const ShapeSubObjectInfo&) = default;
  virtual ~ShapeSubObjectInfo() = default;

  int32_t id = -1;
  CurvePoint point;
};

}  // namespace caldrix
