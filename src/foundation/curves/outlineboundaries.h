#pragma once

#include <cstdint>
#include <vector>

namespace caldrix {

// One point of a ground outline during offsetting: its (x, z) position and the index of the
// source control point whose segment produced it. -1 marks a point with no source of its own
// (a crossing the boundary trace made); the offset engine also uses -1 and -2 as the start and
// end markers of an arc group, records without a position.
struct OffsetRecord {
  double x = 0.0;
  double z = 0.0;
  int32_t sourceIndex = -1;
};

// Traces the boundary of the region the closed outline encloses with positive winding about +Y
// (a part where the outline runs anticlockwise about +Y, seen from above, counts +1), through
// the system tessellator: `contours` is replaced by the boundary contours, each point with its
// x, z and the sourceIndex of the outline record it came from; points where edges cross get
// -1. Outer boundaries run like an upward-facing outline, holes the other way. On a
// tessellator error it logs "Triangulation error (%XH): %s" and returns false with `contours`
// emptied; a region with nothing inside gives true and no contour.
bool TraceOutlineBoundaries(const std::vector<OffsetRecord>& outline,
                            std::vector<std::vector<OffsetRecord>>& contours);

}  // namespace caldrix
