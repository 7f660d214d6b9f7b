/*
 * Maps points to the screen and derives camera matrices and positions. Points are multiplied as
 * row vectors, so translation sits in row 3 and each clip coordinate comes from one matrix column.
 * ProjectToScreen handles a single point; the other two functions do their work in view space, one
 * to replace a projection's depth column, the other to measure a box and place a camera.
 */
#include "foundation/math/projection.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/box3.h"

namespace caldrix {

int ProjectToScreen(const Point3& point, Point2& screen, const ViewRect& view,
                    const Matrix& viewProjection) {
  const auto& m = viewProjection.m;
  const float x = point.x * m[0][0] + point.y * m[1][0] + point.z * m[2][0] + m[3][0];
  const float y = point.x * m[0][1] + point.y * m[1][1] + point.z * m[2][1] + m[3][1];
  const float z = point.x * m[0][2] + point.y * m[1][2] + point.z * m[2][2] + m[3][2];
  const float w = point.x * m[0][3] + point.y * m[1][3] + point.z * m[2][3] + m[3][3];
  const int bits = ClipCode({x, y, z, w});
  if (bits & kClipNear) {
    // Clip y grows upwards, so a positive y goes to the top border. An x or y of exactly 0 falls
    // to the right or bottom border.
    screen.x = x < 0.0f ? view.x : view.x + view.width;
    screen.y = y > 0.0f ? view.y : view.y + view.height;
  } else {
    // For a view at x = 0 and 800 wide, x / w = 0.5 gives 600, and x / w = -2 gives -400: points
    // outside the sides are not clamped.
    screen.x = (x / w + 1.0f) * (view.width * 0.5f) + view.x;
    screen.y = (1.0f - y / w) * (view.height * 0.5f) + view.y;
  }
  return bits;
}

Matrix& BuildObliqueClipProjection(Matrix& out, const Matrix& view, const Matrix& projection,
                                   const Plane& clipPlane) {
  Point3 n{clipPlane.a, clipPlane.b, clipPlane.c};
  view.TransformNormal(n, true);
  // With a unit normal, -d times the normal is a point on the plane: (0, 1, 0, -2) gives (0, 2,
  // 0). Moving that point and the normal to view space is enough to rebuild d there.
  Point3 q{-clipPlane.d * clipPlane.a, -clipPlane.d * clipPlane.b, -clipPlane.d * clipPlane.c};
  view.TransformPoints(&q, 1);
  const float d = -Dot(n, q);
  out = projection;
  // Valid while the camera lies on the negative side of the plane (a mirrored camera below
  // the water, for example): points on the plane get depth 0, the positive side positive
  // depths in their original order.
  const auto& p = projection.m;
  auto sign = [](float v) { return v < -1e-5f ? -1.0f : (v > 1e-5f ? 1.0f : 0.0f); };
  const Float4 k{(sign(n.x) + p[2][0]) / p[0][0], (sign(n.y) + p[2][1]) / p[1][1], -1.0f,
                 (p[2][2] + 1.0f) / p[3][2]};
  const float s = 2.0f / (n.x * k.x + n.y * k.y + n.z * k.z + d * k.w);
  out.m[0][2] = n.x * s;
  out.m[1][2] = n.y * s;
  out.m[2][2] = n.z * s;
  out.m[3][2] = d * s;
  return out;
}

void ComputeFitDistance(const Box3& box, const Matrix& view, const PixelRect& pixels, float fovY,
                        float minDistance, float factor, Point3& eye, Point3& target) {
  const float height = static_cast<float>(std::max(pixels.bottom - pixels.top, 1));
  const float aspect = static_cast<float>(pixels.right - pixels.left) / height;
  Point3 corners[8];
  box.GetCorners(corners);
  view.TransformPoints(corners, 8);
  Box3 b;
  BoundBox::AddPoints(b, corners, 8);
  // The wider demand wins: a box 8 wide and 2 high at aspect 2 needs max(2, 1) = 2, which a 90
  // degree field of view sees from distance 2.
  const float half = std::max((b.maxX - b.minX) * 0.5f / aspect, (b.maxY - b.minY) * 0.5f);
  // The minimum applies before `factor`, so a factor below 1 can still bring the eye nearer than
  // `minDistance`.
  const float distance = std::max(half / std::tan(fovY * 0.5f), minDistance);
  Matrix inverse = view;
  inverse.Invert();
  const float cx = (b.minX + b.maxX) * 0.5f;
  const float cy = (b.minY + b.maxY) * 0.5f;
  eye = {cx, cy, b.minZ - distance * factor};
  target = {cx, cy, b.minZ};
  inverse.TransformPoints(&eye, 1);
  inverse.TransformPoints(&target, 1);
}

}  // namespace caldrix
