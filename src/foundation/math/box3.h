#pragma once

#include <vector>

#include "foundation/math/boxbounds.h"
#include "foundation/math/point3.h"

namespace caldrix {

struct Matrix;

// An axis-aligned box. The default is the empty box (min 9999999, max -9999999 on every axis,
// 9999999 standing for no value), so that the first point added sets both bounds. A box is
// empty on an axis when its min exceeds its max.
struct Box3 {
  float minX = 9999999.0f;
  float minY = 9999999.0f;
  float minZ = 9999999.0f;
  float maxX = -9999999.0f;
  float maxY = -9999999.0f;
  float maxZ = -9999999.0f;

  constexpr bool IsEmpty() const { return BoxBoundsEmpty(*this); }
  constexpr Point3 Min() const { return {minX, minY, minZ}; }
  constexpr Point3 Max() const { return {maxX, maxY, maxZ}; }

  // Grows the box to include p.
  constexpr void AddPoint(const Point3& p) { GrowBoxBounds(*this, p); }

  // The eight corners: the ring at minY (minX, minZ), (minX, maxZ), (maxX, maxZ), (maxX, minZ),
  // then the same ring at maxY.
  void GetCorners(Point3 corners[8]) const;

  // Replaces the box by the bounds of its eight corners moved by the affine part of `matrix`.
  // An empty box is not special: its ±9999999 corners are transformed like any others.
  void Transform(const Matrix& matrix);

  friend constexpr bool operator==(const Box3&, const Box3&) = default;
};

// Grows `box` by `count` points (per axis min and max); a count below 1 does nothing.
namespace BoundBox {
void AddPoints(Box3& box, const Point3* points, int count);
}  // namespace BoundBox

// Grows `box` in place so that it holds every point of the list: an empty box becomes the
// points' exact bounds, an empty list leaves it as it is.
void ExtendBoxByPoints(Box3& box, const std::vector<Point3>& points);

}  // namespace caldrix
