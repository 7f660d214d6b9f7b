/*
 * Converts packed colours to floats and checks triangle lists against their vertex count.
 */
#include "watersurfaces/watervertex.h"

#include <algorithm>

#include "foundation/log.h"

namespace caldrix {

WaterColour UnpackWaterColour(uint32_t rgba) {
  constexpr float kScale = 1.0f / 255.0f;
  // A byte of 51 gives about 0.2.
  return {static_cast<float>(rgba & 0xFF) * kScale, static_cast<float>((rgba >> 8) & 0xFF) * kScale,
          static_cast<float>((rgba >> 16) & 0xFF) * kScale,
          static_cast<float>((rgba >> 24) & 0xFF) * kScale};
}

void DropBadWaterIndices(std::vector<uint32_t>& indices, size_t vertexCount) {
  // Integer division rounds down to whole triangles, 8 indices to 6, so a bad index in the dropped
  // tail does not empty the list.
  indices.resize(indices.size() / 3 * 3);
  const bool bad = std::any_of(indices.begin(), indices.end(),
                               [&](uint32_t index) { return index >= vertexCount; });
  if (!bad) return;
  LogError("Water surface names a vertex past its %zu vertices: it has no triangles", vertexCount);
  indices.clear();
}

}  // namespace caldrix
