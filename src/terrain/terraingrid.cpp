/*
 * Turns a lot's size and resolution setting into whole tiles of cells and sets up the flat grid
 * that covers them. Rebuild takes its layout from ChooseTerrainGridLayout, which clamps the sides,
 * picks a base cell size and rounds the cell counts, and then replaces all members together. The
 * height range is stored rather than tracked, so UpdateHeightRange must run after heights or
 * pieces change and before IsFlat is asked.
 */
#include "terrain/terraingrid.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "foundation/log.h"
#include "foundation/math/angles.h"

namespace caldrix {

float ClampTerrainLotSize(float size) {
  // The negated comparison also catches NaN, which `size < kTerrainLotSizeMin` would let through
  // to the result.
  if (!(size >= kTerrainLotSizeMin)) return kTerrainLotSizeMin;
  return std::min(size, kTerrainLotSizeMax);
}

float TerrainBaseCellSize(int resIndex, float width, float depth) {
  switch (resIndex) {
    case 0: {
      // Larger lots get coarser cells, so that the vertex count stays bounded.
      const double area = static_cast<double>(width) * depth * 0.9;
      // A lot of 13000 by 13000 gives 1.521e8 and so 12; one of 12000 by 12000 gives 1.296e8 and
      // so 8.
      if (area >= 1.44e8) return 12.0f;
      if (area >= 3.6e7) return 8.0f;
      return 6.0f;
    }
    case 1:
      return 12.0f;
    case 2:
      return 8.0f;
    case 3:
      return 6.0f;
    case 4:
      return 4.0f;
    default:
      return 6.0f;
  }
}

namespace {

// side / base rounded to the nearest multiple of a tile (halves upward), at least one tile.
int32_t CellsAlong(float side, float base) {
  // The mask works only while kTerrainTileCells is a power of two. For 1000 / 6 the quotient is
  // cut to 166, and 166 + 32 = 198 is masked to 192, which is three tiles; 100 / 6 masks to 0 and
  // is raised to 64 below.
  const int32_t cells =
      (static_cast<int32_t>(side / base) + kTerrainTileCells / 2) & ~(kTerrainTileCells - 1);
  return std::max(cells, kTerrainTileCells);
}

}  // namespace

TerrainGridLayout ChooseTerrainGridLayout(float width, float depth, int resIndex) {
  width = ClampTerrainLotSize(width);
  depth = ClampTerrainLotSize(depth);
  const float base = TerrainBaseCellSize(resIndex, width, depth);
  TerrainGridLayout layout;
  layout.cellsX = CellsAlong(width, base);
  layout.cellsZ = CellsAlong(depth, base);
  layout.cellSizeX = width / static_cast<float>(layout.cellsX);
  layout.cellSizeZ = depth / static_cast<float>(layout.cellsZ);
  return layout;
}

bool TerrainGrid::Rebuild(float width, float depth, int resIndex) {
  const TerrainGridLayout layout = ChooseTerrainGridLayout(width, depth, resIndex);
  const int32_t vertsX = layout.cellsX + 1;
  const int32_t vertsZ = layout.cellsZ + 1;
  const size_t count = static_cast<size_t>(vertsX) * static_cast<size_t>(vertsZ);
  std::vector<float> heights;
  std::vector<uint32_t> normals;
  std::vector<std::unique_ptr<CellPieces>> pieces;
  // Everything that can fail to allocate goes into locals first, so an exception leaves the
  // members untouched.
  try {
    heights.assign(count, 0.0f);
    normals.assign(count, PackDirection({0.0f, 1.0f, 0.0f}));
    // There is one slot per vertex, not per cell, so that a cell's pieces share the index of its
    // lowest corner.
    pieces.resize(count);
  } catch (const std::bad_alloc&) {
    LogError("Terrain grid of %d x %d vertices could not be allocated; the old grid is kept",
             vertsX, vertsZ);
    return false;
  } catch (const std::length_error&) {
    LogError("Terrain grid of %d x %d vertices is too large; the old grid is kept", vertsX, vertsZ);
    return false;
  }
  heights_ = std::move(heights);
  normals_ = std::move(normals);
  pieces_ = std::move(pieces);
  vertsX_ = vertsX;
  vertsZ_ = vertsZ;
  cellSizeX_ = layout.cellSizeX;
  cellSizeZ_ = layout.cellSizeZ;
  // The clamped sides are at least 32, so the cell sizes are above zero here.
  invCellSizeX_ = 1.0f / cellSizeX_;
  invCellSizeZ_ = 1.0f / cellSizeZ_;
  tilesX_ = std::max(layout.cellsX / kTerrainTileCells, 1);
  tilesZ_ = std::max(layout.cellsZ / kTerrainTileCells, 1);
  extentX_ = static_cast<float>(layout.cellsX) * cellSizeX_;
  extentZ_ = static_cast<float>(layout.cellsZ) * cellSizeZ_;
  validRect_ = {0, 0, vertsX_, vertsZ_};
  bounds_ = {0.0f, 0.0f, 0.0f, extentX_, 0.0f, extentZ_};
  return true;
}

bool TerrainGrid::IsFlat() const {
  return std::fabs(bounds_.minY) <= 1e-5f && std::fabs(bounds_.maxY) <= 1e-5f;
}

void TerrainGrid::UpdateHeightRange() {
  float lowest = 9999999.0f;
  float highest = -9999999.0f;
  const size_t count = heights_.size();
  for (size_t i = 0; i < count; ++i) {
    if (const CellPieces* pieces = pieces_[i].get()) {
      float low, high;
      // On false, low and high are unset and must not be read; such a cell adds nothing to the
      // range.
      if (pieces->HeightRange(low, high)) {
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
      }
      continue;
    }
    lowest = std::min(lowest, heights_[i]);
    highest = std::max(highest, heights_[i]);
  }
  bounds_ = {0.0f, lowest, 0.0f, extentX_, highest, extentZ_};
}

}  // namespace caldrix
