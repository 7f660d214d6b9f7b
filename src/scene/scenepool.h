#pragma once

#include <vector>

#include "foundation/math/box3.h"

namespace caldrix {

class Object;
class PickRecord;

// What the scene needs of a pool (pools live in a library above the scene and implement this
// beside Object): the top water surface for picks, the outline length that orders pools, and
// the link step that lets neighbouring pools share water surfaces. UI thread only.
class ScenePool {
 public:
  virtual ~ScenePool() = default;

  // Distance along the pick's ray to the pool's top water surface; 9999999 (or more) when the
  // ray misses it.
  virtual float RayPickTop(const PickRecord& pick) = 0;
  // Perimeter of the pool's outline polyline.
  virtual float OutlineLength() = 0;
  // Links the pool with the pools of `sorted` it touches (the list is in linking order).
  virtual void LinkPools(const std::vector<Object*>& sorted) = 0;
  // Refreshes the water surfaces of the pools it is linked with and its own.
  virtual void RefreshLinkedWater() = 0;
};

}  // namespace caldrix
