#pragma once

#include <vector>

#include "foundation/math/point3.h"

namespace caldrix {

class Model;

// An object built along a drawn line that built nothing to see (a line too short, a width too
// thin, no library model) still needs a body to select and move: when `model`'s bounds have
// no ground extent (both below 0.00001), the placeholder box goes into it at the line's first
// point. Nothing without an open design or without points. UI thread only.
void AddLinePlaceholderWhenEmpty(Model& model, const std::vector<Point3>& line);

}  // namespace caldrix
