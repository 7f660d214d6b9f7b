#pragma once

#include <cstdint>
#include <vector>

#include "watersurfaces/watervertex.h"

namespace caldrix {

// The triangles of a large water surface filed by their ground bounds, so that a vertical pick
// (the water probes of splashes, ripples and ground heights) tests only the triangles whose
// bounds hold its point, in index order, instead of every triangle.
class WaterTriangleGrid {
 public:
  // Surfaces with fewer triangles are tested one by one.
  static constexpr size_t kLeastTriangles = 64;

  // Files every triangle (its first index position) in the cells its ground bounds touch,
  // widened a little so that a hit on an edge is never missed; empty below kLeastTriangles.
  void Build(const std::vector<WaterPoolVertex>& vertices, const std::vector<uint32_t>& indices);
  bool Empty() const { return cells_.empty(); }
  // The first index positions of the triangles that may hold ground point (x, z), ascending;
  // null outside the grid.
  const std::vector<uint32_t>* At(float x, float z) const;

 private:
  int32_t CellX(float x) const;
  int32_t CellZ(float z) const;

  float minX_ = 0.0f;
  float minZ_ = 0.0f;
  float cellX_ = 1.0f;
  float cellZ_ = 1.0f;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  std::vector<std::vector<uint32_t>> cells_;
};

}  // namespace caldrix
