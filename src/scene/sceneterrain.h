#pragma once

#include <cstdint>

#include "foundation/math/float4.h"

namespace caldrix {

class PickRecord;
class SceneObjectList;

// What the scene needs of the design's terrain: its tile layout (the spatial grid's cells are
// the tiles), the height range of a tile, a counter that changes whenever the heights change,
// the two ground picks and the rebuild of a rectangle. The terrain object implements it beside
// Object; the scene finds it among its objects. UI thread only.
class SceneTerrain {
 public:
  virtual ~SceneTerrain() = default;

  virtual int32_t TileCountX() const = 0;
  virtual int32_t TileCountZ() const = 0;
  // Tile size in inches: 64 samples times the sample spacing in x and in z.
  virtual float TileSizeX() const = 0;
  virtual float TileSizeZ() const = 0;
  // The heights of tile (x, z); false when there is no such tile.
  virtual bool TileHeightRange(int32_t x, int32_t z, float& minY, float& maxY) const = 0;
  virtual uint32_t ChangeCounter() const = 0;
  // The flat ground plane y = 0 (ignored inside the terrain unless the ground is flat).
  virtual void PickGroundPlane(PickRecord& pick) = 0;
  virtual void PickTile(PickRecord& pick, int32_t x, int32_t z) = 0;
  // Rebuilds the heights inside `rect` (ground x, z) from the terrain-modifying objects of
  // `objects`; an empty rectangle rebuilds nothing. The rectangle grows by what the rebuild
  // reached (the whole lot after a rebuild of the grid, the modifiers it pulled in), so that
  // the caller rebuilds everything standing on the changed ground.
  virtual void UpdateRegion(SceneObjectList& objects, Box2& rect) = 0;
};

}  // namespace caldrix
