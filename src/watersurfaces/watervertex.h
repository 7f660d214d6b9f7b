#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace caldrix {

// A still-water vertex: position and ground texture coordinates (one unit of u or v is 36
// inches, which the ripple simulation relies on for its one cell per inch). The GPU reads this
// record as it is, 20 bytes a vertex.
struct WaterPoolVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(WaterPoolVertex) == 20);

// A flowing or falling water vertex as the GPU reads it, 36 bytes: position, a packed RGBA8
// colour (red in the lowest byte, alpha in the highest), normal and texture coordinates.
struct WaterVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  uint32_t colour = 0xFFFFFFFF;
  float nx = 0.0f;
  float ny = 1.0f;
  float nz = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(WaterVertex) == 36);

// A packed RGBA8 colour (red in the lowest byte) as four floats in 0..1.
struct WaterColour {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};
WaterColour UnpackWaterColour(uint32_t rgba);

// Empties a triangle list that names a vertex past `vertexCount` (it would read outside the
// surface's buffers), with one log line, and drops a trailing incomplete triangle.
void DropBadWaterIndices(std::vector<uint32_t>& indices, size_t vertexCount);

}  // namespace caldrix
