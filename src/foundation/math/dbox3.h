#pragma once

#include <vector>

#include "foundation/math/boxbounds.h"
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

  constexpr bool IsEmpty() const { return BoxBoundsEmpty(*this); }

  constexpr void AddPoint(const DPoint3& p) { GrowBoxBounds(*this, p); }

  // Grows the box over every point; an empty list leaves it as it is.
  void AddPoints(const std::vector<DPoint3>& points) {
    for (const DPoint3& p : points) AddPoint(p);
  }
  // Grows the box by the other's min corner and then its max corner.
  constexpr void AddBox(const DBox3& other) {
    AddPoint({other.minX, other.minY, other.minZ});
    AddPoint({other.maxX, other.maxY, other.maxZ});
  }

  friend constexpr bool operator==(const DBox3&, const DBox3&) = default;
};

}  // namespace caldrix
