#pragma once

#include <type_traits>

#include "foundation/math/point3.h"

namespace caldrix {

// The vertex of built meshes: position, normal, texture coordinates. Polygon clipping and
// attribute interpolation treat it as eight consecutive floats, so the layout is fixed.
struct MeshVertex {
  Point3 position;
  Point3 normal;
  float u = 0.0f;
  float v = 0.0f;

  friend constexpr bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

static_assert(sizeof(MeshVertex) == 8 * sizeof(float) && std::is_standard_layout_v<MeshVertex>);

}  // namespace caldrix
