#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/geometry/meshvertex.h"
#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "mesh/meshclip.h"

namespace caldrix {

struct Box3;
struct Matrix;
struct Plane;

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

  // --- Primitives: solids added as triangles; the caller picks the mode and emits. ---

  // A cylinder, or a cone where a radius is below 1e-5 (an apex instead of a cap), standing on
  // the origin with its axis along +Y, with at least 3 sides. The top cap is made whenever the
  // top radius allows; the bottom cap only when `bottomCap` is set too. Sides run u along the
  // wider ring's chords and v up the slant, `uvScale` repeats per length unit; caps are mapped
  // in plan. Smooth sides take per-ring normals, others flat ones. `m` (may be null) moves the
  // result: positions as points, normals by its upper 3×3 without renormalizing. A height of
  // zero or less, a negative radius or both radii below 1e-5 add nothing.
  void AddCylinder(float height, float bottomRadius, float topRadius, bool bottomCap, float uvScale,
                   int sides, bool smooth, const Matrix* m);
  // A coarse sphere of 14 vertices and 24 triangles around the origin, u = v = 0. A radius of
  // zero or less adds nothing.
  void AddSphere(float radius);
  // Sweeps the closed `profile` (in its own x/y plane) along `path`: one ring per path point,
  // turned onto the mitre plane and widened at bends, capped at both ends of an open path.
  // Path points closer than 0.1 to their neighbour are dropped first. Fewer than 3 profile
  // points, or a path without 2 points at least 0.01 apart, add nothing.
  void AddSweep(const std::vector<Point3>& profile, const std::vector<Point3>& path, bool closed);

  // --- Modelling shapes ---

  // Extrudes the ground outline (y = 0) up by `height`, shrinking the top about the outline's
  // centre by the fraction `taper` (a negative taper widens it). Walls whose edge flag is set
  // (`edgeFlags`, one per edge, may be null) are left out. Walls meeting at less than
  // `smoothingAngle` (radians; 0 for flat walls) share averaged normals. A closed outline with
  // `caps` gets a bottom and, unless the top has shrunk to a point, a top; other walls are
  // double-sided. u runs along the walls, `uvScale` repeats per length unit. A height of zero
  // or less adds nothing.
  void AddExtrusion(const std::vector<Point3>& outline, bool closed, float height, float taper,
                    bool caps, float uvScale, float smoothingAngle, const uint8_t* edgeFlags);
  // Turns ground curves (y = 0; the first the outer one, further ones its holes) about an axis
  // parallel to the ground that lies `axisOffset` beyond the outline's side and is turned by
  // `axisAngle` about Y, through `sweep` radians (negative turns the other way) in `sides`
  // steps (at least 3). `outlinePoints` is the outer outline as one polyline, for the bounds
  // and the end faces; `closed` is the first curve's flag. Caps close an open curve turned
  // full circle and the end faces of a closed one turned part way. `axisOut` (may be null)
  // receives the axis as two points reaching 18 beyond the outline at each end.
  void AddLathe(const std::vector<Point3>& outlinePoints,
                const std::vector<std::vector<Point3>>& curves, bool closed, int sides, float sweep,
                float axisOffset, float axisAngle, bool caps, float uvScale, bool smooth,
                std::vector<Point3>* axisOut);
  // Sweeps `profile` (its own x/y plane; a point is sharp where its flag is set) along `path`,
  // scaled per path point by `pathScales` (missing entries count as 1). Sharp path points
  // shade their segment flat along the path, sharp profile points flat across it. With `caps`,
  // a closed profile on an open path gets `capContours` (an outline, then its holes wound
  // against it, in the profile's plane) placed and triangulated at both ends. Nothing is added
  // below 2 points in either list or when a path segment is shorter than 0.01.
  void AddLoft(const std::vector<std::vector<Point3>>& capContours,
               const std::vector<Point3>& profile, const std::vector<uint8_t>& profileSharp,
               bool profileClosed, const std::vector<Point3>& path,
               const std::vector<uint8_t>& pathSharp, bool pathClosed,
               const std::vector<float>& pathScales, bool caps, float uvScale, bool doubleSided);

  // --- Clipping: the triangles are taken apart into polygons, cut, and fanned back. ---

  // Adds this builder's triangles to `destination`, cut by each outline in turn (keeping the
  // side `mode` asks for) and then by each volume. Without outlines and volumes (null or
  // empty lists) the triangles are appended uncut. This builder is not changed.
  void AddClipped(MeshBuilder& destination, const std::vector<const MeshClipOutline*>* outlines,
                  ClipOutlineMode mode, const std::vector<const MeshClipVolume*>* volumes) const;
  // Without outlines and volumes, EmitMesh with `clear` set. Otherwise emits the triangles cut
  // by the outlines (each keeping its own side) and the volumes as one welded mesh, whatever
  // this builder's mode. The builder is empty afterwards either way.
  void BuildMeshes(MeshList& out, MaterialRef material,
                   const std::vector<const MeshClipOutline*>* outlines,
                   const std::vector<const MeshClipVolume*>* volumes);
  // Keeps the parts of the triangles on the positive side of every plane.
  void ClipByPlanes(const std::vector<Plane>& planes);
  // Cuts the triangles into convex pieces that each fit in one cell of a grid of `cell` × `cell`
  // in x and z, laid from the minimum corner of the vertices' box. Pieces lying within 1e-5 of
  // a cutting plane are dropped. A cell of zero or less (or not a number) is refused with a
  // log line and leaves the builder as it was.
  void DiceGrid(float cell);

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

// Sets u and v of the vertex from the uv map: the x and y of its transformed position.
void ApplyUvMap(const Matrix& map, MeshVertex& vertex);

// Clips the polygon in place to the positive side of each plane in turn. False, with the
// polygon emptied, when fewer than three vertices remain.
bool ClipVerticesByPlanes(std::vector<MeshVertex>& polygon, const Plane* planes, int planeCount);

}  // namespace caldrix
