#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/point3.h"
#include "mesh/meshattributes.h"
#include "mesh/meshbvh.h"
#include "mesh/meshgpu.h"

namespace caldrix {

// The arrays of one mesh. Complete after Mesh::BuildGeometry; from then on read-only for all
// but the owning mesh. Invariants: indices come in threes and lie below the vertex count;
// tangents (when present), skin weights, point data and vertex data have one entry per
// vertex; hull indices lie below the vertex count; `bounds` holds every vertex position.
class MeshGeometry {
 public:
  MeshGeometry();
  ~MeshGeometry();
  MeshGeometry(const MeshGeometry&) = delete;
  MeshGeometry& operator=(const MeshGeometry&) = delete;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int IndexCount() const { return static_cast<int>(indices.size()); }
  bool IsSkinned() const { return !skinWeights.empty(); }
  bool HasHull() const { return !hullIndices.empty(); }

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  // Packed tangent frames, one per vertex (see ComputeTangents); zero where not computed.
  std::vector<uint32_t> tangents;
  // Empty for rigid meshes.
  std::vector<SkinWeights> skinWeights;
  // A point that moves with the mesh (x, y, z transform like a position) and a value that does
  // not (w); empty when absent.
  std::vector<Float4> pointData;
  // A value per vertex carried unchanged; empty when absent.
  std::vector<uint32_t> vertexData;
  // The vertices on the convex hull; empty when there is no hull (bounds then use all
  // vertices or the box).
  std::vector<uint32_t> hullIndices;
  // Up to four morph targets: one position per vertex each.
  std::vector<std::vector<Point3>> morphTargets;
  std::unique_ptr<MeshGpuGeometry> gpu;
  // The triangle tree of ray picks; empty for skinned and dynamic meshes.
  MeshBvh bvh;
  Box3 bounds;
  bool dynamic = false;
};

}  // namespace caldrix
