/*
 * Turns a camera's view-projection matrix into six world-space planes and eight corner points,
 * then tests boxes against the planes. FromMatrices must run first: both tests read the planes and
 * absolute normals it leaves behind, and neither looks at the corners or bounds.
 */
#include "render/device/frustum.h"

#include <cmath>

#include "foundation/math/matrix.h"

namespace caldrix {

void Frustum::FromMatrices(const Point3& eyePosition, const Matrix& viewProjection,
                           const Matrix& inverseViewProjection) {
  eye = eyePosition;
  const auto& m = viewProjection.m;
  // Column j of the row-vector matrix: clip coordinate j = p . column j.
  auto column = [&m](int j) { return Float4{m[0][j], m[1][j], m[2][j], m[3][j]}; };
  auto add = [](const Float4& a, const Float4& b) {
    return Float4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
  };
  auto sub = [](const Float4& a, const Float4& b) {
    return Float4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  };
  const Float4 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
  // A point is inside when x and y lie in -w..w and z in 0..w, so x >= -w gives c3 + c0. The order
  // must follow PlaneIndex; depth starting at 0 makes the near plane c2 alone.
  const Float4 raw[6] = {add(c3, c0), sub(c3, c0), sub(c3, c1), add(c3, c1), c2, sub(c3, c2)};
  for (int i = 0; i < 6; ++i) {
    const Float4& p = raw[i];
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // A plane without a normal becomes all zeros, and its distance of 0 rejects no box.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    planes[i] = {p.x * scale, p.y * scale, p.z * scale, p.w * scale};
    absoluteNormals[i] = {std::fabs(planes[i].a), std::fabs(planes[i].b), std::fabs(planes[i].c)};
  }

  const Box3 clipBox{-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  Point3 clipCorners[8];
  clipBox.GetCorners(clipCorners);
  bounds = Box3();
  for (int i = 0; i < 8; ++i) {
    inverseViewProjection.TransformCoord(corners[i], clipCorners[i]);
    bounds.AddPoint(corners[i]);
  }
}

bool Frustum::IntersectsBox(const Box3& box) const {
  if (box.IsEmpty()) return false;
  const Point3 centre = (box.Min() + box.Max()) * 0.5f;
  const Point3 extent = (box.Max() - box.Min()) * 0.5f;
  for (int i = 0; i < 6; ++i) {
    const Plane& plane = planes[i];
    const float distance = plane.a * centre.x + plane.b * centre.y + plane.c * centre.z + plane.d;
    // The dot product is the box's reach along the normal. For the plane x >= 0, a box from -3 to
    // -1 gives -2 + 1 = -1 and is outside; one from -3 to 1 gives -1 + 2 = 1 and passes.
    if (distance + Dot(extent, absoluteNormals[i]) < 0.0f) return false;
  }
  return true;
}

bool Frustum::BoxBeyondNear(const Box3& box) const {
  const Plane& near = planes[kNear];
  const Point3 centre = (box.Min() + box.Max()) * 0.5f;
  const Point3 half = (box.Max() - box.Min()) * 0.5f;
  // Strictly greater, so a box touching the near plane does not count as beyond it.
  return near.a * centre.x + near.b * centre.y + near.c * centre.z + near.d >
         Dot(half, absoluteNormals[kNear]);
}

}  // namespace caldrix
