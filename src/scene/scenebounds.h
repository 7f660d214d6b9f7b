#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "objects/object.h"

// Box tests shared by the scene's lists, grid and update pass. Boxes from objects may be empty
// or carry values that are not finite; both count as no box.

namespace caldrix::detail {

// Objects out of reach for editing: hidden or locked.
inline constexpr uint32_t kBlockedFlags = Object::kHidden | Object::kLocked;

// Non-empty and finite on all three axes.
inline bool IsUsableBox(const Box3& b) {
  return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.minZ) &&
         std::isfinite(b.maxX) && std::isfinite(b.maxY) && std::isfinite(b.maxZ) && !b.IsEmpty();
}

// The ground rectangle (x, z as x, y) of a box; empty when the box is empty or not finite in
// x or z.
inline Box2 GroundRect(const Box3& b) {
  if (!(std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minZ) &&
        std::isfinite(b.maxZ)) ||
      b.minX > b.maxX || b.minZ > b.maxZ) {
    return Box2{};
  }
  return Box2{b.minX, b.minZ, b.maxX, b.maxZ};
}

}  // namespace caldrix::detail
