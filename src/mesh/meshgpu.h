#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The GPU side of a mesh belongs to the renderer. A finished mesh asks the registered
// `MeshGpuFactory` for its GPU geometry; without a factory (tools, tests, headless geometry
// work) meshes have none and everything else about them still works.

namespace caldrix {

class MeshGeometry;

// The vertex the mesh shaders read (36 bytes): position, u, normal, v, packed tangent.
struct GpuMeshVertex {
  float x = 0, y = 0, z = 0;
  float u = 0;
  float nx = 0, ny = 0, nz = 0;
  float v = 0;
  uint32_t tangent = 0;
};
static_assert(sizeof(GpuMeshVertex) == 36);

// The renderer's buffers of one mesh; destroyed with the mesh geometry.
class MeshGpuGeometry {
 public:
  virtual ~MeshGpuGeometry();
};

class MeshGpuFactory {
 public:
  virtual ~MeshGpuFactory();
  // Uploads `geometry` (its vertices through PackGpuMeshVertices, indices, skin weights, point
  // data, vertex data and morph targets, whichever it has). A dynamic geometry gets buffers
  // without data that its owner fills. May return null on failure. Called on the UI thread.
  virtual std::unique_ptr<MeshGpuGeometry> Create(const MeshGeometry& geometry, bool dynamic) = 0;
};

// Registered once at start-up by the renderer; null unregisters. Not owned.
void SetMeshGpuFactory(MeshGpuFactory* factory);
MeshGpuFactory* GetMeshGpuFactory();

// The GPU vertices of `geometry`, one per vertex; tangent 0 where the geometry has none.
void PackGpuMeshVertices(const MeshGeometry& geometry, std::vector<GpuMeshVertex>& out);

}  // namespace caldrix
