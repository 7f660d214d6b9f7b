/*
 * Uploads vertex and index data for the different kinds of shape into GPU buffers and records the
 * counts and strides a draw needs. The constructors share a few base-class helpers, which turn
 * absent data into an empty buffer and report a failed creation against the calling line. Dynamic
 * kinds get unfilled vertex buffers or, for meshes, no buffers. The mesh factory packs its
 * streams, constructs the geometry and then adds morph deltas; deltas come last because adding
 * them drops the CPU copy that the constructor may have kept.
 */
#include "render/device/geom.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "render/device/device.h"

namespace caldrix {

namespace gpu = platform::gpu;

RenderGeom::~RenderGeom() = default;

// Absent or empty data gives an empty buffer and no error, so callers can pass optional streams
// unchecked. `line` is the caller's own __LINE__, which tells a failed vertex buffer from a failed
// index buffer in the report.
gpu::Buffer RenderGeom::MakeImmutable(const void* data, size_t size, int line) {
  if (size == 0 || !data) return gpu::Buffer();
  gpu::Status status = gpu::Status::kOk;
  gpu::Buffer buffer = gpu::CreateBuffer(size, gpu::BufferUsage::kImmutable, data, &status);
  CheckGpuResult(status, "geom", line);
  return buffer;
}

// The buffer is created without initial contents, so its owner must write it before a draw reads
// it.
gpu::Buffer RenderGeom::MakeDynamic(size_t size, int line) {
  if (size == 0) return gpu::Buffer();
  gpu::Status status = gpu::Status::kOk;
  gpu::Buffer buffer = gpu::CreateBuffer(size, gpu::BufferUsage::kDynamic, nullptr, &status);
  CheckGpuResult(status, "geom", line);
  return buffer;
}

void RenderGeom::KeepHostCopy(const void* vertices, int vertexCount, const uint32_t* indices,
                              int indexCount) {
  if (vertices && vertexCount > 0) {
    const auto* first = static_cast<const float*>(vertices);
    // Five floats make 20 bytes, so 3 vertices copy 15 floats.
    hostVertices.assign(first, first + static_cast<size_t>(vertexCount) * 5);
  }
  if (indices && indexCount > 0) hostIndices.assign(indices, indices + indexCount);
}

gpu::Buffer RenderGeom::MakeQuadIndices(int quadCount, int line) {
  // Rejected before the cast below, which would turn -1 into more than four thousand million
  // quads.
  if (quadCount <= 0) return gpu::Buffer();
  const std::vector<uint32_t> indices = QuadIndices(static_cast<uint32_t>(quadCount));
  return MakeImmutable(indices.data(), indices.size() * sizeof(uint32_t), line);
}

namespace {
// A negative count becomes 0 bytes, which MakeImmutable and MakeDynamic answer with an empty
// buffer. The count is widened before the product so that large meshes do not overflow an int.
size_t Bytes(int count, size_t each) { return count > 0 ? static_cast<size_t>(count) * each : 0; }
}  // namespace

MeshRenderGeom::MeshRenderGeom(const GpuMeshVertex* vertices, int vertexCount,
                               const uint32_t* indices, int indexCount, const void* skinWeights,
                               const void* extra16, const void* extra4, bool dynamic) {
  // The parameters hide the members of the same name, hence `this->`.
  this->vertexCount = vertexCount;
  this->indexCount = indexCount;
  vertexStride = sizeof(GpuMeshVertex);
  // A dynamic mesh stops here, with its buffers and replicas empty.
  if (dynamic) return;
  vertexBuffer = MakeImmutable(vertices, Bytes(vertexCount, sizeof(GpuMeshVertex)), __LINE__);
  indexBuffer = MakeImmutable(indices, Bytes(indexCount, 4), __LINE__);
  skinWeightBuffer = MakeImmutable(skinWeights, Bytes(vertexCount, 16), __LINE__);
  extra16Buffer = MakeImmutable(extra16, Bytes(vertexCount, 16), __LINE__);
  extra4Buffer = MakeImmutable(extra4, Bytes(vertexCount, 4), __LINE__);
  // The replica holds nothing but the main vertices and indices, so a mesh with any extra stream
  // is left out. Two quads, with 8 vertices and 12 indices, just fit.
  if (vertices && indices && !skinWeights && !extra16 && !extra4 && vertexCount > 0 &&
      vertexCount <= kReplicaVertices && indexCount > 0 && indexCount <= kReplicaIndices) {
    replicaVertices.assign(vertices, vertices + vertexCount);
    replicaIndices.assign(indices, indices + indexCount);
  }
}

void MeshRenderGeom::SetMorphDeltas(int index, const float* deltas, int count) {
  // An index outside the slots is ignored and leaves the replica as it was.
  if (index < 0 || index >= static_cast<int>(morphBuffers.size())) return;
  // Copies would not carry the deltas.
  replicaVertices.clear();
  replicaIndices.clear();
  // A delta takes 12 bytes. Null deltas or a count of 0 leave the slot empty.
  morphBuffers[static_cast<size_t>(index)] = MakeImmutable(deltas, Bytes(count, 12), __LINE__);
}

// The extra buffers go before the base class's.
MeshRenderGeom::~MeshRenderGeom() {
  for (gpu::Buffer& morph : morphBuffers) morph.Reset();
  extra4Buffer.Reset();
  extra16Buffer.Reset();
  skinWeightBuffer.Reset();
}

std::unique_ptr<MeshGpuGeometry> MeshRenderGeomFactory::Create(const MeshGeometry& geometry,
                                                               bool dynamic) {
  std::vector<GpuMeshVertex> vertices;
  if (!dynamic) PackGpuMeshVertices(geometry, vertices);
  const int count = geometry.VertexCount();
  // Yields a stream only when it has exactly one entry per vertex. Any other length is dropped
  // whole, because the upload size is computed from the vertex count and not from the stream.
  auto sized = [count](const auto& values) -> const void* {
    return static_cast<int>(values.size()) == count && count > 0 ? values.data() : nullptr;
  };
  // The weights' stream: three weights, then the four bone bytes.
  std::vector<uint8_t> weights;
  if (sized(geometry.skinWeights)) {
    weights.resize(geometry.skinWeights.size() * 16);
    for (size_t i = 0; i < geometry.skinWeights.size(); ++i) {
      // Vertex 2 starts at byte 32: its weights fill bytes 32 to 43 and its bones 44 to 47.
      std::memcpy(&weights[i * 16], geometry.skinWeights[i].weights, 12);
      std::memcpy(&weights[i * 16 + 12], geometry.skinWeights[i].bones, 4);
    }
  }
  auto geom = std::make_unique<MeshRenderGeom>(
      vertices.empty() ? nullptr : vertices.data(), count,
      geometry.indices.empty() ? nullptr : geometry.indices.data(), geometry.IndexCount(),
      weights.empty() ? nullptr : weights.data(), sized(geometry.pointData),
      sized(geometry.vertexData), dynamic);
  if (dynamic) return geom;
  std::vector<float> deltas;
  // Targets beyond the available slots are left out.
  const size_t targets = std::min<size_t>(geometry.morphTargets.size(), geom->morphBuffers.size());
  for (size_t t = 0; t < targets; ++t) {
    const std::vector<Point3>& target = geometry.morphTargets[t];
    // A skipped target leaves its slot empty, and later targets keep their own index.
    if (static_cast<int>(target.size()) != count || count == 0) continue;
    deltas.resize(target.size() * 3);
    for (size_t i = 0; i < target.size(); ++i) {
      const Point3& at = geometry.vertices[i].position;
      // Targets hold absolute positions: a target x of 5 for a vertex at 3 gives a delta of 2.
      deltas[i * 3] = target[i].x - at.x;
      deltas[i * 3 + 1] = target[i].y - at.y;
      deltas[i * 3 + 2] = target[i].z - at.z;
    }
    geom->SetMorphDeltas(static_cast<int>(t), deltas.data(), count);
  }
  return geom;
}

PlanShapeRenderGeom::PlanShapeRenderGeom(const void* vertices, int vertexCount,
                                         const uint32_t* indices, int indexCount) {
  this->vertexCount = vertexCount;
  this->indexCount = indexCount;
  vertexStride = 20;
  vertexBuffer = MakeImmutable(vertices, Bytes(vertexCount, 20), __LINE__);
  indexBuffer = MakeImmutable(indices, Bytes(indexCount, 4), __LINE__);
  // This does not depend on the uploads above, so the host copy exists even if a buffer could not
  // be made.
  KeepHostCopy(vertices, vertexCount, indices, indexCount);
}

WideLineRenderGeom::WideLineRenderGeom(const void* vertices, int vertexCount) {
  this->vertexCount = vertexCount;
  vertexStride = 20;
  vertexBuffer = MakeImmutable(vertices, Bytes(vertexCount, 20), __LINE__);
  // Without indices, hostIndices stays empty and indexCount stays 0.
  KeepHostCopy(vertices, vertexCount, nullptr, 0);
}

TileRenderGeom::TileRenderGeom(const void* firstStream, const void* secondStream, int vertexCount,
                               const uint32_t* indices, int indexCount) {
  this->vertexCount = vertexCount;
  this->indexCount = indexCount;
  vertexStride = 8;
  vertexBuffer = MakeImmutable(firstStream, Bytes(vertexCount, 8), __LINE__);
  indexBuffer = MakeImmutable(indices, Bytes(indexCount, 4), __LINE__);
  // Both streams share one vertex count; a null second stream leaves this buffer empty.
  secondVertexBuffer = MakeImmutable(secondStream, Bytes(vertexCount, 8), __LINE__);
}

TileRenderGeom::~TileRenderGeom() { secondVertexBuffer.Reset(); }

WaterSheetRenderGeom::WaterSheetRenderGeom(const void* vertices, int vertexCount,
                                           const uint32_t* indices, int indexCount, bool dynamic) {
  this->vertexCount = vertexCount;
  this->indexCount = indexCount;
  vertexStride = 36;
  // The dynamic form ignores `vertices`. Its indices are still fixed at creation, so a rewrite may
  // move vertices but not reconnect them.
  vertexBuffer = dynamic ? MakeDynamic(Bytes(vertexCount, 36), __LINE__)
                         : MakeImmutable(vertices, Bytes(vertexCount, 36), __LINE__);
  indexBuffer = MakeImmutable(indices, Bytes(indexCount, 4), __LINE__);
}

ParticleGeom::ParticleGeom(int capacity, bool noVertexBuffer) : capacity(capacity) {
  vertexCount = 4 * capacity;
  indexCount = 6 * capacity;
  vertexStride = 24;
  // 96 bytes are four vertices of 24, so 100 particles take 9600 bytes. The counts above describe
  // the full pool even when no vertex buffer is made here.
  if (!noVertexBuffer) vertexBuffer = MakeDynamic(Bytes(capacity, 96), __LINE__);
  indexBuffer = MakeQuadIndices(capacity, __LINE__);
}

SnowflakeGeom::SnowflakeGeom(int capacity, bool withIndexBuffer) : capacity(capacity) {
  vertexCount = 4 * capacity;
  // Set even when no index buffer is made, so test the buffer and not this count to learn whether
  // indices exist.
  indexCount = 6 * capacity;
  vertexStride = 24;
  vertexBuffer = MakeDynamic(Bytes(capacity, 96), __LINE__);
  if (withIndexBuffer) indexBuffer = MakeQuadIndices(capacity, __LINE__);
}

StringLightGeom::StringLightGeom(int bulbCount) {
  vertexCount = 4 * bulbCount;
  indexCount = 6 * bulbCount;
  vertexStride = 40;
  // 160 bytes are the four 40-byte vertices of one bulb.
  vertexBuffer = MakeDynamic(Bytes(bulbCount, 160), __LINE__);
  indexBuffer = MakeQuadIndices(bulbCount, __LINE__);
}

MaskRenderGeom::MaskRenderGeom(const void* positions, int vertexCount, const uint32_t* indices,
                               int indexCount) {
  this->vertexCount = vertexCount;
  this->indexCount = indexCount;
  vertexStride = 12;
  vertexBuffer = MakeImmutable(positions, Bytes(vertexCount, 12), __LINE__);
  indexBuffer = MakeImmutable(indices, Bytes(indexCount, 4), __LINE__);
}

BoxGeom::BoxGeom() {
  static constexpr float kCorners[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1},
                                           {-1, 1, -1},  {-1, 1, 1},  {1, 1, 1},  {1, 1, -1}};
  // Two triangles per face, in the order x = -1, x = 1, y = -1, y = 1, z = -1, z = 1. They are
  // wound so that (second - first) x (third - first) points out of the cube; keep that when
  // reordering, or face culling would treat the faces differently.
  static constexpr uint32_t kIndices[36] = {0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 3, 2, 0, 2, 1,
                                            4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
  vertexCount = 8;
  indexCount = 36;
  vertexStride = 12;
  vertexBuffer = MakeImmutable(kCorners, sizeof(kCorners), __LINE__);
  indexBuffer = MakeImmutable(kIndices, sizeof(kIndices), __LINE__);
}

ScreenQuadGeom::ScreenQuadGeom() {
  // The corners run top left, top right, bottom left, bottom right, so the strip's triangles 0-1-2
  // and 1-2-3 share a diagonal. Texture v grows downwards while y grows upwards.
  static constexpr float kVertices[4][5] = {
      {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
  vertexCount = 4;
  vertexStride = 20;
  vertexBuffer = MakeImmutable(kVertices, sizeof(kVertices), __LINE__);
}

PyramidGeom::PyramidGeom() {
  static constexpr float kVertices[5][3] = {
      {0, 0, 0}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}};
  // Four sides around the apex, then two triangles for the base, with the same outward winding as
  // BoxGeom.
  static constexpr uint32_t kIndices[18] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 4, 3, 1, 3, 2};
  vertexCount = 5;
  indexCount = 18;
  vertexStride = 12;
  vertexBuffer = MakeImmutable(kVertices, sizeof(kVertices), __LINE__);
  indexBuffer = MakeImmutable(kIndices, sizeof(kIndices), __LINE__);
}

std::vector<uint32_t> QuadIndices(uint32_t quadCount) {
  std::vector<uint32_t> indices;
  indices.reserve(static_cast<size_t>(quadCount) * 6);
  for (uint32_t k = 0; k < quadCount; ++k) {
    // Quad 1 starts at vertex 4 and yields 4, 5, 6, 4, 6, 7: two triangles sharing the diagonal
    // 4-6.
    const uint32_t base = 4 * k;
    for (uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + corner);
  }
  return indices;
}

std::vector<platform::gpu::VertexAttrib> ScreenQuadLayout() {
  // Must match the five-float rows of ScreenQuadGeom, where the second attribute follows three
  // floats.
  return {{0, 0, 3, platform::gpu::AttribType::kFloat, 0},
          {1, 0, 2, platform::gpu::AttribType::kFloat, 12}};
}

}  // namespace caldrix
