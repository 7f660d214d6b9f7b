/*
 * Speeds up finding the triangles over a ground point by filing them in a grid over x and z. Build
 * lists each triangle, by the position of its first index, in every cell its widened bounds touch.
 * At returns the list of one cell as candidates, which the caller must still test exactly.
 */
#include "watersurfaces/watertrianglegrid.h"

#include <algorithm>
#include <cmath>

namespace caldrix {

namespace {

// Triangles are filed this much wider than their bounds.
constexpr float kGridMargin = 0.01f;
constexpr int32_t kMostCellsASide = 256;

}  // namespace

int32_t WaterTriangleGrid::CellX(float x) const {
  // Floor rounds down where a plain cast would round toward zero; results outside the grid then go
  // to the nearest edge cell.
  return std::clamp(static_cast<int32_t>(std::floor((x - minX_) / cellX_)), 0, columns_ - 1);
}

int32_t WaterTriangleGrid::CellZ(float z) const {
  return std::clamp(static_cast<int32_t>(std::floor((z - minZ_) / cellZ_)), 0, rows_ - 1);
}

void WaterTriangleGrid::Build(const std::vector<WaterPoolVertex>& vertices,
                              const std::vector<uint32_t>& indices) {
  cells_.clear();
  const size_t triangles = indices.size() / 3;
  // Leaves cells_ empty, which At answers with null.
  if (triangles < kLeastTriangles || vertices.empty()) return;
  float maxX = vertices[0].x;
  float maxZ = vertices[0].z;
  minX_ = maxX;
  minZ_ = maxZ;
  for (const WaterPoolVertex& v : vertices) {
    minX_ = std::min(minX_, v.x);
    minZ_ = std::min(minZ_, v.z);
    maxX = std::max(maxX, v.x);
    maxZ = std::max(maxZ, v.z);
  }
  if (!std::isfinite(minX_ + minZ_ + maxX + maxZ)) return;
  // Aims at about one cell per triangle: 10000 triangles give 100 x 100 cells.
  const auto side = std::clamp(static_cast<int32_t>(std::sqrt(static_cast<double>(triangles))), 1,
                               kMostCellsASide);
  columns_ = side;
  rows_ = side;
  // The lower bound avoids a division by zero when all vertices share one x.
  cellX_ = std::max((maxX - minX_) / static_cast<float>(columns_), 1e-3f);
  cellZ_ = std::max((maxZ - minZ_) / static_cast<float>(rows_), 1e-3f);
  cells_.assign(static_cast<size_t>(columns_) * rows_, {});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const WaterPoolVertex& a = vertices[indices[i]];
    const WaterPoolVertex& b = vertices[indices[i + 1]];
    const WaterPoolVertex& c = vertices[indices[i + 2]];
    // With cells 2 wide from x = 0, a triangle from 1.995 to 3 is widened to 1.985..3.01 and filed
    // in columns 0 and 1.
    const int32_t x0 = CellX(std::min({a.x, b.x, c.x}) - kGridMargin);
    const int32_t x1 = CellX(std::max({a.x, b.x, c.x}) + kGridMargin);
    const int32_t z0 = CellZ(std::min({a.z, b.z, c.z}) - kGridMargin);
    const int32_t z1 = CellZ(std::max({a.z, b.z, c.z}) + kGridMargin);
    for (int32_t z = z0; z <= z1; ++z)
      for (int32_t x = x0; x <= x1; ++x)
        cells_[static_cast<size_t>(z) * columns_ + x].push_back(static_cast<uint32_t>(i));
  }
}

const std::vector<uint32_t>* WaterTriangleGrid::At(float x, float z) const {
  if (cells_.empty()) return nullptr;
  // Measured in cells, so the test below allows one cell beyond each side. NaN fails it and never
  // reaches the integer cast.
  const float gx = (x - minX_) / cellX_;
  const float gz = (z - minZ_) / cellZ_;
  // A point beyond the grid's margin lies under no triangle.
  if (!(gx >= -1.0f && gz >= -1.0f && gx <= columns_ + 1.0f && gz <= rows_ + 1.0f))
    return nullptr;
  return &cells_[static_cast<size_t>(CellZ(z)) * columns_ + CellX(x)];
}

}  // namespace caldrix
