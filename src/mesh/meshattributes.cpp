/*
 * Derives per-vertex data (normals, packed tangents, skinned positions) and builds or cuts
 * triangle geometry such as grids, boxes, strips between two polylines, ground tiles and mask
 * records. Triangles are consecutive index triples, and leftover indices at the end are ignored.
 * The attribute functions work in two passes: they sum contributions from each triangle into its
 * vertices, then normalize per vertex. Tiling first breaks a mesh into separate polygons, cuts
 * them into rows, cuts each row into columns and lets a builder join the pieces again. The
 * functions share no state, and those taking raw pointers rely on the caller for array sizes and
 * index ranges.
 */
#include "mesh/meshattributes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/math/dbox3.h"
#include "foundation/math/dmatrix.h"
#include "foundation/math/dpoint3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/plane.h"
#include "foundation/math/triangles.h"
#include "foundation/polylines/polylineclean.h"
#include "foundation/polylines/polylineframes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "outline/polygonclip.h"

namespace caldrix {

namespace {

// Vectors of length 1e-5 or less are left alone, which avoids dividing by zero for a vertex that
// received no tangent.
void NormalizeIfLong(DPoint3& v) {
  const double length = std::sqrt(Dot(v, v));
  if (length > 1e-5) v = v * (1.0 / length);
}

}  // namespace

// `stride` is in bytes and applies to both arrays, so positions and normals can be members of the
// same interleaved vertex. Indices are not checked against `vertexCount`.
void ComputeVertexNormals(const Point3* positions, Point3* normals, int stride, int vertexCount,
                          const uint32_t* indices, int indexCount) {
  const auto* positionBytes = reinterpret_cast<const unsigned char*>(positions);
  auto* normalBytes = reinterpret_cast<unsigned char*>(normals);
  auto position = [&](uint32_t i) -> const Point3& {
    return *reinterpret_cast<const Point3*>(positionBytes + size_t{i} * stride);
  };
  auto normal = [&](uint32_t i) -> Point3& {
    return *reinterpret_cast<Point3*>(normalBytes + size_t{i} * stride);
  };
  // The old normals must be cleared first, because the next loop adds to them.
  for (int i = 0; i < vertexCount; ++i) normal(i) = Point3{};
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const uint32_t i0 = indices[t];
    const uint32_t i1 = indices[t + 1];
    const uint32_t i2 = indices[t + 2];
    const Plane plane = Plane::FromPoints(position(i0), position(i1), position(i2));
    const Point3 face{plane.a, plane.b, plane.c};
    // A vertex shared by several triangles collects all their plane normals. Two of equal length
    // along x and z average to about (0.71, 0, 0.71), which smooths the edge between them.
    for (uint32_t i : {i0, i1, i2}) normal(i) = normal(i) + face;
  }
  for (int i = 0; i < vertexCount; ++i) normal(i).Normalize();
}

// Maps -1 to 0, 0 to 128 (127.5 rounds up) and 1 to 255. The clamp catches values that rounding
// error has pushed slightly outside the range.
uint8_t PackUnitComponent(float c) {
  const long value = std::lround((static_cast<double>(c) * 0.5 + 0.5) * 255.0);
  return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}

// Sums a tangent and a bitangent per vertex in double precision, then makes the tangent
// perpendicular to the normal and packs it with a handedness sign.
void ComputeTangents(uint32_t* out, const MeshVertex* vertices, const uint32_t* indices,
                     int vertexCount, int indexCount, const Float4 uvRows[2]) {
  if (vertexCount <= 0) return;
  std::vector<DPoint3> tangents(vertexCount);
  std::vector<DPoint3> bitangents(vertexCount);
  const Float4& r = uvRows[0];
  const Float4& s = uvRows[1];
  // Each row holds the factors of u and v in x and y and the offset in w; z is not read. The
  // offset cancels out below, where only differences are used.
  auto mappedU = [&](const MeshVertex& v) { return double(v.u) * r.x + double(v.v) * r.y + r.w; };
  auto mappedV = [&](const MeshVertex& v) { return double(v.u) * s.x + double(v.v) * s.y + s.w; };
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const uint32_t i0 = indices[t];
    const uint32_t i1 = indices[t + 1];
    const uint32_t i2 = indices[t + 2];
    const MeshVertex& v0 = vertices[i0];
    const MeshVertex& v1 = vertices[i1];
    const MeshVertex& v2 = vertices[i2];
    const DPoint3 e1 = ToDPoint3(v1.position) - ToDPoint3(v0.position);
    const DPoint3 e2 = ToDPoint3(v2.position) - ToDPoint3(v0.position);
    const double u0 = mappedU(v0);
    const double w0 = mappedV(v0);
    const double du1 = mappedU(v1) - u0;
    const double dv1 = mappedV(v1) - w0;
    const double du2 = mappedU(v2) - u0;
    const double dv2 = mappedV(v2) - w0;
    // Twice the signed area of the triangle in texture space, negative when the texture is
    // mirrored.
    const double det = dv2 * du1 - dv1 * du2;
    // A triangle with almost no texture area has no usable tangent and adds nothing. Written as a
    // negated test so that a NaN is skipped too.
    if (!(std::fabs(det) > 1e-5)) continue;
    // Solves e1 = du1·T + dv1·B and e2 = du2·T + dv2·B. With e1 = (2, 0, 0), e2 = (0, 0, 2), du1 =
    // dv2 = 1 and dv1 = du2 = 0, det is 1, T is (2, 0, 0) and B is (0, 0, 2).
    const DPoint3 tangent = (e1 * dv2 - e2 * dv1) * (1.0 / det);
    const DPoint3 bitangent = (e2 * du1 - e1 * du2) * (1.0 / det);
    for (uint32_t i : {i0, i1, i2}) {
      tangents[i] = tangents[i] + tangent;
      bitangents[i] = bitangents[i] + bitangent;
    }
  }
  for (int i = 0; i < vertexCount; ++i) {
    DPoint3 n = ToDPoint3(vertices[i].normal);
    DPoint3 t = tangents[i];
    DPoint3 b = bitangents[i];
    // The normal must have unit length before the projection below, or the wrong share of it would
    // be subtracted from the tangent.
    NormalizeIfLong(n);
    NormalizeIfLong(t);
    NormalizeIfLong(b);
    DPoint3 orthogonal = t - n * Dot(t, n);
    NormalizeIfLong(orthogonal);
    // Tells whether the summed bitangent runs along or against the cross product, so that one sign
    // is enough to rebuild it.
    const float handedness = Dot(b, Cross(n, orthogonal)) < 0 ? -1.0f : 1.0f;
    // x goes into the lowest byte and handedness into the highest, as 0 or 255. For normal (0, 1,
    // 0), tangent (1, 0, 0) and bitangent (0, 0, 1) the sign is -1 and the bytes are 255, 128,
    // 128, 0.
    out[i] = uint32_t{PackUnitComponent(static_cast<float>(orthogonal.x))} |
             uint32_t{PackUnitComponent(static_cast<float>(orthogonal.y))} << 8 |
             uint32_t{PackUnitComponent(static_cast<float>(orthogonal.z))} << 16 |
             uint32_t{PackUnitComponent(handedness)} << 24;
  }
}

// Blends the results of four bones. `normal` is optional, read as input and overwritten with the
// blended normal.
Point3 SkinPoint(const Point3& position, const Matrix* bones, const SkinWeights& skin,
                 Point3* normal) {
  // Only three weights are stored; the fourth is the remainder, so the sum is 1. Weights 0.5, 0.3
  // and 0.1 leave 0.1.
  const float w[4] = {skin.weights[0], skin.weights[1], skin.weights[2],
                      1.0f - (skin.weights[0] + skin.weights[1] + skin.weights[2])};
  Point3 out;
  Point3 blended;
  for (int k = 0; k < 4; ++k) {
    // All four bone indices are used even at weight 0, so each must be valid in `bones`.
    const Matrix& bone = bones[skin.bones[k]];
    Point3 p = position;
    bone.TransformPoints(&p, 1);
    out = out + p * w[k];
    if (normal) {
      // Each bone starts from the original normal, which is why `*normal` is written only after
      // the loop.
      Point3 n = *normal;
      bone.TransformNormal(n, false);
      blended = blended + n * w[k];
    }
  }
  if (normal) {
    // Averaging differently turned normals shortens them, so the length is restored once at the
    // end.
    blended.Normalize();
    *normal = blended;
  }
  return out;
}

bool IsPolygonConvex(const MeshVertex* vertices, int count) {
  // Triangles and smaller inputs pass without a look at their shape.
  if (count <= 3) return true;
  Point3 first;
  for (int i = 0; i < count; ++i) {
    const Point3& a = vertices[i].position;
    const Point3& b = vertices[(i + 1) % count].position;
    const Point3& c = vertices[(i + 2) % count].position;
    // Normal of the corner at b, taken from three consecutive vertices. The indices wrap, so the
    // last corners are tested against the first vertices.
    Point3 n = Cross(c - a, a - b);
    n.Normalize();
    // A corner without a usable direction, such as three points in line, makes the whole polygon
    // count as not convex.
    if (Dot(n, n) < 1e-4f) return false;
    if (i == 0) {
      // The first corner sets the reference, so either winding is accepted as long as the other
      // corners turn the same way.
      first = n;
    } else if (Dot(n, first) < 0) {
      return false;
    }
  }
  return true;
}

// Vertices are expected row by row, and `out` needs room for 6 · (width - 1) · (rows - 1) indices.
// A grid 3 wide with 2 rows gives 0 3 1, 1 3 4, 1 4 2, 2 4 5.
int BuildGridIndices(uint32_t* out, int width, int rows) {
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < width; ++c) {
      const uint32_t d = static_cast<uint32_t>(r * width + c);
      const uint32_t e = d + static_cast<uint32_t>(width);
      *out++ = d;
      *out++ = e;
      *out++ = d + 1;
      *out++ = d + 1;
      *out++ = e;
      *out++ = e + 1;
    }
  }
  return (rows - 1) * width;
}

// Replaces `faces` with six quads in the order min z, max z, min x, max x, max y, min y. Corners
// run so that Cross(p1 - p0, p2 - p0) points out of the box, which holds as long as the transform
// does not mirror.
void BuildBoxFacesDouble(const DBox3& box, std::vector<std::vector<DPoint3>>& faces,
                         const DMatrix* transform) {
  const double x0 = box.minX, y0 = box.minY, z0 = box.minZ;
  const double x1 = box.maxX, y1 = box.maxY, z1 = box.maxZ;
  faces = {
      {{x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}},
      {{x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1}},
      {{x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}},
      {{x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0}},
      {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
      {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
  };
  if (!transform) return;
  for (std::vector<DPoint3>& face : faces) {
    transform->TransformPoints(face.data(), static_cast<int>(face.size()));
  }
}

// Appends to `polygons`. Each triangle gets its own vertex copies, so it can be cut without
// touching its neighbours.
void ExplodeTriangles(std::vector<std::vector<MeshVertex>>& polygons, const MeshVertex* vertices,
                      const uint32_t* indices, int indexCount) {
  for (int t = 0; t + 2 < indexCount; t += 3) {
    polygons.push_back({vertices[indices[t]], vertices[indices[t + 1]], vertices[indices[t + 2]]});
  }
}

namespace {

float GroundLength(const Point3& a, const Point3& b) {
  const float dx = b.x - a.x;
  const float dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Ground-plane length from the first point to each point.
std::vector<float> RunningGroundLengths(const std::vector<Point3>& rail) {
  // The first entry is 0; points at x = 0, 3 and 7 on a level line give 0, 3 and 7.
  std::vector<float> lengths(rail.size(), 0.0f);
  for (size_t i = 1; i < rail.size(); ++i) {
    lengths[i] = lengths[i - 1] + GroundLength(rail[i - 1], rail[i]);
  }
  return lengths;
}

}  // namespace

void BuildStripBetweenPolylines(MeshBuilder& builder, const std::vector<Point3>& railA,
                                const std::vector<Point3>& railB, float textureScale, bool closed,
                                bool smoothNormals, bool farEndNormal, float baseHeight,
                                bool swapUV, float minDot) {
  if (railA.size() != railB.size()) return;
  std::vector<Point3> a = railA;
  std::vector<Point3> b = railB;
  // A point goes only when it is a near duplicate on both rails, so the rails stay paired.
  std::vector<int32_t> removedA;
  std::vector<int32_t> removedB;
  {
    // Cleaned copies serve only to learn which points each rail would lose; the cleaned points
    // themselves are discarded.
    std::vector<Point3> cleanA = a;
    std::vector<Point3> cleanB = b;
    RemoveNearDuplicatePoints(cleanA, closed, &removedA, nullptr, 0.1f);
    RemoveNearDuplicatePoints(cleanB, closed, &removedB, nullptr, 0.1f);
  }
  for (int32_t index : removedA) {
    if (std::find(removedB.begin(), removedB.end(), index) == removedB.end()) continue;
    if (index < 0 || index >= static_cast<int32_t>(a.size())) continue;
    a.erase(a.begin() + index);
    b.erase(b.begin() + index);
  }
  const int n = static_cast<int>(a.size());
  if (n < 2) return;
  std::vector<Point3> railNormals;
  if (smoothNormals) ComputePolylineNormalsXZ(a, nullptr, railNormals, nullptr, closed);
  const std::vector<float> lengthA = RunningGroundLengths(a);
  const std::vector<float> lengthB = RunningGroundLengths(b);
  const float s = textureScale;
  // A closed strip has one more segment, from the last point back to the first: 4 points give 4
  // segments instead of 3.
  const int segments = closed ? n : n - 1;
  for (int k = 0; k < segments; ++k) {
    const int j = (k + 1) % n;
    Point3 face = Cross(a[j] - a[k], b[j] - a[k]);
    face.Normalize();
    // When the first triangle of the quad has no area, for instance because rail A pinches to a
    // point here, the other triangle supplies the normal. Both run the same way round, so the side
    // does not change.
    if (Dot(face, face) < 1e-10f) {
      face = Cross(b[j] - a[k], b[k] - a[k]);
      face.Normalize();
    }
    MeshVertex c[4];
    c[0].position = a[k];
    c[1].position = a[j];
    c[2].position = b[j];
    c[3].position = b[k];
    if (!smoothNormals) {
      for (MeshVertex& corner : c) {
        corner.normal = face;
        // Flat shading lays the texture on the ground plane by x and z, so neighbouring quads line
        // up without running lengths.
        corner.u = corner.position.x * s;
        corner.v = corner.position.z * s;
      }
    } else {
      // Turns the rail normal to the side of the face, then falls back to the face normal when the
      // two differ too much. With `minDot` 0.7, a normal 60° away (dot 0.5) is replaced.
      auto facing = [&](Point3 normal) {
        if (Dot(normal, face) < 0) normal = normal * -1.0f;
        return Dot(normal, face) < minDot ? face : normal;
      };
      const Point3 nk = facing(railNormals[k]);
      // With `farEndNormal` both segments at a joint start from the same rail normal, which
      // smooths it; without it, each quad keeps its near-end normal throughout.
      const Point3 nj = facing(farEndNormal ? railNormals[j] : railNormals[k]);
      c[0].normal = nk;
      c[3].normal = nk;
      c[1].normal = nj;
      c[2].normal = nj;
      c[0].u = lengthA[k] * s;
      // Adds the segment length instead of reading entry j, because the closing segment has j = 0.
      // With 30 run so far and 10 to go, u ends at 40 · s rather than falling back to 0.
      c[1].u = (lengthA[k] + GroundLength(a[k], a[j])) * s;
      c[2].u = (lengthB[k] + GroundLength(b[k], b[j])) * s;
      c[3].u = lengthB[k] * s;
      for (MeshVertex& corner : c) corner.v = (corner.position.y - baseHeight) * s;
    }
    if (swapUV) {
      for (MeshVertex& corner : c) std::swap(corner.u, corner.v);
    }
    builder.AddQuad(c[0], c[1], c[2], c[3]);
  }
}

void Mesh::SplitIntoTiles(std::vector<MeshList>& tiles, const int counts[2], const Float4& area,
                          float tileWidth, float tileDepth) const {
  const int columns = counts[0];
  const int rows = counts[1];
  if (columns <= 0 || rows <= 0) return;
  if (tiles.size() < static_cast<size_t>(columns) * rows) tiles.resize(size_t(columns) * rows);
  const MeshGeometry& geometry = Geometry();
  std::vector<std::vector<MeshVertex>> remaining;
  ExplodeTriangles(remaining, geometry.vertices.data(), geometry.indices.data(),
                   geometry.IndexCount());
  MeshBuilder builder(true);
  std::vector<std::vector<MeshVertex>> row;
  std::vector<std::vector<MeshVertex>> beyond;
  std::vector<MeshVertex> after;
  std::vector<MeshVertex> before;
  float z = area.y;
  // There is one more cutting line than there are rows. For two rows 10 deep from z = 0, the line
  // at 0 only discards what lies before the area, 10 closes the first row and 20 the second; what
  // remains after that is dropped.
  for (int i = 0; i <= rows; ++i) {
    // Keeps the last line on the edge of the area when the tiles would reach past it: depth 10 in
    // an area ending at 18 cuts at 0, 10 and 18.
    z = std::min(z, area.w);
    row.clear();
    beyond.clear();
    for (const std::vector<MeshVertex>& polygon : remaining) {
      SplitVerticesByAxis(polygon, after, before, 2, z);
      if (!after.empty()) beyond.push_back(after);
      if (i > 0 && !before.empty()) row.push_back(before);
    }
    // Pieces beyond this line become the input for the next one, so each row works only on what
    // earlier rows left over.
    remaining.swap(beyond);
    z += tileDepth;
    if (i == 0) continue;
    float x = area.x;
    // The same sweep along x, consuming the pieces of the current row.
    for (int j = 0; j <= columns; ++j) {
      x = std::min(x, area.z);
      beyond.clear();
      for (const std::vector<MeshVertex>& piece : row) {
        SplitVerticesByAxis(piece, after, before, 0, x);
        if (!after.empty()) beyond.push_back(after);
        if (j > 0 && !before.empty()) builder.AddConvexPolygon(before);
      }
      row.swap(beyond);
      if (j > 0 && builder.indices.size() >= 3) {
        // One builder serves all tiles, so a tile must be emitted before the next column adds
        // pieces. With 4 columns, i = 2 and j = 3 go to list 1 · 4 + 2 = 6.
        builder.EmitMesh(tiles[size_t(i - 1) * columns + (j - 1)], GetMaterial(), true);
      }
      x += tileWidth;
    }
  }
}

// Null for a mesh without a full triangle. Positions are transformed first, since the bounds and
// the normal are taken from the placed points.
std::unique_ptr<MeshMaskRecord> BuildMeshMaskRecord(const Matrix& transform, const Mesh& mesh) {
  const MeshGeometry& geometry = mesh.Geometry();
  if (geometry.IndexCount() < 3) return nullptr;
  auto record = std::make_unique<MeshMaskRecord>();
  record->positions.reserve(geometry.vertices.size());
  for (const MeshVertex& vertex : geometry.vertices) record->positions.push_back(vertex.position);
  transform.TransformPoints(record->positions.data(), static_cast<int>(record->positions.size()));
  for (const Point3& p : record->positions) record->bounds.AddPoint(p);
  record->indices = geometry.indices;
  // Must happen before the normal is computed. An upward triangle mirrored in x would otherwise
  // yield a normal pointing down.
  if (transform.IsMirrored()) {
    for (size_t t = 0; t + 2 < record->indices.size(); t += 3) {
      std::swap(record->indices[t], record->indices[t + 2]);
    }
  }
  // The single normal of the record comes from the first triangle alone; the others are not
  // consulted.
  const Point3& p0 = record->positions[record->indices[0]];
  const Point3& p1 = record->positions[record->indices[1]];
  const Point3& p2 = record->positions[record->indices[2]];
  record->normal = Cross(p1 - p0, p2 - p0);
  record->normal.Normalize();
  return record;
}

}  // namespace caldrix
