#pragma once

#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

// Reverses the points in place, turning the winding of an outline. Zero or one point stay as
// they are; with an odd count the middle point keeps its place.
void ReversePoints(std::vector<Point3>& points);

}  // namespace caldrix
