#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/dplane.h"
#include "foundation/math/plane.h"

namespace caldrix {

// Removes from mesh polygons the parts inside a solid: a convex volume given by planes, or a
// closed triangle mesh whose triangles face outward. The tree is a solid-leaf BSP of double
// planes: a missing front child is open space, a missing back child is solid. Splitters are
// taken in input order without balancing, so every walk uses an explicit stack.
//
// A built tree is read-only while clipping and may be shared by parallel tasks; building is
// not thread-safe.
class PlaneBsp {
 public:
  // A chain that clips away the volume behind every plane (where all distances are negative);
  // parts lying in a face plane remain. Bounds cover all space. No planes: an empty tree.
  void BuildConvex(const std::vector<Plane>& planes);
  // The tree of a closed mesh (three 32-bit indices per triangle). Triangles with an index
  // outside the vertex array, and degenerate ones (which bound nothing), are left out. The
  // bounds are those of all vertices grown by 1 on every side.
  void BuildFromMesh(const MeshVertex* vertices, int vertexCount, const uint32_t* indices,
                     int indexCount);

  // Replaces the list by the parts of its polygons outside the solid, in the order they were
  // produced. Polygons whose box misses the tree's bounds are kept unchanged without a test.
  // An empty tree leaves the list as it is.
  void ClipMeshPolygons(std::vector<std::vector<MeshVertex>>& polygons) const;
  void ClipDMeshPolygons(std::vector<std::vector<DMeshVertex>>& polygons) const;

  bool IsEmpty() const { return nodes_.empty(); }
  // The distinct planes of the tree; nearly equal triangle planes share one.
  const std::vector<DPlane>& Planes() const { return planes_; }
  const Box3& Bounds() const { return bounds_; }

 private:
  struct Node {
    int32_t planeIndex = 0;
    int32_t front = -1;
    int32_t back = -1;
  };

  void Clear();
  void ClipPolygon(const std::vector<DMeshVertex>& polygon,
                   std::vector<std::vector<DMeshVertex>>& result) const;

  std::vector<DPlane> planes_;
  std::vector<Node> nodes_;  // nodes_[0] is the root
  Box3 bounds_;
};

}  // namespace caldrix
