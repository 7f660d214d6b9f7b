#pragma once

#include <functional>
#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

// The ground height at (x, z) into `height`; false where nothing lies below.
using GroundHeightFn = std::function<bool(float x, float z, float* height)>;

// The area of a wall face that shows: along `top` (the wall's top line, heights included) the
// height from the higher of the ground and `base` up to the top, where that is positive,
// integrated over the line's plan length. The ground is sampled at least every `step` along
// each segment; a sample with no ground counts from `base`. What the ground covers, and what
// lies below the wall's foot, is no visible face and not counted.
float GetExposedFaceArea(const std::vector<Point3>& top, bool closed, float base,
                         const GroundHeightFn& ground, float step = 6.0f);

}  // namespace caldrix
