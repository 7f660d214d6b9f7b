/*
 * Merges the triangles of consecutive plan items into host arrays and draws them as one indexed
 * list from a single streamed upload. Add copies an item's host vertices, repeats its values at
 * each vertex and rebases its indices; Draw packs the three arrays into one block, binds it as two
 * vertex streams and an index buffer, and empties the run. An item that Add refuses goes through
 * DrawAlone, which uses the item's own buffers and streams just the values. Both ways share the
 * value layout that StorePlanGeomValues writes.
 */
#include "render/shaders/plan/plangeomrun.h"

#include <cstring>

#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/shaders/plan/planshader.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kPositionBytes = 20;
constexpr uint32_t kValueBytes = kPlanGeomValueFloats * sizeof(float);

// Streams `size` bytes; none when the device or its pool is missing.
TempBufferSlice Stream(const void* data, size_t size) {
  RenderDevice* device = Device();
  if (!device || size == 0) return {};
  return device->VertexTemporaries().Append(data, static_cast<uint32_t>(size));
}

}  // namespace

// Floats 0, 4, 8 and 12 are bytes 0, 16, 32 and 48 of vertex stream 1, as
// PlanGeomShader::GetInputLayout declares them. Whiten and DrawAlone rely on the colour lying at
// floats 8 to 11. `out` needs room for kPlanGeomValueFloats floats.
void StorePlanGeomValues(const PlanShapeItem& item, bool gradient, float out[]) {
  const PlanShapeConstants& c = item.constants;
  std::memcpy(out, c.uRow, 4 * sizeof(float));
  std::memcpy(out + 4, c.vRow, 4 * sizeof(float));
  std::memcpy(out + 8, c.colour, 4 * sizeof(float));
  out[12] = c.dim;
  out[13] = gradient ? 1.0f : 0.0f;
}

bool PlanGeomRun::Add(const PlanShapeItem& item, bool strip, bool gradient) {
  const RenderGeom& geom = *item.geom;
  const size_t count = geom.hostVertices.size() / 5;
  // The checks that return false come before the first change, so a refused item leaves the run as
  // it was and the caller can draw it alone.
  if (count == 0 || count != static_cast<size_t>(item.vertexCount)) return false;
  if (!strip && geom.hostIndices.size() != static_cast<size_t>(item.indexCount)) return false;
  // Taken before the item's positions go in: with 4 vertices held, the item's index 0 becomes 4.
  const auto base = static_cast<uint32_t>(Vertices());
  if (strip) {
    if (count < 3) return true;  // draws nothing either way
    // Triangle k of a strip is (k, k+1, k+2) for even k and (k+1, k, k+2) for odd k.
    for (uint32_t k = 0; k + 2 < count; ++k) {
      const uint32_t first = (k & 1) ? k + 1 : k;
      const uint32_t second = (k & 1) ? k : k + 1;
      indices_.insert(indices_.end(), {base + first, base + second, base + k + 2});
    }
  } else {
    // An index past the item's vertices would read another item's vertex in a run.
    for (uint32_t index : geom.hostIndices)
      if (index >= count) return false;
    for (uint32_t index : geom.hostIndices) indices_.push_back(base + index);
  }
  ++(gradient ? gradients_ : others_);
  positions_.insert(positions_.end(), geom.hostVertices.begin(), geom.hostVertices.end());
  float values[kPlanGeomValueFloats];
  StorePlanGeomValues(item, gradient, values);
  for (size_t v = 0; v < count; ++v)
    values_.insert(values_.end(), values, values + kPlanGeomValueFloats);
  return true;
}

void PlanGeomRun::Draw(const gpu::VertexLayout& layout) {
  if (indices_.empty()) {
    Clear();
    return;
  }
  // One upload for the run: positions, values, then indices.
  const size_t positionBytes = positions_.size() * sizeof(float);
  const size_t valueBytes = values_.size() * sizeof(float);
  const size_t indexBytes = indices_.size() * sizeof(uint32_t);
  upload_.resize(positionBytes + valueBytes + indexBytes);
  std::memcpy(upload_.data(), positions_.data(), positionBytes);
  std::memcpy(upload_.data() + positionBytes, values_.data(), valueBytes);
  std::memcpy(upload_.data() + positionBytes + valueBytes, indices_.data(), indexBytes);
  const TempBufferSlice slice = Stream(upload_.data(), upload_.size());
  if (slice.buffer) {
    gpu::BindVertexBuffer(layout, 0, *slice.buffer, slice.offset, kPositionBytes);
    gpu::BindVertexBuffer(layout, 1, *slice.buffer, slice.offset + positionBytes, kValueBytes);
    gpu::BindIndexBuffer(layout, *slice.buffer);
    // The index buffer is bound without an offset, so the place in the upload goes into the first
    // index. A run of 4 vertices at slice offset 0 has 80 bytes of positions and 224 of values, so
    // its indices start at 304 / 4 = 76. The division needs a slice offset that is a multiple of
    // 4.
    const size_t firstIndex = (slice.offset + positionBytes + valueBytes) / sizeof(uint32_t);
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(indices_.size()),
                     static_cast<uint32_t>(firstIndex), 0);
    ++draws;
  }
  // Also reached when the upload failed: the run is dropped then, not kept for a later draw.
  Clear();
}

void PlanGeomRun::DrawAlone(const gpu::VertexLayout& layout, const PlanShapeItem& item, bool strip,
                            bool gradient, bool white) {
  const RenderGeom& geom = *item.geom;
  if (item.vertexCount <= 0 || (!strip && (!geom.indexBuffer || item.indexCount <= 0))) return;
  // Stream 1 advances per vertex, so the item's single set of values is repeated for each of its
  // vertices.
  std::vector<float> values(static_cast<size_t>(item.vertexCount) * kPlanGeomValueFloats);
  for (size_t v = 0; v < static_cast<size_t>(item.vertexCount); ++v)
    StorePlanGeomValues(item, gradient, &values[v * kPlanGeomValueFloats]);
  if (white)
    for (size_t at = 8; at < values.size(); at += kPlanGeomValueFloats)
      for (size_t channel = 0; channel < 4; ++channel) values[at + channel] = 1.0f;
  const TempBufferSlice slice = Stream(values.data(), values.size() * sizeof(float));
  if (!slice.buffer) return;
  gpu::BindVertexBuffer(layout, 0, geom.vertexBuffer, 0, kPositionBytes);
  gpu::BindVertexBuffer(layout, 1, *slice.buffer, slice.offset, kValueBytes);
  if (strip) {
    gpu::Draw(gpu::Topology::kTriangleStrip, static_cast<uint32_t>(item.vertexCount), 0);
  } else {
    gpu::BindIndexBuffer(layout, geom.indexBuffer);
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item.indexCount), 0, 0);
  }
}

void PlanGeomRun::Whiten() {
  for (size_t at = 8; at < values_.size(); at += kPlanGeomValueFloats)
    for (size_t channel = 0; channel < 4; ++channel) values_[at + channel] = 1.0f;
}

void PlanGeomRun::Clear() {
  positions_.clear();
  values_.clear();
  indices_.clear();
  gradients_ = others_ = 0;
}

}  // namespace caldrix
