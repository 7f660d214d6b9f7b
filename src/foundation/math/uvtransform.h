#pragma once

#include "foundation/math/float4.h"
#include "foundation/math/point2.h"

// The 2D texture transform that materials store as two Float4: a texture coordinate (u, v)
// maps to u' = out[0]·(u, v, 0, 1) and v' = out[1]·(u, v, 0, 1), rotated, then scaled, then
// offset.

namespace caldrix {

void BuildUVTransform(Float4 out[2], const Point2& scale, const Point2& offset, float angle);

// Reads scale, offset and angle back from a transform built by BuildUVTransform; returns the
// angle. Exact for equal scales or angle 0; other combinations give what the columns allow.
float Decompose2DTransform(const Float4 in[2], Point2& scale, Point2& offset, float& angle);

}  // namespace caldrix
