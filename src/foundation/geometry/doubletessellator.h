#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"
#include "platform/tessellator.h"

// Merging of overlapping ground outlines through the system tessellator in boundary mode: the
// result is the set of boundary contours of the region whose winding number about +Y is
// positive. A contour counts +1 inside itself when it runs anticlockwise about +Y, that is when
// its sum of x[i]*z[i+1] - x[i+1]*z[i] is negative; crossings get new vertices.

namespace caldrix {

class DoubleTessellator;

// Runs the merge over `count` contours (empty ones are skipped) and keeps the boundary in
// `tessellator`, replacing what it held. True when the tessellator reported no error and at
// least one contour came out. On an error it logs "Triangulation error (%XH): %s" (GLU's code
// and text) and returns false; a region with nothing of positive winding also returns false,
// without a log line and without an error (see DoubleTessellator::HasError).
bool TessellatePolygonsDouble(DoubleTessellator& tessellator, const std::vector<DPoint3>* contours,
                              int count);

// The same over contours given as one list of points, one contour after another, `sizes`
// giving each one's count (they must add up to the list's length, else it is an error).
bool TessellatePolygonsDouble(DoubleTessellator& tessellator,
                              std::vector<platform::TessPoint> points,
                              const std::vector<size_t>& sizes);

// The output of one TessellatePolygonsDouble run.
class DoubleTessellator {
 public:
  // Replaces `out` by the output contours of more than 2 vertices, in the order the
  // tessellator gave them, converted to float.
  void CollectContours(std::vector<std::vector<Point3>>& out) const;

  // Whether the last run ended in a tessellator error (GLU's code, 0 when none).
  bool HasError() const { return errorCode_ != 0; }
  uint32_t ErrorCode() const { return errorCode_; }

 private:
  friend bool TessellatePolygonsDouble(DoubleTessellator&, std::vector<platform::TessPoint>,
                                       const std::vector<size_t>&);

  std::vector<platform::TessPoint> vertices_;
  std::vector<std::vector<uint32_t>> contours_;
  uint32_t errorCode_ = 0;
};

}  // namespace caldrix
