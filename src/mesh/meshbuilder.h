#pragma once

#include <cstdint>
#include <vector>

#include "foundation/dmeshvertex.h"
#include "foundation/meshvertex.h"
#include "foundation/point3.h"
#include "mesh/mesh.h"

namespace caldrix {

struct Box3;
struct Matrix;

// Collects triangles corner by corner and emits them as one Mesh with one material. A welding
// builder shares the corners that agree in position, normal and texture coordinates (within
// 1e-5) when it is finished; a non-welding builder keeps every corner as its own vertex. Either
// way every add appends new vertex records: there is no search while building.
//
// A uv map is a Matrix whose x and y of a transformed position give u and v.
//
// One builder is used by one thread at a time; it holds no shared state.
class MeshBuilder {
 public:
  explicit MeshBuilder(bool weld);

  bool Welds() const { return weld_; }
  // The list adds go to: `weldList` of a welding builder, `rawList` otherwise.
  std::vector<MeshVertex>& ActiveList() { return weld_ ? weldList : rawList; }
  const std::vector<MeshVertex>& ActiveList() const { return weld_ ? weldList : rawList; }

  // Empties both lists and the indices.
  void Clear();
  // Adds the other builder's triangles; into an empty builder of the same mode its lists are
  // copied as they are (with its welded state).
  void Append(const MeshBuilder& other);

  void AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
  // Three indices only, for callers that appended the vertices to the active list themselves.
  // On a welding builder the list counts as unwelded again.
  void AddIndexedTriangle(int32_t a, int32_t b, int32_t c);
  void AddTriangleUV(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& normal,
                     const Matrix& uvMap);
  // Triangles (a, b, c) and (a, c, d) over four new vertices.
  void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
  void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d,
               const Matrix& uvMap);
  // A planar quad with its face normal ((p1 − p0) × (p2 − p0), normalized) and planar texture
  // coordinates: u along p0→p1 (or along `along` when given), v across it in the plane, one
  // repeat per 1/scale length units, origin at p0, `offset` added to both. Skipped when the
  // first three corners have no normal.
  void AddQuadUV(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3,
                 float scale, float offset, const Point3* along);
  // The faces of `box` transformed by `m` through AddQuadUV: four sides and the top, and the
  // bottom when `bottom` is set. The top and bottom textures run along z when `topAlongZ`.
  void AddBox(const Box3& box, const Matrix& m, float scale, bool bottom, float offset,
              bool topAlongZ);

  // Fans a convex polygon from its first corner whose three surrounding triangles all have
  // area (the first corner when none has). Fewer than three vertices add nothing. The forms
  // with a uv map replace u and v of copies of the vertices.
  void AddConvexPolygon(const std::vector<MeshVertex>& polygon);
  void AddConvexPolygon(const MeshVertex* vertices, int count);
  void AddConvexPolygon(const MeshVertex* vertices, int count, const Matrix* uvMap);
  void AddConvexPolygon(const std::vector<MeshVertex>& polygon, const Matrix& uvMap);
  void AddConvexPolygon(const std::vector<DMeshVertex>& polygon);
  // One vertex per point with `normal` and u, v from the map, fanned as a convex polygon.
  void AddPolygonUV(const std::vector<Point3>& points, const Point3& normal, const Matrix& uvMap);
  // Triangulates an outline with holes (contours[0] the outline, then holes; non-zero winding)
  // and adds one vertex per triangle corner with `normal` and u, v from the map. A failed
  // triangulation adds nothing.
  void AddTessellatedPolygon(const std::vector<Point3>* contours, int contourCount,
                             const Point3& normal, const Matrix& uvMap);
  // Adds a possibly concave polygon of vertex records: convex ones are fanned, others
  // triangulated (vertices made at crossings blend their neighbours' attributes). With a uv
  // map, u and v come from it.
  void AddTessellatedVertices(const MeshVertex* vertices, int count, const Matrix* uvMap);

  // Appends an indexed triangle list: positions transformed by `m` as points, normals by its
  // upper 3×3 (not renormalized), `uvOffset` (two floats) added to u and v. A welding builder
  // expands shared vertices per triangle; a non-welding one appends the arrays whole.
  void AddMesh(const MeshVertex* vertices, int vertexCount, const uint32_t* indices, int indexCount,
               const Matrix* m, const float* uvOffset);
  void AddMesh(const MeshVertex* vertices, int vertexCount, const int32_t* indices, int indexCount,
               const Matrix* m, const float* uvOffset);
  void AddMeshes(const MeshList& meshes, const Matrix* m);

  // Transforms the raw list (normals renormalized); the weld list is left alone, so this does
  // nothing on a welding builder.
  void Transform(const Matrix& m);
  // Welds, then gives every triangle corner its own copy moved by `delta` (texture coordinates
  // by `uvDelta`, two floats, may be null); the list is unwelded again. Nothing on a
  // non-welding builder.
  void OffsetWelded(const Point3& delta, const float* uvDelta);
  // Drops triangles without area, keeping the order of the others; vertices stay.
  void RemoveDegenerateTriangles();
  // Appends each triangle as a polygon of three vertex copies.
  void GetTriangles(std::vector<std::vector<MeshVertex>>& out) const;

  // Welds (welding builder) and drops degenerate triangles; the result is ActiveList() with
  // `indices`.
  void Finish();
  // With at least one triangle, finishes and appends a mesh of `material` to `out` (none when
  // every triangle was degenerate). `clear` empties the builder afterwards either way.
  void EmitMesh(MeshList& out, MaterialRef material, bool clear);

  std::vector<MeshVertex> weldList;
  // Set once the weld list is welded; every vertex added to it clears it.
  bool welded = false;
  // While set, filtering or offsetting an unwelded weld list is a fatal programming error.
  bool warnUnwelded = true;
  std::vector<MeshVertex> rawList;
  std::vector<int32_t> indices;

 private:
  int32_t Push(const MeshVertex& vertex);
  void CheckWelded() const;
  void Weld();
  template <class Index>
  void AddMeshImpl(const MeshVertex* vertices, int vertexCount, const Index* indices,
                   int indexCount, const Matrix* m, const float* uvOffset);

  bool weld_;
};

}  // namespace caldrix
