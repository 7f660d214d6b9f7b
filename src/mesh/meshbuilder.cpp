/*
 * Gathers triangles as an index list over one of two vertex lists, picked by the weld mode, and
 * turns them into a mesh. Shapes such as quads, boxes, fans, tessellated outlines and whole meshes
 * are broken down into corners, which reach the active list mostly through `Push`. Adding to a
 * welding builder marks it unwelded, so the filter for triangles without area has to run after
 * `Weld`; `Finish` keeps that order and `EmitMesh` relies on it. Texture coordinates can be
 * replaced on the way in by a planar map, applied to copies of the caller's vertices.
 */
#include "mesh/meshbuilder.h"

#include <cmath>
#include <utility>

#include "foundation/check.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/math/triangles.h"
#include "mesh/meshattributes.h"
#include "mesh/polygontessellator.h"
#include "mesh/weld.h"

namespace caldrix {

namespace {

constexpr float kWeldTolerance = 1e-5f;

// The first corner of a convex polygon from which a fan has no zero-area triangle around it.
template <class Vertex, class Test>
int FanStart(const Vertex* v, int n, Test nonDegenerate) {
  if (n == 3) return 0;
  // Wraps negative positions too, since `i - 2` starts at -2: with n = 5, corner -2 becomes ((-2 %
  // 5) + 5) % 5 = 3.
  auto at = [&](int i) -> const auto& { return v[((i % n) + n) % n].position; };
  for (int i = 0; i < n; ++i) {
    // Tests the triangle that ends at corner i, the one centred on it and the one that starts at
    // it.
    if (nonDegenerate(at(i - 2), at(i - 1), at(i)) && nonDegenerate(at(i - 1), at(i), at(i + 1)) &&
        nonDegenerate(at(i), at(i + 1), at(i + 2))) {
      return i;
    }
  }
  return 0;
}

}  // namespace

void ApplyUvMap(const Matrix& map, MeshVertex& vertex) {
  const Point3& p = vertex.position;
  const auto& m = map.m;
  // Row-vector product with the translation in row 3. The third column is not read and nothing is
  // divided by w, so the map has to be affine.
  vertex.u = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  vertex.v = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
}

MeshBuilder::MeshBuilder(bool weld) : weld_(weld) {}

int32_t MeshBuilder::Push(const MeshVertex& vertex) {
  std::vector<MeshVertex>& list = ActiveList();
  list.push_back(vertex);
  // New vertices have not been compared with the others yet, so the earlier weld no longer covers
  // the list.
  if (weld_) welded = false;
  return static_cast<int32_t>(list.size() - 1);
}

void MeshBuilder::CheckWelded() const {
  // Clearing `warnUnwelded` lets a caller filter an unwelded list on purpose; a non-welding
  // builder passes in either case.
  if (weld_ && warnUnwelded && !welded) ReportFatalError("Attempt to use unwelded verts");
}

void MeshBuilder::Weld() { WeldVertices(weldList, welded, indices, kWeldTolerance); }

// Leaves the weld mode and `warnUnwelded` as they are, so a reused builder keeps the warning
// setting of its last use.
void MeshBuilder::Clear() {
  weldList.clear();
  rawList.clear();
  indices.clear();
  welded = false;
}

void MeshBuilder::Append(const MeshBuilder& other) {
  // Appending to itself would make the loop below chase an index list that grows by three per step
  // and never ends, so it reads from a copy.
  if (&other == this) {
    const MeshBuilder copy = other;
    Append(copy);
    return;
  }
  // Copying the lists whole keeps the vertex sharing of the other builder. Otherwise its triangles
  // are expanded to three new vertices each, which works whether or not the other list is welded,
  // because its indices fit its list in both states.
  if (ActiveList().empty() && weld_ == other.weld_) {
    ActiveList() = other.ActiveList();
    indices = other.indices;
    if (weld_) {
      welded = other.welded;
      warnUnwelded = other.warnUnwelded;
    }
    return;
  }
  const std::vector<MeshVertex>& list = other.ActiveList();
  for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
    AddTriangle(list[other.indices[t]], list[other.indices[t + 1]], list[other.indices[t + 2]]);
  }
}

void MeshBuilder::AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  // Copies first: the arguments may live in this builder's own list.
  const MeshVertex corners[3] = {a, b, c};
  for (const MeshVertex& corner : corners) indices.push_back(Push(corner));
}

void MeshBuilder::AddIndexedTriangle(int32_t a, int32_t b, int32_t c) {
  indices.insert(indices.end(), {a, b, c});
  if (weld_) welded = false;
}

void MeshBuilder::AddTriangleUV(const Point3& p0, const Point3& p1, const Point3& p2,
                                const Point3& normal, const Matrix& uvMap) {
  MeshVertex v[3] = {{p0, normal}, {p1, normal}, {p2, normal}};
  for (MeshVertex& vertex : v) ApplyUvMap(uvMap, vertex);
  AddTriangle(v[0], v[1], v[2]);
}

void MeshBuilder::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                          const MeshVertex& d) {
  // Copied before the first `Push`, as the arguments may be elements of the active list, which can
  // move when it grows.
  const MeshVertex corners[4] = {a, b, c, d};
  int32_t at[4];
  for (int k = 0; k < 4; ++k) at[k] = Push(corners[k]);
  indices.insert(indices.end(), {at[0], at[1], at[2], at[0], at[2], at[3]});
}

void MeshBuilder::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                          const MeshVertex& d, const Matrix& uvMap) {
  MeshVertex corners[4] = {a, b, c, d};
  for (MeshVertex& corner : corners) ApplyUvMap(uvMap, corner);
  AddQuad(corners[0], corners[1], corners[2], corners[3]);
}

void MeshBuilder::AddQuadUV(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3,
                            float scale, float offset, const Point3* along) {
  Point3 n;
  ComputeTriangleNormal(n, p0, p1, p2);
  // The normal comes from p0, p1 and p2 alone, so p3 is not examined: a quad whose first three
  // corners lie on a line is dropped even if p3 lies off it.
  if (std::sqrt(Dot(n, n)) < 1e-5f) return;
  Matrix frame;
  // The frame puts u = v = 0 at p0. With `scale` 0.25 and no `along`, an edge p0→p1 of 8 units
  // runs u from 0 to 2; `offset` is added after that and is not scaled.
  frame.SetOrthoViewAlong(p0, along ? p0 + *along : p1, n, scale);
  MeshVertex corners[4] = {{p0, n}, {p1, n}, {p2, n}, {p3, n}};
  for (MeshVertex& corner : corners) {
    ApplyUvMap(frame, corner);
    if (offset != 0.0f) {
      corner.u += offset;
      corner.v += offset;
    }
  }
  AddQuad(corners[0], corners[1], corners[2], corners[3]);
}

void MeshBuilder::AddBox(const Box3& box, const Matrix& m, float scale, bool bottom, float offset,
                         bool topAlongZ) {
  // Corner k has x1 when bit 0 is set, y1 with bit 1, z1 with bit 2.
  Point3 c[8];
  for (int k = 0; k < 8; ++k) {
    c[k] = {(k & 1) ? box.maxX : box.minX, (k & 2) ? box.maxY : box.minY,
            (k & 4) ? box.maxZ : box.minZ};
  }
  // The corners are transformed before the faces are built, so normals and texture lengths are
  // those of the transformed box, and a face flattened to no area is skipped by `AddQuadUV`.
  m.TransformPoints(c, 8);
  // Same bit order as the loop above: at(1, 0, 1) is 1 | 0 | 4 = 5, the corner with x1, y0 and z1.
  auto at = [&c](int x, int y, int z) -> const Point3& { return c[x | (y << 1) | (z << 2)]; };
  // Corner order decides the normal: here (p1 − p0) × (p2 − p0) points towards −z, out of the box,
  // and the other faces are wound outwards likewise. A mirroring `m` would turn them all inwards.
  // The side faces start along a top edge, so u follows that edge.
  AddQuadUV(at(0, 1, 0), at(1, 1, 0), at(1, 0, 0), at(0, 0, 0), scale, offset, nullptr);
  AddQuadUV(at(1, 1, 1), at(0, 1, 1), at(0, 0, 1), at(1, 0, 1), scale, offset, nullptr);
  AddQuadUV(at(0, 1, 1), at(0, 1, 0), at(0, 0, 0), at(0, 0, 1), scale, offset, nullptr);
  AddQuadUV(at(1, 1, 0), at(1, 1, 1), at(1, 0, 1), at(1, 0, 0), scale, offset, nullptr);
  // Taken from transformed corners, so the texture direction turns with the box. The bottom is
  // given the same direction, because its own first edge runs the opposite way along x.
  const Point3 along = topAlongZ ? at(0, 1, 0) - at(0, 1, 1) : at(1, 1, 1) - at(0, 1, 1);
  AddQuadUV(at(0, 1, 1), at(1, 1, 1), at(1, 1, 0), at(0, 1, 0), scale, offset, &along);
  if (bottom) {
    AddQuadUV(at(1, 0, 1), at(0, 0, 1), at(0, 0, 0), at(1, 0, 0), scale, offset, &along);
  }
}

void MeshBuilder::AddConvexPolygon(const std::vector<MeshVertex>& polygon) {
  AddConvexPolygon(polygon.data(), static_cast<int>(polygon.size()));
}

// `vertices` must not point into this builder's active list: the triangles are added one by one,
// and growth of the list may move the storage still being read.
void MeshBuilder::AddConvexPolygon(const MeshVertex* vertices, int count) {
  if (count < 3) return;
  const int s = FanStart(vertices, count, IsTriangleNonDegenerate);
  auto at = [&](int i) -> const MeshVertex& { return vertices[i % count]; };
  // Gives count − 2 triangles around corner s. For 5 corners and s = 3 they are (3, 4, 0), (3, 0,
  // 1) and (3, 1, 2), so the winding of the polygon is kept.
  for (int k = 1; k <= count - 2; ++k) AddTriangle(at(s), at(s + k), at(s + k + 1));
}

void MeshBuilder::AddConvexPolygon(const MeshVertex* vertices, int count, const Matrix* uvMap) {
  if (count < 3) return;
  if (!uvMap) {
    AddConvexPolygon(vertices, count);
    return;
  }
  std::vector<MeshVertex> copy(vertices, vertices + count);
  for (MeshVertex& v : copy) ApplyUvMap(*uvMap, v);
  AddConvexPolygon(copy.data(), count);
}

void MeshBuilder::AddConvexPolygon(const std::vector<MeshVertex>& polygon, const Matrix& uvMap) {
  AddConvexPolygon(polygon.data(), static_cast<int>(polygon.size()), &uvMap);
}

void MeshBuilder::AddConvexPolygon(const std::vector<DMeshVertex>& polygon) {
  const int count = static_cast<int>(polygon.size());
  if (count < 3) return;
  // The start corner is chosen on the source coordinates, before `ToMeshVertex` converts them, so
  // the choice does not depend on the conversion.
  const int s = FanStart(polygon.data(), count, IsTriangleNonDegenerateDouble);
  auto at = [&](int i) { return polygon[i % count].ToMeshVertex(); };
  for (int k = 1; k <= count - 2; ++k) AddTriangle(at(s), at(s + k), at(s + k + 1));
}

void MeshBuilder::AddPolygonUV(const std::vector<Point3>& points, const Point3& normal,
                               const Matrix& uvMap) {
  std::vector<MeshVertex> polygon;
  polygon.reserve(points.size());
  for (const Point3& p : points) {
    MeshVertex v{p, normal};
    ApplyUvMap(uvMap, v);
    polygon.push_back(v);
  }
  AddConvexPolygon(polygon);
}

void MeshBuilder::AddTessellatedPolygon(const std::vector<Point3>* contours, int contourCount,
                                        const Point3& normal, const Matrix& uvMap) {
  if (contourCount <= 0) return;
  PolygonTessellator tessellator;
  if (!tessellator.Tessellate(contours, contourCount)) return;
  // Each index becomes a vertex of its own, leaving any sharing to the weld. `normal` is just
  // stored in the vertices; the winding stays as the tessellator made it.
  for (int32_t index : tessellator.indices) {
    MeshVertex v{tessellator.vertices[index], normal};
    ApplyUvMap(uvMap, v);
    indices.push_back(Push(v));
  }
}

void MeshBuilder::AddTessellatedVertices(const MeshVertex* vertices, int count,
                                         const Matrix* uvMap) {
  if (count < 3) return;
  // The test also fails for a polygon with a degenerate corner, so a convex outline with a point
  // in the middle of an edge goes to the tessellator.
  if (IsPolygonConvex(vertices, count)) {
    AddConvexPolygon(vertices, count, uvMap);
    return;
  }
  VertexTessellator tessellator;
  if (!tessellator.Tessellate(vertices, count)) return;
  for (int32_t index : tessellator.indices) {
    MeshVertex v = tessellator.vertices[index];
    // Applied after tessellation, so vertices made at crossings get mapped coordinates too, in
    // place of their blended ones.
    if (uvMap) ApplyUvMap(*uvMap, v);
    indices.push_back(Push(v));
  }
}

template <class Index>
void MeshBuilder::AddMeshImpl(const MeshVertex* vertices, int vertexCount, const Index* source,
                              int indexCount, const Matrix* m, const float* uvOffset) {
  if (!vertices || !source || vertexCount <= 0 || indexCount < 3) return;
  auto transformed = [&](const MeshVertex& in) {
    MeshVertex out = in;
    if (m) {
      m->TransformPoints(&out.position, 1);
      m->TransformNormal(out.normal, false);
    }
    if (uvOffset) {
      out.u += uvOffset[0];
      out.v += uvOffset[1];
    }
    return out;
  };
  for (int i = 0; i < indexCount; ++i) {
    // All indices are checked before anything is appended, so a bad one cannot leave half a mesh
    // behind. The 64-bit cast keeps a large unsigned index large: 0xFFFFFFFF compares as
    // 4294967295, not as −1.
    CALDRIX_CHECK_RETURN(source[i] >= 0 && static_cast<int64_t>(source[i]) < vertexCount);
  }
  if (weld_) {
    for (int t = 0; t + 2 < indexCount; t += 3) {
      AddTriangle(transformed(vertices[source[t]]), transformed(vertices[source[t + 1]]),
                  transformed(vertices[source[t + 2]]));
    }
    return;
  }
  // No exact reserve here: callers add many small meshes in a row, and growing by the exact
  // amount each time would copy the whole list on every call.
  const int32_t base = static_cast<int32_t>(rawList.size());
  for (int i = 0; i < vertexCount; ++i) rawList.push_back(transformed(vertices[i]));
  // Leftover indices are dropped: 7 indices give 7 − 1 = 6. Source indices count from the mesh's
  // own first vertex, so with 10 vertices already in the list, index 2 is stored as 12.
  for (int i = 0; i < indexCount - indexCount % 3; ++i) {
    indices.push_back(base + static_cast<int32_t>(source[i]));
  }
}

void MeshBuilder::AddMesh(const MeshVertex* vertices, int vertexCount, const uint32_t* indices,
                          int indexCount, const Matrix* m, const float* uvOffset) {
  AddMeshImpl(vertices, vertexCount, indices, indexCount, m, uvOffset);
}

void MeshBuilder::AddMesh(const MeshVertex* vertices, int vertexCount, const int32_t* indices,
                          int indexCount, const Matrix* m, const float* uvOffset) {
  AddMeshImpl(vertices, vertexCount, indices, indexCount, m, uvOffset);
}

void MeshBuilder::AddMeshes(const MeshList& meshes, const Matrix* m) {
  for (const std::unique_ptr<Mesh>& mesh : meshes) {
    if (!mesh) continue;
    const MeshGeometry& g = mesh->Geometry();
    AddMesh(g.vertices.data(), g.VertexCount(), g.indices.data(), g.IndexCount(), m, nullptr);
  }
}

void MeshBuilder::Transform(const Matrix& m) {
  for (MeshVertex& v : rawList) {
    m.TransformPoints(&v.position, 1);
    m.TransformNormal(v.normal, false);
    v.normal.Normalize();
  }
}

void MeshBuilder::OffsetWelded(const Point3& delta, const float* uvDelta) {
  if (!weld_) return;
  Weld();
  CheckWelded();
  if (!weldList.empty()) {
    // Built in a second list because several corners may still read the same welded vertex.
    // Indices 0 1 2 0 2 3 over 4 vertices become 0 to 5 over 6, and vertices that no triangle uses
    // disappear.
    std::vector<MeshVertex> moved;
    moved.reserve(indices.size());
    for (int32_t& index : indices) {
      MeshVertex v = weldList[index];
      v.position = v.position + delta;
      if (uvDelta) {
        v.u += uvDelta[0];
        v.v += uvDelta[1];
      }
      moved.push_back(v);
      index = static_cast<int32_t>(moved.size() - 1);
    }
    weldList.swap(moved);
  }
  // The copies are separate vertices again, so the list must be welded before it is filtered.
  welded = false;
  warnUnwelded = true;
}

void MeshBuilder::RemoveDegenerateTriangles() {
  CheckWelded();
  const std::vector<MeshVertex>& list = ActiveList();
  const auto valid = [&list](int32_t i) { return i >= 0 && static_cast<size_t>(i) < list.size(); };
  size_t kept = 0;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int32_t a = indices[t];
    const int32_t b = indices[t + 1];
    const int32_t c = indices[t + 2];
    if (!valid(a) || !valid(b) || !valid(c)) {
      CALDRIX_CHECK(!"builder index outside its vertex list");
      continue;
    }
    if (!IsTriangleNonDegenerate(list[a].position, list[b].position, list[c].position)) continue;
    // Compacts in place: `kept` never passes t and the three indices were read beforehand, so
    // nothing unread is overwritten. If the second of three triangles is dropped, the third moves
    // to slots 3 to 5 and the list shrinks to 6, which also cuts off an incomplete last triangle.
    indices[kept++] = a;
    indices[kept++] = b;
    indices[kept++] = c;
  }
  indices.resize(kept);
}

// Works on an unwelded list too, since corners are looked up by index; the indices are not
// range-checked here.
void MeshBuilder::GetTriangles(std::vector<std::vector<MeshVertex>>& out) const {
  const std::vector<MeshVertex>& list = ActiveList();
  if (list.empty()) return;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    out.push_back({list[indices[t]], list[indices[t + 1]], list[indices[t + 2]]});
  }
}

void MeshBuilder::Finish() {
  // Must come first: the filter reports a fatal error on an unwelded list while `warnUnwelded` is
  // set, and it should judge the positions that the weld leaves.
  if (weld_) Weld();
  RemoveDegenerateTriangles();
}

void MeshBuilder::EmitMesh(MeshList& out, MaterialRef material, bool clear) {
  if (indices.size() >= 3) {
    Finish();
    // `Create` may return null, in which case nothing is appended. Without `clear` the builder
    // stays finished and can take more triangles or be emitted again.
    if (std::unique_ptr<Mesh> mesh = Mesh::Create(std::move(material), indices, ActiveList())) {
      out.push_back(std::move(mesh));
    }
  }
  if (clear) Clear();
}

}  // namespace caldrix
