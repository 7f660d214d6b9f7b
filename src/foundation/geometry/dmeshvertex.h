#pragma once

#include <type_traits>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/dpoint3.h"

namespace caldrix {

// The double-precision twin of MeshVertex (64 bytes): position, normal, u, v. The mesh
// booleans make it, the double polygon splitters cut it and the mesh builder reads it.
struct DMeshVertex {
  DPoint3 position;
  DPoint3 normal;
  double u = 0.0;
  double v = 0.0;

  MeshVertex ToMeshVertex() const {
    return {ToPoint3(position), ToPoint3(normal), static_cast<float>(u), static_cast<float>(v)};
  }

  friend constexpr bool operator==(const DMeshVertex&, const DMeshVertex&) = default;
};

static_assert(sizeof(DMeshVertex) == 64 && std::is_standard_layout_v<DMeshVertex>);

}  // namespace caldrix
