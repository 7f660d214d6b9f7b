#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/point3.h"

// Welding turns a triangle list in which every corner has its own vertex record into an
// indexed mesh in which corners that agree share one record.
//
// Every function works in place on a vertex list, its `welded` flag and an index list (three
// 32-bit indices per triangle). When `welded` is already set nothing happens; otherwise the flag
// is set first, then the list is replaced by its unique vertices in order of first appearance
// and the indices are rewritten. Vertices no triangle uses any longer stay in the list.
//
// Two vertices agree when every compared float differs by strictly less than `tolerance`. A
// vertex takes the first earlier unique vertex it agrees with: up to 79 vertices in order of
// their new index; above that over a 64 × 8 × 64 grid of the position box (the vertical axis
// is the coarse one), scanning the cells within twice the tolerance of the point, x then y then
// z ascending, each cell newest vertex first. Indices must lie inside the vertex list. A vertex
// whose position is not finite agrees with nothing: it stays a vertex of its own, and the grid
// lies over the box of the finite positions. Candidates are found through small cells of a
// fixed size, so a stray far vertex that stretches the box does not slow the search.
//
// Where degenerate triangles are dropped, a triangle stays only when its three indices differ
// and its cross product is not zero.

namespace caldrix {

// Position and normal (terrain grid vertices).
struct PositionNormal {
  Point3 position;
  Point3 normal;
};

// The 36-byte vertex of water splash geometry: a 32-bit value sits between position and normal;
// welding does not compare it and keeps the first vertex's value.
struct Vertex36 {
  Point3 position;
  uint32_t value = 0;
  Point3 normal;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(Vertex36) == 36);

// Compares position, normal and uv; drops degenerate triangles.
void WeldVertices(std::vector<MeshVertex>& vertices, bool& welded, std::vector<int32_t>& indices,
                  float tolerance);
// Compares positions only; drops degenerate triangles when `dropDegenerate` is set.
void WeldVerticesLayout2(std::vector<Point3>& points, bool& welded, std::vector<int32_t>& indices,
                         float tolerance, bool dropDegenerate);
// Compares positions in double precision; never drops a triangle (repeated indices stay).
void WeldVerticesDouble(std::vector<DPoint3>& points, bool& welded, std::vector<int32_t>& indices,
                        double tolerance);
// Compares position and normal; drops degenerate triangles.
void WeldVerticesLayout3(std::vector<PositionNormal>& vertices, bool& welded,
                         std::vector<int32_t>& indices, float tolerance);
// Compares position, normal and uv; drops degenerate triangles.
void WeldVerticesLayout4(std::vector<Vertex36>& vertices, bool& welded,
                         std::vector<int32_t>& indices, float tolerance);

// A list of 36-byte vertices with its welded flag.
class VertexList36 {
 public:
  // Appends the vertex and returns its index. The list is no longer welded.
  int32_t Add(const Vertex36& vertex);

  std::vector<Vertex36> vertices;
  bool welded = false;
};

}  // namespace caldrix
