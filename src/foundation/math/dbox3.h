#pragma once

#include "foundation/math/dpoint3.h"

namespace caldrix {

// The double-precision twin of `Box3`, with the same empty default.
struct DBox3 {
  double minX = 9999999.0;
  double minY = 9999999.0;
  double minZ = 9999999.0;
  double maxX = -9999999.0;
  double maxY = -9999999.0;
  double maxZ = -9999999.0;

  constexpr bool IsEmpty() const { return minX > maxX || minY > maxY || minZ > maxZ; }

  constexpr void AddPoint(const DPoint3& p) {
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
    if (p.z < minZ) minZ = p.z;
    if (p.z > maxZ) maxZ = p.z;
  }

  friend constexpr bool operator==(const DBox3&, const DBox3&) = default;
};

}  // namespace caldrix
