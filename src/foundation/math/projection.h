#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"

namespace caldrix {

struct Box3;

// A rectangle of whole pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Clip bits of ProjectToScreen; 0 means inside the view volume.
inline constexpr int kClipLeft = 0x01;
inline constexpr int kClipRight = 0x02;
inline constexpr int kClipTop = 0x04;
inline constexpr int kClipBottom = 0x08;
inline constexpr int kClipNear = 0x10;  // nearer than the near plane, which includes behind
inline constexpr int kClipFar = 0x20;

// The clip bits of a clip-space point (x, y, z, w).
constexpr int ClipCode(const Float4& p) {
  return (p.x < -p.w ? kClipLeft : 0) | (p.x > p.w ? kClipRight : 0) | (p.y > p.w ? kClipTop : 0) |
         (p.y < -p.w ? kClipBottom : 0) | (p.z < 0.0f ? kClipNear : 0) | (p.z > p.w ? kClipFar : 0);
}

// Projects `point` through `viewProjection` into `view` (screen y grows downwards) and returns
// its clip bits. A point with kClipNear cannot be projected: it is put on the rectangle's
// border on the side its clip coordinates point to.
int ProjectToScreen(const Point3& point, Point2& screen, const ViewRect& view,
                    const Matrix& viewProjection);

// `projection` with its near plane replaced by `clipPlane` (world space, unit normal), so
// that geometry on the plane's negative side is clipped; returns `out`. The camera must lie
// on the negative side (as a mirrored reflection camera does), otherwise depths come out
// reversed.
Matrix& BuildObliqueClipProjection(Matrix& out, const Matrix& view, const Matrix& projection,
                                   const Plane& clipPlane);

// The eye and target that show `box` whole in `pixels` through a camera with the orientation
// of `view` and the vertical field of view `fovY`: at least `minDistance` away, the distance
// multiplied by `factor`.
void ComputeFitDistance(const Box3& box, const Matrix& view, const PixelRect& pixels, float fovY,
                        float minDistance, float factor, Point3& eye, Point3& target);

}  // namespace caldrix
