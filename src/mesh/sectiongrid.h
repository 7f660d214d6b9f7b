#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/point3.h"

namespace caldrix {

// One column of a section grid: the vertices of one cross-section, in order across it, and
// the kind of piece it was made for (0 inside a grid).
struct VertexColumn {
  std::vector<MeshVertex> vertices;
  int32_t kind = 0;
};

// A model piece (a curb-ramp piece of the sidewalk model, say) taken apart into columns of
// identical cross-sections along x, so that it can be stretched to the length, height and
// width of the place where it is used. The sidewalk and curb builders make their strips from
// the stretched columns.
class SectionGrid {
 public:
  // Fills the grid from the piece's vertices in world space (Mesh::GetTransformedVertices):
  // positions within 0.01 become one vertex (with the normal and uv of the last vertex that
  // went into it), sorted by x, then z, then y, and cut into columns of the length of the
  // first column (the vertices within 0.1 of the first x). Bottom vertices on the far edge
  // sort last in their column. Heights below 0.5 are raised to 0.5, and the last column takes
  // the first one's cross-section (y, z and normals) so that pieces join without a seam. When
  // the vertex count is not a whole number of columns there are no columns, but `size` is
  // still the piece's extent. An empty list leaves the grid as it was.
  void FromVertices(const std::vector<MeshVertex>& vertices);

  // Appends one stretched column per grid column: each position scaled by target / `size`
  // per axis (an axis along which the piece has no extent keeps its scale of 1) and moved by
  // `offset`; u = x' / 36 and v = z / 60 of the unscaled z; normals kept.
  void Instantiate(std::vector<VertexColumn>& out, const Point3& target, const Point3& offset,
                   int32_t kind) const;

  std::vector<VertexColumn> columns;
  // The extent of the piece's positions in x, y and z.
  Point3 size;
  // Per run of cross-section steps: 1 when the run goes mainly along z.
  std::vector<uint8_t> segmentAlongZ;
  // Per cross-section vertex: the run that the step starting there belongs to; the last
  // vertex repeats the last run.
  std::vector<int32_t> rowSegment;
};

// Orders vertices by x, then z, then y, ascending, with exact comparison.
bool CompareVerticesXZY(const MeshVertex& a, const MeshVertex& b);

}  // namespace caldrix
