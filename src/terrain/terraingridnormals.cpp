// The vertex normals of the terrain grid, computed in parallel row bands.

#include <tbb/task_group.h>

#include <algorithm>

#include "foundation/math/angles.h"
#include "terrain/terraingrid.h"

namespace caldrix {

namespace {
// The bands of the parallel passes: eight tasks, each on its own rows.
constexpr int32_t kNormalBands = 8;
// Vertices next to pieces take their neighbours' normals, ring by ring, at most this often.
constexpr int kFillPasses = 10;
}  // namespace

bool TerrainGrid::ComputeNormalsInRect(const CellRect& rect) {
  bool missing = false;
  const float up = cellSizeX_ + cellSizeZ_;
  for (int32_t z = rect.z0; z < rect.z1; ++z) {
    // Neighbour rows are clamped to the grid, not to the band: a band's last row reads the
    // first row of the next band, so that no seam of flat shading runs along band borders.
    const int32_t u = std::max(z - 1, 0), d = std::min(z + 1, vertsZ_ - 1);
    for (int32_t x = rect.x0; x < rect.x1; ++x) {
      const int32_t l = std::max(x - 1, 0), r = std::min(x + 1, vertsX_ - 1);
      const int32_t index = Index(x, z);
      if (pieces_[index] || pieces_[Index(x, d)] || pieces_[Index(x, u)] || pieces_[Index(l, z)] ||
          pieces_[Index(r, z)]) {
        normals_[index] = 0;
        missing = true;
        continue;
      }
      Point3 n{Height(l, z) - Height(r, z), up, Height(x, u) - Height(x, d)};
      n.Normalize();
      normals_[index] = PackDirection(n);
    }
  }
  return missing;
}

void TerrainGrid::FillMissingNormals(const CellRect& rect) {
  for (int pass = 0; pass < kFillPasses; ++pass) {
    bool metZero = false;
    for (int32_t z = rect.z0; z < rect.z1; ++z) {
      // The row below the rectangle is never read (another task may be writing it); the row
      // above is.
      const int32_t u = std::max(z - 1, 0), d = std::min(z + 1, rect.z1 - 1);
      for (int32_t x = rect.x0; x < rect.x1; ++x) {
        uint32_t& normal = normals_[Index(x, z)];
        if (normal != 0) continue;
        metZero = true;
        const int32_t l = std::max(x - 1, 0), r = std::min(x + 1, rect.x1 - 1);
        Point3 sum{0.0f, 0.0f, 0.0f};
        for (const int32_t row : {u, z, d}) {
          for (const int32_t col : {l, x, r}) {
            if (row == z && col == x) continue;
            const uint32_t packed = normals_[Index(col, row)];
            if (packed != 0) sum = sum + UnpackDirection(packed);
          }
        }
        if (sum.Normalize() > 0.0f) normal = PackDirection(sum);
      }
    }
    if (!metZero) return;
  }
}

void TerrainGrid::ComputeNormals(bool flat) {
  if (flat) {
    std::fill(normals_.begin(), normals_.end(), PackDirection({0.0f, 1.0f, 0.0f}));
    return;
  }
  const CellRect rect = validRect_;
  if (rect.IsEmpty()) return;
  const int32_t band = vertsZ_ / kNormalBands;
  auto rows = [&rect](int32_t first, int32_t end) {
    return CellRect{rect.x0, first, rect.x1, end};
  };
  const CellRect rest = rows(rect.z0 + kNormalBands * band, rect.z1);

  // Phase 1: each band alone; no task writes a row another one reads as normals.
  bool results[kNormalBands] = {};
  tbb::task_group phase1;
  for (int32_t k = 0; k < kNormalBands; ++k) {
    phase1.run([this, k, band, &rect, &results, &rows] {
      results[k] = ComputeNormalsInRect(rows(rect.z0 + k * band, rect.z0 + (k + 1) * band));
    });
  }
  phase1.wait();
  bool missing = std::any_of(std::begin(results), std::end(results), [](bool b) { return b; });
  if (!rest.IsEmpty()) missing = ComputeNormalsInRect(rest) || missing;
  if (!missing) return;

  // Phase 2: every band but its first row (which reads the row above, another band's last).
  tbb::task_group phase2;
  for (int32_t k = 0; k < kNormalBands; ++k) {
    const int32_t first = rect.z0 + k * band + (k == 0 ? 0 : 1);
    const CellRect part = rows(first, rect.z0 + (k + 1) * band);
    phase2.run([this, part] { FillMissingNormals(part); });
  }
  phase2.wait();
  if (!rest.IsEmpty()) FillMissingNormals(rest);

  // Phase 3: the first rows of bands 1 to 7, now that their neighbours are filled.
  tbb::task_group phase3;
  for (int32_t k = 1; k < kNormalBands; ++k) {
    const int32_t row = rect.z0 + k * band;
    phase3.run([this, row, &rows] { FillMissingNormals(rows(row, row + 1)); });
  }
  phase3.wait();
}

}  // namespace caldrix
