/*
 * Computes box corners and grows boxes over point lists; Transform combines the two, rebuilding
 * the box from its moved corners.
 */
#include "foundation/math/box3.h"

#include "foundation/math/matrix.h"

namespace caldrix {

void Box3::GetCorners(Point3 corners[8]) const {
  corners[0] = {minX, minY, minZ};
  corners[1] = {minX, minY, maxZ};
  corners[2] = {maxX, minY, maxZ};
  corners[3] = {maxX, minY, minZ};
  corners[4] = {minX, maxY, minZ};
  corners[5] = {minX, maxY, maxZ};
  corners[6] = {maxX, maxY, maxZ};
  corners[7] = {maxX, maxY, minZ};
}

void Box3::Transform(const Matrix& matrix) {
  Point3 corners[8];
  // The corners are copied out before the box is reset. Under rotation the new bounds can be
  // larger than the shape inside, so repeated transforms may keep growing the box.
  GetCorners(corners);
  matrix.TransformPoints(corners, 8);
  *this = Box3{};
  BoundBox::AddPoints(*this, corners, 8);
}

namespace BoundBox {

void AddPoints(Box3& box, const Point3* points, int count) {
  for (int i = 0; i < count; ++i) box.AddPoint(points[i]);
}

}  // namespace BoundBox

void ExtendBoxByPoints(Box3& box, const std::vector<Point3>& points) {
  for (const Point3& p : points) box.AddPoint(p);
}

}  // namespace caldrix
