#pragma once

#include <type_traits>

#include "foundation/math/float4.h"
#include "foundation/math/point3.h"

namespace caldrix {

// The vertex of the animated water surfaces: position, colour, normal, texture coordinates.
// The layout is uploaded as it stands.
struct ColorMeshVertex {
  Point3 position;
  ColorF colour;
  Point3 normal;
  float u = 0.0f;
  float v = 0.0f;

  friend constexpr bool operator==(const ColorMeshVertex&, const ColorMeshVertex&) = default;
};

static_assert(sizeof(ColorMeshVertex) == 12 * sizeof(float) &&
              std::is_standard_layout_v<ColorMeshVertex>);

}  // namespace caldrix
