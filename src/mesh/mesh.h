#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "mesh/meshgeometry.h"
#include "mesh/meshmaterial.h"

namespace caldrix {

class DataStream;
class ModelPart;
class Object;
class PersistStream;
class PickRecord;
struct Matrix;
struct ScreenView;
class Mesh;

using MeshList = std::vector<std::unique_ptr<Mesh>>;

// Borrowed arrays that make a mesh (Mesh::CreateFromArrays). Null optional arrays are absent.
struct MeshArrays {
  const MeshVertex* vertices = nullptr;
  int vertexCount = 0;
  const uint32_t* indices = nullptr;
  int indexCount = 0;
  const uint32_t* tangents = nullptr;    // one per vertex, or null to compute them
  const Float4* pointData = nullptr;     // one per vertex, or null
  const uint32_t* vertexData = nullptr;  // one per vertex, or null
  const SkinWeights* skinWeights = nullptr;  // one per vertex, or null (a rigid mesh)
  const uint32_t* hullIndices = nullptr;
  int hullCount = 0;
};

// Model file versions of the mesh record: up to kMeshRecordLegacyVersion the old layout with
// 16-bit indices and no tangents is read; from kMeshRecordVersion on the current one.
inline constexpr int kMeshRecordLegacyVersion = 104;
inline constexpr int kMeshRecordVersion = 105;

// One drawable, pickable piece of triangle geometry with one material. Made complete: bounds,
// tangents, convex hull and (when the renderer has registered its factory) GPU geometry are
// built when the mesh is made.
class Mesh {
 public:
  // An empty mesh with the default material, to be filled by LoadMeshGeometry.
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // A mesh over copies of the lists, with tangents from the material's texture transform.
  // Null when either list is empty. Indices must lie below the vertex count.
  static std::unique_ptr<Mesh> Create(MaterialRef material, const std::vector<int32_t>& indices,
                                      const std::vector<MeshVertex>& vertices);
  // A mesh over copies of the arrays. Unless `dynamic`, given tangents are copied, else
  // computed, except with point data (then they stay zero). A given hull is kept. A dynamic
  // mesh gets GPU buffers without data, no hull. Null when an index lies outside the vertices.
  static std::unique_ptr<Mesh> CreateFromArrays(const MeshArrays& arrays, MaterialRef material,
                                                bool dynamic);

  // A mesh over the very geometry of `source` with `material`: nothing is copied, and the
  // geometry lives as long as either mesh. Instanced pieces (a model placed many times) use it.
  static std::unique_ptr<Mesh> ShareGeometry(const Mesh& source, MaterialRef material);

  // A copy transformed by `m`: positions and point data affine, normals by the upper 3×3 and
  // renormalized; a mirroring matrix reverses every triangle so front faces stay front faces.
  // Tangents are recomputed (unless there is point data); the hull indices carry over.
  std::unique_ptr<Mesh> CloneTransformed(const Matrix& m, bool dynamic) const;
  // A copy that keeps only the shape, for cutting with: every corner placed by `m` (affine),
  // corners whose positions differ by less than `tolerance` on every axis merged into the
  // first of them (whatever their normals and texture coordinates), collapsed triangles
  // dropped, and the winding reversed when `m` mirrors. Normals are (0, 1, 0), u = v = 0, the
  // material the default. Null without a triangle left, and with a tolerance of 0 or less.
  std::unique_ptr<Mesh> CloneWelded(const Matrix& m, float tolerance) const;
  // Appends the transformed clone of every mesh of `in` to `out`, in order.
  static void CloneAllTransformed(MeshList& out, const MeshList& in, const Matrix& m, bool dynamic);

  // Grows `box` to hold the mesh under `m`. A skinned mesh with `bones` (the pose of its part,
  // world matrices) is posed vertex by vertex (hull vertices when there is a hull) and `m` is
  // not used; otherwise the eight corners of the bounds are transformed.
  void ExtendBounds(const Matrix& m, Box3& box, const Matrix* bones = nullptr) const;

  // Grows the screen rectangle `rect` by the projection of the mesh under `m` in `pass`. A
  // skinned mesh with `bones` is posed (hull vertices, or all) and `m` is not used. Rigid
  // meshes project their hull vertices, or without a hull all vertices (the box from a million
  // vertices on). When every projected point lies behind the eye the rectangle stays as it was.
  void ExtendScreenBounds(const Matrix& m, Box2& rect, const ScreenView& pass,
                          const Matrix* bones = nullptr) const;

  // Offers `pick` the hit of its ray on the mesh placed by `world`: the nearest one through
  // the triangle tree (faces seen from behind are missed when the material culls); the entry
  // point into the bounds with normal (0, 1, 0) for a mesh without a tree; the nearest
  // front-face hit of the posed triangles for a skinned mesh, which needs `bones` (its part's
  // pose). The hit is kept when it is nearer than the record's best, passes its filter with
  // the material type and is not hidden by water; it names `object` and `part`, carries the
  // material type as its value and leaves the sub-object id as it was. Does nothing once the
  // record has a hit and asks for the first hit only. A singular `world` is logged and the
  // identity used.
  void Pick(const Matrix& world, PickRecord& pick, ModelPart* part, Object* object,
            const Matrix* bones = nullptr) const;

  // The vertices with positions projectively transformed by `m` and normals by the inverse
  // transpose of its upper 3×3, normalized.
  void GetTransformedVertices(const Matrix& m, std::vector<MeshVertex>& out) const;

  // Cuts the mesh into ground tiles of `tileWidth` (x) by `tileDepth` (z) over `area` {minX,
  // minZ, maxX, maxZ}, `counts` {columns, rows} of them, and appends to tiles[row · columns +
  // column] one welded mesh with this mesh's material for each tile that holds a piece.
  // Pieces outside the area are dropped. `tiles` is enlarged to columns · rows lists when
  // shorter.
  void SplitIntoTiles(std::vector<MeshList>& tiles, const int counts[2], const Float4& area,
                      float tileWidth, float tileDepth) const;

  // Writes the mesh record (current layout); false on the first short write or when no
  // material services are registered.
  bool Save(DataStream& stream, PersistStream* persist) const;

  const MaterialRef& GetMaterial() const { return material_; }
  // Replaces the material (a restyled surface); the geometry and its tangents stay as they
  // are.
  void SetMaterial(MaterialRef material) { material_ = std::move(material); }
  const MeshGeometry& Geometry() const { return *geometry_; }
  int VertexCount() const { return geometry_->VertexCount(); }
  int IndexCount() const { return geometry_->IndexCount(); }
  const Box3& Bounds() const { return geometry_->bounds; }

 private:
  friend bool LoadMeshGeometry(Mesh& mesh, DataStream& stream, int version, bool flipWinding,
                               PersistStream* persist, bool dynamic);

  struct Bare {};
  explicit Mesh(Bare);

  // Finishes the geometry: bounds, GPU geometry, hull (below a million vertices, not dynamic).
  void BuildGeometry(MaterialRef material, bool dynamic);

  MaterialRef material_;
  std::shared_ptr<MeshGeometry> geometry_;
};

// Reads one mesh record of a model file into `mesh` (made with the default constructor). The
// record is validated as it is read: counts must fit in what remains of the stream, every index
// and hull index must lie below the vertex count, and the legacy tree section is walked with a
// bounded depth. Returns false with one log line on a short read, a wrong magic, a failed
// material read or any invalid field; `mesh` is then left as it was. `flipWinding` swaps the
// first and third index of every triangle.
bool LoadMeshGeometry(Mesh& mesh, DataStream& stream, int version, bool flipWinding,
                      PersistStream* persist, bool dynamic);

// Walks past one stored spatial tree of a mesh record (an int32 -1 for an empty subtree, or a
// 33-byte node header, its 28-byte items and two subtrees), checking each node's split axis
// (0..2) and split value (|v| <= 9999999) and refusing trees deeper than any real mesh needs.
// True with the stream right after the tree; false at the first bad node (the position is
// then undefined). The end marker that follows in a record is not read.
bool SkipStoredMeshTree(DataStream& stream);

}  // namespace caldrix
