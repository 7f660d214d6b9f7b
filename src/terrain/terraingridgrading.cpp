// The grading toolkit's writes into the terrain grid: graded heights, grid additions and the
// default pieces of a cell that an outline is about to cut.

#include <algorithm>
#include <memory>

#include "terrain/graderequest.h"
#include "terrain/modifiergrids.h"
#include "terrain/terraingrid.h"

namespace caldrix {

// Grades one height. Without weights the change applies in full, and a missing target counts as 0.
// With atVertex the cell must lie in the rectangle, since the arrays are read directly at its
// element; other points sample them bilinearly at their own position.
float TerrainGrid::GradeHeight(int32_t col, int32_t row, const Point3& point,
                               const GradeRequest& request, bool atVertex) const {
  // An offset ignores both target and weights.
  if (request.mode == GradeMode::kOffsetByValue) return point.y + request.value;
  const CellRect& r = request.rect;
  float h, target = 0.0f, weight = 1.0f;
  if (atVertex) {
    h = heights_[Index(col, row)];
    const size_t element = static_cast<size_t>(col - r.x0) +
                           static_cast<size_t>(row - r.z0) * static_cast<size_t>(request.width);
    if (request.target) target = request.target[element];
    if (request.weights) weight = request.weights[element];
  } else {
    h = point.y;
    const int32_t a = col - r.x0, b = row - r.z0;
    const float u = point.x - static_cast<float>(r.x0), v = point.z - static_cast<float>(r.z0);
    if (request.target) {
      target = SampleGridBilinear(a, b, u, v, request.target, request.width, request.height);
    }
    if (request.weights) {
      weight = SampleGridBilinear(a, b, u, v, request.weights, request.width, request.height);
    }
  }
  switch (request.mode) {
    case GradeMode::kCutToValue:
      // With value 3 and weight 0.5, a height of 5 becomes 4, while a height of 2 stays, since min
      // leaves no difference to blend.
      return h + (std::min(request.value, h) - h) * weight;
    case GradeMode::kCutToTarget:
      return h + (std::min(target, h) - h) * weight;
    case GradeMode::kBlendToTarget:
      return h + (target - h) * weight;
    case GradeMode::kOffsetByValue:
      break;
  }
  return point.y + request.value;
}

// Runs change over the vertices of r and over the points of their cells' pieces, so that cut cells
// move along with the plain surface. The callback gets the old height, then the cell and the exact
// position, both counted from the corner of r, then the size of r.
template <typename Change>
void TerrainGrid::ChangeHeights(const CellRect& r, Change change) {
  if (r.IsEmpty()) return;
  const int32_t width = r.Width(), height = r.Depth();
  for (int32_t row = r.z0; row < r.z1; ++row) {
    if (row < 0 || row >= vertsZ_) continue;
    for (int32_t col = r.x0; col < r.x1; ++col) {
      if (col < 0 || col >= vertsX_) continue;
      // Counted from r even where part of it lies off the grid: with x0 = -2, column 0 still reads
      // element 2 of its row.
      const int32_t a = col - r.x0, b = row - r.z0;
      const int32_t index = Index(col, row);
      heights_[index] = change(heights_[index], a, b, static_cast<float>(a), static_cast<float>(b),
                               width, height);
      CellPieces* pieces = pieces_[index].get();
      if (!pieces) continue;
      for (std::vector<Point3>& polygon : pieces->polygons) {
        for (Point3& p : polygon) {
          p.y = change(p.y, a, b, p.x - static_cast<float>(r.x0), p.z - static_cast<float>(r.z0),
                       width, height);
        }
      }
    }
  }
}

void TerrainGrid::AddGrid(const CellRect& r, const float* grid) { AddScaledGrid(r, grid, 1.0f); }

// A scale of -1 takes back an AddGrid of the same grid, up to rounding.
void TerrainGrid::AddScaledGrid(const CellRect& r, const float* grid, float scale) {
  ChangeHeights(
      r, [grid, scale](float h, int32_t a, int32_t b, float u, float v, int32_t w, int32_t d) {
        return h + scale * SampleGridBilinear(a, b, u, v, grid, w, d);
      });
}

void TerrainGrid::AddScaledDelta(const CellRect& r, const float* target, const float* weights) {
  ChangeHeights(
      r, [target, weights](float h, int32_t a, int32_t b, float u, float v, int32_t w, int32_t d) {
        const float t = SampleGridBilinear(a, b, u, v, target, w, d);
        // Moves h toward t by the weight: from 2 toward 6 with 0.25 gives 3.
        return h + (t - h) * SampleGridBilinear(a, b, u, v, weights, w, d);
      });
}

// Replaces the cell's pieces by a fan of four triangles around its centre, all wound the same way.
// Cells of the last column and row lack far corners and get none, so callers must check the
// result.
void TerrainGrid::CreateDefaultCellPieces(int32_t col, int32_t row) {
  if (col < 0 || row < 0 || col >= vertsX_ - 1 || row >= vertsZ_ - 1) return;
  const float x0 = static_cast<float>(col), x1 = static_cast<float>(col + 1);
  const float z0 = static_cast<float>(row), z1 = static_cast<float>(row + 1);
  const Point3 p00{x0, Height(col, row), z0}, p01{x0, Height(col, row + 1), z1};
  const Point3 p11{x1, Height(col + 1, row + 1), z1}, p10{x1, Height(col + 1, row), z0};
  // The centre takes the mean of the corners: 1, 1, 1 and 5 give 2.
  const Point3 centre{x0 + 0.5f, (p00.y + p01.y + p11.y + p10.y) * 0.25f, z0 + 0.5f};
  auto pieces = std::make_unique<CellPieces>();
  pieces->polygons = {
      {p00, p01, centre}, {p01, p11, centre}, {p11, p10, centre}, {p10, p00, centre}};
  pieces_[Index(col, row)] = std::move(pieces);
}

}  // namespace caldrix
