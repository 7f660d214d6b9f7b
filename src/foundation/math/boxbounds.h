#pragma once

namespace caldrix {

// The bounds rules that `Box3` and its double-precision twin `DBox3` share, over any box with
// minX .. maxZ members and any point with x, y, z. A box is empty on an axis when its min
// exceeds its max, so the empty default (min 9999999, max -9999999) takes the first point
// added as both bounds.
template <class Box>
constexpr bool BoxBoundsEmpty(const Box& box) {
  return box.minX > box.maxX || box.minY > box.maxY || box.minZ > box.maxZ;
}

// Grows `box` on each axis to include `p`.
template <class Box, class Point>
constexpr void GrowBoxBounds(Box& box, const Point& p) {
  if (p.x < box.minX) box.minX = p.x;
  if (p.x > box.maxX) box.maxX = p.x;
  if (p.y < box.minY) box.minY = p.y;
  if (p.y > box.maxY) box.maxY = p.y;
  if (p.z < box.minZ) box.minZ = p.z;
  if (p.z > box.maxZ) box.maxZ = p.z;
}

}  // namespace caldrix
