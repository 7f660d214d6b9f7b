/*
 * Packs rotation, scale and offset into two matrix columns and recovers them from the packed
 * entries.
 */
#include "foundation/math/uvtransform.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/matrix.h"

namespace caldrix {

void BuildUVTransform(Float4 out[2], const Point2& scale, const Point2& offset, float angle) {
  Matrix m;
  m.RotateZ(angle);
  if (!(scale.x == 1.0f && scale.y == 1.0f)) m.ScaleXYZ(scale.x, scale.y, 1.0f);
  if (!(offset.x == 0.0f && offset.y == 0.0f)) m.TranslateXYZ(offset.x, offset.y, 0.0f);
  out[0] = {m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]};
  out[1] = {m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]};
}

float Decompose2DTransform(const Float4 in[2], Point2& scale, Point2& offset, float& angle) {
  offset = {in[0].w, in[1].w};
  // Lengths lose the sign, and unequal scales mix under rotation: (2, 1) with a quarter turn reads
  // back as (1, 2).
  scale = {std::sqrt(in[0].x * in[0].x + in[1].x * in[1].x),
           std::sqrt(in[0].y * in[0].y + in[1].y * in[1].y)};
  float cx = in[0].x;
  float cy = in[1].x;
  const float length = std::sqrt(cx * cx + cy * cy);
  if (length != 0.0f) {
    cx /= length;
    cy /= length;
  }
  // Rounding may push the cosine past 1, where acos gives NaN. It covers only 0 to π, so the
  // sine's sign picks the half-turn.
  const float a = std::acos(std::clamp(cx, -1.0f, 1.0f));
  angle = cy < 0.0f ? -a : a;
  return angle;
}

}  // namespace caldrix
