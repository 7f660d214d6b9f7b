#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Object;

// A circle or circular arc found in an outline (for radius dimensions and the fillet tool):
// its object, the point ids it belongs to (all points of a circle, or the one corner point),
// its centre, a point on it, its radius and its start and end angles (0 and 2π for a full
// circle), angles as the figure builders use them.
struct ArcRecord {
  Object* object = nullptr;
  std::vector<int32_t> ids;
  Point3 centre;
  Point3 point;
  float radius = 0.0f;
  float start = 0.0f;
  float end = 0.0f;
};

}  // namespace caldrix
