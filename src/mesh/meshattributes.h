#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "foundation/math/point3.h"

// Per-vertex attributes of triangle meshes that the mesh code derives (smooth normals, packed
// tangent frames for normal mapping, skinned positions), the convexity test of vertex
// polygons, and small builders of index and face lists, of strips between two rails and of
// the mask records of meshes.

namespace caldrix {

class Mesh;
class MeshBuilder;
struct DBox3;
struct DMatrix;
struct DPoint3;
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

// Overwrites the normal of each of the `vertexCount` vertices with the normalized sum of the
// unit normals of the triangles that use it: each triangle counts once, whatever its area,
// and a vertex that no triangle uses gets (0, 0, 0). A triangle's normal faces the side
// (p1 − p0) × (p2 − p0) points to. Positions and normals are `stride` bytes apart (they may
// lie in one vertex array). Indices must lie below `vertexCount`; `indexCount` is a multiple
// of 3.
void ComputeVertexNormals(const Point3* positions, Point3* normals, int stride, int vertexCount,
                          const uint32_t* indices, int indexCount);

// One packed tangent per vertex: bytes x, y, z of the unit tangent and the handedness (±1),
// each stored as round((c·0.5 + 0.5)·255) clamped to 0..255. Texture coordinates are first
// mapped by `uvRows` (u' = u·r0.x + v·r0.y + r0.w, v' likewise with r1); triangles whose
// mapped uv determinant is 1e-5 or less in magnitude contribute nothing. Indices must lie
// below `vertexCount`.
void ComputeTangents(uint32_t* out, const MeshVertex* vertices, const uint32_t* indices,
                     int vertexCount, int indexCount, const Float4 uvRows[2]);

// Packs one component in -1..1 into a byte as the tangent words do.
uint8_t PackUnitComponent(float c);

// The position blended over four bones (affine row-vector transforms); with `normal`, also the
// normal blended by the bones' upper 3×3 and normalized in place.
Point3 SkinPoint(const Point3& position, const Matrix* bones, const SkinWeights& skin,
                 Point3* normal = nullptr);

// True when every corner turns the same way and none is degenerate (corner normal shorter than
// 0.01); polygons of three or fewer vertices are convex.
bool IsPolygonConvex(const MeshVertex* vertices, int count);

// Two triangles per cell of a grid of `rows` rows of `width` vertices (vertex r·width + c):
// (d, e, d + 1) and (d + 1, e, e + 1) with d the cell's first corner and e the one a row
// further. `out` must hold 6·(width − 1)·(rows − 1) indices. Returns (rows − 1)·width.
int BuildGridIndices(uint32_t* out, int width, int rows);

// The six faces of `box`, four corners each, in the order z = min, z = max, x = min, x = max,
// y = max, y = min, each wound so that (c1 − c0) × (c2 − c0) points outwards; transformed by
// `transform` when given.
// `faces` is replaced.
void BuildBoxFacesDouble(const DBox3& box, std::vector<std::vector<DPoint3>>& faces,
                         const DMatrix* transform);

// Appends one three-vertex polygon per triangle of the indexed list.
void ExplodeTriangles(std::vector<std::vector<MeshVertex>>& polygons, const MeshVertex* vertices,
                      const uint32_t* indices, int indexCount);

// Adds one quad per segment between two rails of equal point count (nothing when the counts
// differ): corners A[k], A[k+1], B[k+1], B[k], and for a closed strip also the segment from the
// last points back to the first. A point that lies within 0.1 of its predecessor on both rails
// is dropped from both first.
//   Flat (no `smoothNormals`): each quad has its face normal, and u, v are the plan x and z
//   times `textureScale`.
//   Smooth: the corners take rail A's ground-plane vertex normals (the segment's start normal
//   at both ends unless `farEndNormal`), turned to the face's side and replaced by the face
//   normal where their dot product with it is below `minDot`; u runs along each rail (its
//   ground-plane length from the strip's start) and v is the height above `baseHeight`, both
//   times `textureScale`.
// `swapUV` exchanges u and v.
void BuildStripBetweenPolylines(MeshBuilder& builder, const std::vector<Point3>& railA,
                                const std::vector<Point3>& railB, float textureScale, bool closed,
                                bool smoothNormals, bool farEndNormal, float baseHeight,
                                bool swapUV, float minDot);

// A mesh as a mask for the renderer: its triangles in world space with their bounds and
// facing. The renderer builds its GPU geometry from `positions` and `indices` when it draws
// the mask.
struct MeshMaskRecord {
  // The unit normal of the first triangle.
  Point3 normal;
  Box3 bounds;
  float weight = 1.0f;
  std::vector<Point3> positions;
  std::vector<uint32_t> indices;
};

// The mask record of `mesh` under `transform` (affine); a mirroring transform reverses every
// triangle, so the normal is taken after that. Null when the mesh has fewer than 3 indices.
std::unique_ptr<MeshMaskRecord> BuildMeshMaskRecord(const Matrix& transform, const Mesh& mesh);

}  // namespace caldrix
