#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/math/point2.h"

namespace caldrix {

// A raster of signed distances to a closed outline over a rectangle of terrain samples, as
// ground-shaping objects use it: outside cells hold the distance to the nearest outline sample
// point (0 when outside distances are off), inside cells the negated distance (-0.001 when
// inside distances are off). Built in parallel tiles; the grid itself is one caller's.
class CoverageGrid {
 public:
  // More cells than this cannot come from a design's terrain; such a rectangle is refused.
  static constexpr int64_t kMaxCells = int64_t{1} << 28;

  // Samples x0 <= x < x1, z0 <= z < z1 (terrain sample indices).
  struct SampleRect {
    int32_t x0 = 0;
    int32_t z0 = 0;
    int32_t x1 = 0;
    int32_t z1 = 0;
  };

  CoverageGrid(bool insideDistances, bool outsideDistances)
      : computeInside(insideDistances), computeOutside(outsideDistances) {}

  // Fills the grid for `rect`. Sample (x, z) lies at (x · spacingX, z · spacingZ) in the ground
  // plane. `outline` is the closed outline (ground x in .x, z in .y), `samples` the points
  // along it that distances are measured to, evenly spaced: a cell near a point whose distance
  // is known takes that point's side without a test, which is sound only while no part of
  // the outline lies farther than twice the mean spacing from its nearest sample. With `mask`
  // (width × height bytes, row-major), a cell is inside where its byte is not 0 and the outline is
  // not consulted. Returns false (grid left empty) for an empty or absurd rectangle or a spacing
  // that is not positive.
  bool Build(const SampleRect& rect, float spacingX, float spacingZ,
             const std::vector<Point2>& outline, const std::vector<Point2>& samples,
             const uint8_t* mask = nullptr);
  void Clear();

  // The value of cell (x, z) of the grid (0-based inside the rectangle).
  float At(int32_t x, int32_t z) const { return cells[static_cast<size_t>(z) * width + x]; }

  SampleRect rect;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<float> cells;
  float maxInside = 0.0f;
  float maxOutside = 0.0f;
  bool computeInside = false;
  bool computeOutside = false;
  float reuseMargin = 0.0f;
};

}  // namespace caldrix
