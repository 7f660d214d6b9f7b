#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"

namespace caldrix::detail {

// A path prepared for sweeping a profile along it: cleaned of points closer than 0.1 to their
// neighbour, with a unit direction per point and a ring placement per point. A ring placement
// maps a profile point (x, y in the plane across the path, z along it) to the world; at a bend
// it turns the profile onto the mitre plane and widens it along the bend, so that the swept
// surface keeps its thickness round the corner. The frame is carried from point to point
// without twisting.
struct SweepPath {
  std::vector<Point3> points;
  // directions[k] runs from point k to the next; the last one of an open path repeats the one
  // before it, that of a closed path runs back to point 0.
  std::vector<Point3> directions;
  std::vector<Matrix> rings;
  bool closed = false;
};

// Cleans `path` and computes its directions and rings. Per-point values in `flags` and
// `scales` (either may be null; entries past their end count as absent) are dropped with their
// points. False, leaving `out` unusable, when fewer than 2 points remain or a segment is
// shorter than 0.01: such a path has no direction to sweep along.
bool BuildSweepPath(const std::vector<Point3>& path, bool closed, SweepPath& out,
                    std::vector<uint8_t>* flags = nullptr, std::vector<float>* scales = nullptr);

}  // namespace caldrix::detail
