#pragma once

#include <vector>

#include "foundation/math/point3.h"

// Internals shared by the curve operations and the tessellation.

namespace caldrix::detail {

// The samples of one half of the circular arc that runs from a through b to c: the half from
// a to b (firstHalf) or from b to c, `count` points evenly spaced in angle, in the order of
// travel, the first and last exactly on the half's end points. Appends to `out`. Returns false
// (nothing appended) when the three points have no circle (collinear, coincident, radius below
// 1e-5, or not finite).
bool SampleArcHalf(const Point3& a, const Point3& b, const Point3& c, bool firstHalf, int count,
                   std::vector<Point3>& out);

}  // namespace caldrix::detail
