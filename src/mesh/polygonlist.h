#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/math/dplane.h"
#include "foundation/math/dpoint3.h"
#include "mesh/csgpolygon.h"
#include "mesh/mesh.h"

namespace caldrix {

class BspNode3;

// Exact order of planes: two planes are one only when all four values are equal.
struct CompareDPlanes {
  bool operator()(const DPlane& x, const DPlane& y) const {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    if (x.c != y.c) return x.c < y.c;
    return x.d < y.d;
  }
};

// Numbers the distinct planes of a solid boolean's two operands, so that a face remembers
// which planes have cut it. Planes are one only when all four values are equal (as in
// CompareDPlanes); they are looked up by hash, as their order is never needed. Only grows.
class DPlaneMap {
 public:
  // The plane's number, entering it when new.
  int32_t Find(const DPlane& plane);
  std::vector<DPlane> planes;

 private:
  struct Hash {
    size_t operator()(const DPlane& p) const;
  };
  struct Equal {
    bool operator()(const DPlane& x, const DPlane& y) const {
      return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
    }
  };
  std::unordered_map<DPlane, int32_t, Hash, Equal> numbers_;
};

// One operand of a solid boolean: its convex faces and the materials they carry. Faces are
// numbered by the plane map of the boolean that owns the list.
class PolygonList {
 public:
  explicit PolygonList(DPlaneMap& planes) : planes_(&planes) {}
  PolygonList(const PolygonList&) = delete;
  PolygonList& operator=(const PolygonList&) = delete;

  // One three-corner face per triangle of each mesh, in the mesh's own coordinates, with the
  // mesh's material.
  void AddMeshes(const std::vector<const Mesh*>& meshes);
  // One face per point list, normal (0, 1, 0), u = v = 0, no material.
  void AddPointLists(const std::vector<std::vector<DPoint3>>& polygons);
  // Adds a face on the plane of its corners (Newell); a face without area is dropped.
  void AddPolygon(std::vector<DMeshVertex> corners, int32_t material);
  // The list's number for the material, entering it when the list does not hold it yet
  // (materials are one when they are the same record).
  int32_t FindOrAddMaterial(const MaterialRef& material);
  void Clear();

  // Appends one welded mesh per material (faces without material are left out). Only
  // triangles without a face normal are dropped, however thin the others.
  void ToMeshes(MeshList& out) const;
  // Appends each face's corner positions.
  void ToPointLists(std::vector<std::vector<DPoint3>>& out) const;

  // Cuts every face of this list by the planes of the faces of `other` that it meets. Faces are
  // cut in parallel, each with its own pieces.
  void SplitByPolygons(const PolygonList& other);
  // Keeps or drops every face by one ray along its normal through `tree` (the other operand):
  // outside or inside by the parity of the crossings beyond the face, and faces lying on a face
  // of the other operand by how the two face. The ray starts a little behind the face to meet
  // the faces it lies on. Faces that cutting found clear of the other operand and that share
  // edges take the answer of one ray for all. `rayLength` reaches past both operands.
  void Classify(BspNode3& tree, bool keepOutside, bool dropCoplanarSame, bool dropCoplanarOpposite,
                double rayLength);
  // Appends copies of `other`'s faces (flipped when asked), with this list's materials.
  void Merge(const PolygonList& other, bool flip);
  // Adds every face to the tree (not built).
  void AddToTree(BspNode3& tree) const;

  const std::vector<std::unique_ptr<CsgPolygon>>& Polygons() const { return polygons_; }
  const std::vector<MaterialRef>& Materials() const { return materials_; }

 private:
  DPlaneMap* planes_;
  std::vector<std::unique_ptr<CsgPolygon>> polygons_;
  std::vector<MaterialRef> materials_;
};

}  // namespace caldrix
