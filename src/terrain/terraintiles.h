#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"

namespace caldrix {

class TerrainGrid;
class TileRenderGeom;

// A tile is 64 × 64 cells drawn from its own 65 × 65 vertices (index z × 65 + x).
inline constexpr int32_t kTileVertsPerSide = 65;
inline constexpr int32_t kTileVertexCount = kTileVertsPerSide * kTileVertsPerSide;
// Levels of detail 0..4 (a step of 1, 2, 4, 8 or 16 cells); 5 marks a tile hidden in a pass.
inline constexpr int32_t kTileLevels = 5;
inline constexpr int32_t kTileHidden = 5;
// Sixteen stitchings per level: a set bit draws that edge at full resolution.
inline constexpr int32_t kStitchLowX = 1;   // edge x = 0
inline constexpr int32_t kStitchHighX = 2;  // edge x = 64
inline constexpr int32_t kStitchHighZ = 4;  // edge z = 64
inline constexpr int32_t kStitchLowZ = 8;   // edge z = 0
inline constexpr int32_t kTileVariantCount = kTileLevels * 16;

// The triangle list (tile-local vertex indices) of a level and its stitch flags. Every
// list covers the tile's square exactly once, all triangles wound alike; level 0 ignores the
// flags (every edge is at full resolution already).
std::vector<uint32_t> BuildTileIndexList(int32_t level, int32_t stitchFlags);

// The level of a tile from its height range and the smallest |normal y| of its vertices:
// smooth, gently sloped tiles are drawn coarser.
int32_t TileLevelFor(float heightRange, float smallestNormalY);

// The stitch flags of tile (col, row) from the draw levels of the whole tile grid (row-major,
// `tilesX` across): an edge is stitched when the neighbour across it is visible and drawn at
// another level. At the grid's edge the tile is its own neighbour.
int32_t TileStitchFlags(const std::vector<uint8_t>& drawLevels, int32_t tilesX, int32_t tilesZ,
                        int32_t col, int32_t row);

// One vertex of a tile's height stream.
struct TileHeightVertex {
  float height;
  uint32_t normal;  // packed
};
static_assert(sizeof(TileHeightVertex) == 8);

// What building one tile gives, before anything goes to the GPU (built on worker threads).
struct TileArrays {
  int32_t level = 4;
  float heightOffset = 0.0f;
  bool pieces = false;
  Box3 bounds;
  // The tile's own height stream; empty when it shares the flat stream of the variants.
  std::vector<TileHeightVertex> heights;
  // A tile with pieces: its own positions (x, z pairs), heights and 32-bit indices; no
  // indices means nothing to draw.
  std::vector<float> pieceXZ;
  std::vector<uint32_t> pieceIndices;
};

// Builds tile (col, row) of `grid`. `flat` (the whole terrain flat) gives level 4 at once;
// `fullList` is the level-0 index list.
TileArrays BuildTileArrays(const TerrainGrid& grid, int32_t col, int32_t row, bool flat,
                           const std::vector<uint32_t>& fullList);

// The skirt's triangle strip (world units, two vertices per point of the lot's edge profile):
// the band between height 0 and the ground's edge, overshooting the edge by 0.2 away from 0,
// passing exactly through 0 where the edge crosses it. Empty before the grid is built.
std::vector<Point3> BuildSkirtStrip(const TerrainGrid& grid);

// One tile of the terrain as it is drawn.
struct TerrainTile {
  float originX = 0.0f;
  float originZ = 0.0f;
  float heightOffset = 0.0f;
  bool pieces = false;
  // Drawn from the variants' shared flat streams (one height over the whole tile).
  bool flat = false;
  int32_t level = 4;
  int32_t drawLevel = kTileHidden;  // of the current pass
  int32_t variant = 0;              // level × 16 + stitch flags of the current pass
  Box3 bounds;
  // GPU side (only with a render device): the tile's own height stream, or, for a tile with
  // pieces, its own streams and indices. Null: the variants' flat streams.
  std::shared_ptr<const TileRenderGeom> geom;
  bool drawable = true;  // false for a tile whose pieces gave no triangles
};

}  // namespace caldrix
