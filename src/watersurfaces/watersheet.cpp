#include "watersurfaces/watersheet.h"

#include <algorithm>

#include "mesh/meshattributes.h"
#include "ui/bitmap.h"
#include "watersurfaces/watereffects.h"

namespace caldrix {

WaterSheet::WaterSheet(const WaterVertex* vertices, int32_t vertexCount, const uint32_t* indices,
                       int32_t indexCount, const Box3& box, int32_t effect, uint32_t colour)
    : Water(kWaterSheet, box), colour_(UnpackWaterColour(colour)) {
  std::vector<WaterVertex> kept;
  if (vertices && vertexCount > 0) kept.assign(vertices, vertices + vertexCount);
  if (indices && indexCount > 0) indices_.assign(indices, indices + indexCount);
  DropBadWaterIndices(indices_, kept.size());
  geometry_.stride = sizeof(WaterVertex);
  geometry_.vertexCount = static_cast<int32_t>(kept.size());
  geometry_.indexCount = static_cast<int32_t>(indices_.size());
  geometry_.vertices = MakeWaterBuffer(kept.data(), kept.size() * sizeof(WaterVertex), "vertex");
  geometry_.indices = MakeWaterBuffer(indices_.data(), indices_.size() * sizeof(uint32_t), "index");
  const WaterEffectFactors& factors = GetWaterEffectFactors(effect);
  colour_.a *= factors.sheetAlpha;
  waveFactor_ = factors.sheetWave;
  waveHeight_ = factors.waveHeight;
}

void WaterSheet::Draw() {
  QueuedWaterSheet item{geometry_, colour_, waveHeight_, waveFactor_, {}};
  std::copy(lightColour_, lightColour_ + 3, item.lightColour);
  GetWaterFrameQueue().sheets.push_back(item);
}

void WaterSheet::DrawSnowDepth() { GetWaterFrameQueue().snowDepth.push_back(geometry_); }

void WaterSheet::SetLightColor(float r, float g, float b) {
  lightColour_[0] = r;
  lightColour_[1] = g;
  lightColour_[2] = b;
}

std::vector<uint32_t> WaterSheetGridIndices(WaterGridSize size, bool flipWinding) {
  std::vector<uint32_t> indices;
  if (size.columns < 2 || size.rows < 2) return indices;
  indices.reserve(static_cast<size_t>(size.columns - 1) * (size.rows - 1) * 6);
  const auto columns = static_cast<uint32_t>(size.columns);
  for (uint32_t x = 0; x + 1 < columns; ++x) {
    for (uint32_t y = 0; y + 1 < static_cast<uint32_t>(size.rows); ++y) {
      const uint32_t n = x + y * columns;
      const uint32_t r = n + 1;
      const uint32_t b = n + columns;
      const uint32_t d = b + 1;
      if (flipWinding) {
        indices.insert(indices.end(), {b, r, n, b, d, r});
      } else {
        indices.insert(indices.end(), {n, r, b, r, d, b});
      }
    }
  }
  return indices;
}

std::unique_ptr<WaterSheet> BuildWaterSheetGrid(std::vector<WaterVertex>& vertices,
                                                WaterGridSize size, int32_t effect,
                                                uint32_t colour, bool flipWinding,
                                                bool computeNormals) {
  if (size.columns < 2 || size.rows < 2) return nullptr;
  const size_t count = static_cast<size_t>(size.columns) * size.rows;
  if (vertices.size() < count) return nullptr;
  const std::vector<uint32_t> indices = WaterSheetGridIndices(size, flipWinding);
  const auto vertexCount = static_cast<int32_t>(count);
  const auto indexCount = static_cast<int32_t>(indices.size());
  if (computeNormals) {
    // Positions and normals interleave in the vertex records.
    ComputeVertexNormals(reinterpret_cast<const Point3*>(&vertices[0].x),
                         reinterpret_cast<Point3*>(&vertices[0].nx), sizeof(WaterVertex),
                         vertexCount, indices.data(), indexCount);
  }
  Box3 box;
  for (size_t i = 0; i < count; ++i) box.AddPoint({vertices[i].x, vertices[i].y, vertices[i].z});
  return std::make_unique<WaterSheet>(vertices.data(), vertexCount, indices.data(), indexCount,
                                      box, effect, colour);
}

int32_t SheetSmoothingPasses(WaterGridSize size) {
  return std::clamp(std::min(size.columns, size.rows) / 8, 1, 8);
}

void SmoothSheetColors(std::vector<WaterVertex>& vertices, WaterGridSize size) {
  if (size.columns <= 0 || size.rows <= 0) return;
  const size_t count = static_cast<size_t>(size.columns) * size.rows;
  if (vertices.size() < count) return;
  std::vector<uint32_t> image(count);
  for (size_t i = 0; i < count; ++i) image[i] = vertices[i].colour;
  SmoothPixelEdges(image.data(), {size.columns, size.rows}, SheetSmoothingPasses(size));
  for (size_t i = 0; i < count; ++i) vertices[i].colour = image[i];
}

}  // namespace caldrix
