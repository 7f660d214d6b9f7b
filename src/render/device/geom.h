#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "mesh/meshgpu.h"
#include "platform/gpu.h"

namespace caldrix {

class Mesh;

// The GPU-side geometry of one drawable shape that lives longer than a frame: a vertex buffer,
// an optional buffer of 32-bit indices and their counts. Frame-temporary data goes through
// `TempBufferMgr` instead. A buffer that cannot be made is reported as a device error and
// stays empty; the object remains safe to destroy. Created and destroyed on the UI thread.
class RenderGeom {
 public:
  RenderGeom() = default;
  virtual ~RenderGeom();
  RenderGeom(const RenderGeom&) = delete;
  RenderGeom& operator=(const RenderGeom&) = delete;

  platform::gpu::Buffer vertexBuffer;
  platform::gpu::Buffer indexBuffer;  // empty when drawn without indices
  int vertexCount = 0;
  int indexCount = 0;
  uint32_t vertexStride = 0;  // bytes per vertex of `vertexBuffer`
  // A CPU copy of the vertices and indices, kept by the plan's geometries (20-byte vertices)
  // so that runs of them merge into one draw; empty for every other kind.
  std::vector<float> hostVertices;
  std::vector<uint32_t> hostIndices;

 protected:
  // An immutable buffer holding `size` bytes of `data`; none for a size of 0.
  static platform::gpu::Buffer MakeImmutable(const void* data, size_t size, int line);
  // A buffer its owner rewrites from the CPU.
  static platform::gpu::Buffer MakeDynamic(size_t size, int line);
  // Index buffer of n quads: element k uses 4k, 4k+1, 4k+2, 4k, 4k+2, 4k+3.
  static platform::gpu::Buffer MakeQuadIndices(int quadCount, int line);
  // Fills the host copies from 20-byte vertices and their indices (none for `indices` null).
  void KeepHostCopy(const void* vertices, int vertexCount, const uint32_t* indices, int indexCount);
};

// A mesh's geometry (36-byte `GpuMeshVertex` vertices). Skin weights and the two kinds of
// extra per-vertex data (16-byte point data, 4-byte vertex data) go into vertex buffers of
// their own when given. A dynamic mesh holds only the counts: its owner supplies the vertices.
// The factory writes skin weights as the skinning programs read them (three weights, then four
// bone bytes) and morph targets as deltas from the mesh's own positions.
class MeshRenderGeom : public RenderGeom, public MeshGpuGeometry {
 public:
  MeshRenderGeom(const GpuMeshVertex* vertices, int vertexCount, const uint32_t* indices,
                 int indexCount, const void* skinWeights, const void* extra16, const void* extra4,
                 bool dynamic);
  ~MeshRenderGeom() override;

  // Meshes of at most this many vertices and indices (cards, quads) keep a CPU copy of them.
  static constexpr int kReplicaVertices = 8;
  static constexpr int kReplicaIndices = 12;

  platform::gpu::Buffer skinWeightBuffer;  // 16 bytes per vertex
  platform::gpu::Buffer extra16Buffer;     // 16 bytes per vertex
  platform::gpu::Buffer extra4Buffer;      // 4 bytes per vertex
  std::array<platform::gpu::Buffer, 4> morphBuffers;  // 12 bytes per vertex; empty: none
  // The CPU copy of a small mesh without skin weights, extra data or morph targets, from which
  // a run of its instances is drawn as copies in one plain draw; empty for every other mesh.
  std::vector<GpuMeshVertex> replicaVertices;
  std::vector<uint32_t> replicaIndices;
  // A plant mesh's thinner stand-in for a moving camera (MovingPlantMesh), made on first use.
  mutable std::unique_ptr<Mesh> movingStandIn;
  mutable bool movingStandInMade = false;

  // Makes morph-delta buffer `index` (0..3) from `count` deltas of three floats.
  void SetMorphDeltas(int index, const float* deltas, int count);
};

// Gives every finished mesh its `MeshRenderGeom`; the device registers one while it exists.
class MeshRenderGeomFactory : public MeshGpuFactory {
 public:
  std::unique_ptr<MeshGpuGeometry> Create(const MeshGeometry& geometry, bool dynamic) override;
};

// Plan fills and the terrain's plan drawing: 20-byte vertices with indices.
class PlanShapeRenderGeom : public RenderGeom {
 public:
  PlanShapeRenderGeom(const void* vertices, int vertexCount, const uint32_t* indices,
                      int indexCount);
};

// Wide lines: 20-byte vertices, no indices.
class WideLineRenderGeom : public RenderGeom {
 public:
  WideLineRenderGeom(const void* vertices, int vertexCount);
};

// Terrain tiles: one or two streams of 8-byte vertices. Nothing is made for a count of 0.
class TileRenderGeom : public RenderGeom {
 public:
  TileRenderGeom(const void* firstStream, const void* secondStream, int vertexCount,
                 const uint32_t* indices, int indexCount);
  ~TileRenderGeom() override;

  platform::gpu::Buffer secondVertexBuffer;
};

// Water sheets (immutable) and jumping jets (dynamic vertices): 36-byte vertices.
class WaterSheetRenderGeom : public RenderGeom {
 public:
  WaterSheetRenderGeom(const void* vertices, int vertexCount, const uint32_t* indices,
                       int indexCount, bool dynamic);
};

// Particle pool: four 24-byte vertices per particle, rewritten every frame; the index buffer
// is always made, the vertex buffer not when its user draws from another buffer.
class ParticleGeom : public RenderGeom {
 public:
  ParticleGeom(int capacity, bool noVertexBuffer);
  int capacity;
};

// Snowflake pool: four 24-byte vertices per flake; indices only when asked for.
class SnowflakeGeom : public RenderGeom {
 public:
  SnowflakeGeom(int capacity, bool withIndexBuffer);
  int capacity;
};

// Light-string bulbs: four 40-byte vertices per bulb.
class StringLightGeom : public RenderGeom {
 public:
  explicit StringLightGeom(int bulbCount);
};

// Masks: 12-byte positions with indices.
class MaskRenderGeom : public RenderGeom {
 public:
  MaskRenderGeom(const void* positions, int vertexCount, const uint32_t* indices, int indexCount);
};

// The unit cube from -1 to 1: 8 positions, 12 triangles.
class BoxGeom : public RenderGeom {
 public:
  BoxGeom();
};

// The full-screen quad: four {x, y, z, u, v} vertices drawn as a strip.
class ScreenQuadGeom : public RenderGeom {
 public:
  ScreenQuadGeom();
};

// The index list of `quadCount` quads of four vertices each: quad k uses 4k, 4k+1, 4k+2, 4k,
// 4k+2, 4k+3.
std::vector<uint32_t> QuadIndices(uint32_t quadCount);

// The screen quad's vertex layout: position (three floats) at 0, texture coordinates (two
// floats) at 12, 20 bytes a vertex.
std::vector<platform::gpu::VertexAttrib> ScreenQuadLayout();

// The unit pyramid of light volumes: apex at the origin, base at z = 1.
class PyramidGeom : public RenderGeom {
 public:
  PyramidGeom();
};

}  // namespace caldrix
