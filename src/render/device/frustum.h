#pragma once

#include <array>

#include "foundation/math/box3.h"
#include "foundation/math/plane.h"
#include "foundation/math/point3.h"

namespace caldrix {

struct Matrix;

// The viewing volume of a camera: six planes for culling boxes (a point is inside a plane when
// its signed distance is >= 0), and the eight corners with their bounds.
class Frustum {
 public:
  enum PlaneIndex { kLeft, kRight, kTop, kBottom, kNear, kFar };

  Frustum() = default;

  // Fills every field from the camera position and the view-projection (row vectors, clip
  // depth 0..1) with its inverse.
  void FromMatrices(const Point3& eye, const Matrix& viewProjection,
                    const Matrix& inverseViewProjection);

  // False when the box lies wholly outside one plane or is empty. Conservative: a box near a
  // corner of the volume may pass though it misses it.
  bool IntersectsBox(const Box3& box) const;
  // True when the box lies wholly beyond the near plane: the camera cannot be inside it, so a
  // light volume of that box can be drawn from outside.
  bool BoxBeyondNear(const Box3& box) const;

  Point3 eye;
  std::array<Plane, 6> planes{};
  std::array<Point3, 6> absoluteNormals{};
  Box3 bounds;
  std::array<Point3, 8> corners{};
};

}  // namespace caldrix
