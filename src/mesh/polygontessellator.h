#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/point3.h"

// Triangulation of outlines through the system tessellator, with the non-zero winding rule:
// a hole must wind against its outline, and overlapping outlines of one winding are filled as
// their union. A tessellator error is logged as "Triangulation error (%XH): %s" and the call
// returns false; its outputs may then be partial. Each call clears the outputs, so an object
// can be reused; separate objects may run on separate threads.

namespace caldrix {

class PolygonTessellator {
 public:
  // Triangulates an outline with holes: `contours[0]` the outline, the rest holes (any order
  // of contours works under the winding rule); empty contours are skipped. On success
  // `indices` holds three indices per triangle into `vertices`: every input point, contour
  // after contour, then the points made where edges cross. True when at least one triangle
  // came out.
  bool Tessellate(const std::vector<Point3>* contours, int contourCount);

  std::vector<int32_t> indices;
  std::vector<Point3> vertices;
  uint32_t error = 0;  // the tessellator's error code, 0 for none
};

class VertexTessellator {
 public:
  // Triangulates one possibly concave (or self-intersecting) polygon of `count` vertices. The
  // vertex list starts as a copy of the input; a vertex made where edges cross gets the
  // tessellator's position and the weighted blend of its neighbours' normals (not
  // renormalized) and texture coordinates. False for fewer than two vertices.
  bool Tessellate(const MeshVertex* input, int count);

  std::vector<int32_t> indices;
  std::vector<MeshVertex> vertices;
  uint32_t error = 0;
};

}  // namespace caldrix
