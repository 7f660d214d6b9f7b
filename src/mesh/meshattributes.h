#pragma once

#include <cstdint>

#include "foundation/float4.h"
#include "foundation/meshvertex.h"
#include "foundation/point3.h"

// Per-vertex attributes of triangle meshes that the mesh code derives: packed tangent frames
// for normal mapping, skinned positions, and the convexity test of vertex polygons.

namespace caldrix {

struct Matrix;

// Four bone indices and three weights; the fourth weight is 1 − (w0 + w1 + w2). 16 bytes, the
// layout of the model file and of the GPU stream.
struct SkinWeights {
  uint8_t bones[4] = {0, 0, 0, 0};
  float weights[3] = {0, 0, 0};

  friend bool operator==(const SkinWeights&, const SkinWeights&) = default;
};
static_assert(sizeof(SkinWeights) == 16);

// The identity texture transform: u' = u, v' = v.
inline constexpr Float4 kIdentityUvRows[2] = {{1, 0, 0, 0}, {0, 1, 0, 0}};

// One packed tangent per vertex: bytes x, y, z of the unit tangent and the handedness (±1),
// each stored as round((c·0.5 + 0.5)·255) clamped to 0..255. Texture coordinates are first
// mapped by `uvRows` (u' = u·r0.x + v·r0.y + r0.w, v' likewise with r1); triangles whose
// mapped uv determinant is 1e-5 or less in magnitude contribute nothing. Indices must lie
// below `vertexCount`.
void ComputeTangents(uint32_t* out, const MeshVertex* vertices, const uint32_t* indices,
                     int vertexCount, int indexCount, const Float4 uvRows[2]);

// Overwrites every vertex normal with the normalized sum of the unit normals of the triangles
// that use the vertex (each triangle counts once, whatever its area); a vertex no triangle
// uses gets (0, 0, 0). Indices must lie below `vertexCount`.
void ComputeVertexNormals(MeshVertex* vertices, int vertexCount, const uint32_t* indices,
                          int indexCount);

// Packs one component in -1..1 into a byte as the tangent words do.
uint8_t PackUnitComponent(float c);

// The position blended over four bones (affine row-vector transforms); with `normal`, also the
// normal blended by the bones' upper 3×3 and normalized in place.
Point3 SkinPoint(const Point3& position, const Matrix* bones, const SkinWeights& skin,
                 Point3* normal = nullptr);

// True when every corner turns the same way and none is degenerate (corner normal shorter than
// 0.01); polygons of three or fewer vertices are convex.
bool IsPolygonConvex(const MeshVertex* vertices, int count);

}  // namespace caldrix
