#pragma once

#include <cstdint>
#include <vector>

#include "mesh/bspnode3.h"
#include "mesh/mesh.h"
#include "mesh/polygonlist.h"

namespace caldrix {

enum class CsgOperation : int32_t {
  CsgUnion = 0,
  CsgSubtract = 1,  // A minus B
  CsgIntersect = 2,
  CsgClip = 3,  // A cut away where it lies inside B; B gives no faces
};

// A boolean of two closed triangle solids in double precision. Operand A's faces are cut where
// they meet B's and B's where they meet A's; each piece is kept or dropped by the parity of a
// ray through the other operand's ray-count tree; the kept pieces of B join A. One plane
// numbering serves both operands.
//
// Typical use: SetOperand(A), SetSecondOperand(B), Run(op), ListA().ToMeshes(result). A run
// continues from the combined faces, so set operand A (and B, unless clipping) before each
// new run. Use from one thread at a time (the cutting runs its own parallel tasks).
class CsgSolid {
 public:
  CsgSolid();
  ~CsgSolid();
  CsgSolid(const CsgSolid&) = delete;
  CsgSolid& operator=(const CsgSolid&) = delete;

  // Replaces operand A by the meshes' triangles (in the meshes' own coordinates) and builds its
  // tree unless `skipFirstTree` (then only operations that never test B against A may run:
  // clipping).
  void SetOperand(const std::vector<const Mesh*>& meshes, bool skipFirstTree);
  // Replaces operand B by the meshes' triangles and builds its tree.
  void SetSecondOperand(const std::vector<const Mesh*>& meshes);
  // Rebuilds tree B from the faces list B holds now (after filling it directly).
  void BuildBsp();
  // Performs the operation; the result is list A. List B keeps B's cut and classified faces
  // (clipping leaves it alone); the trees are unchanged.
  void Run(CsgOperation operation);

  PolygonList& ListA() { return listA_; }
  PolygonList& ListB() { return listB_; }
  const DPlaneMap& Planes() const { return planes_; }

 private:
  bool skipFirstTree_ = false;
  DPlaneMap planes_;
  PolygonList listA_;
  PolygonList listB_;
  BspNode3 treeA_;
  BspNode3 treeB_;
};

// Whether the meshes (taken together, positions within 1e-4 counting as one) bound a closed
// solid: every stretch of every triangle edge is covered by exactly two triangle edges running
// opposite ways (so a corner lying on another triangle's edge is allowed). False for an empty
// list, an open surface (a missing face, a hole) and a non-manifold one (an edge shared by
// four faces, a loose face inside).
bool IsClosedSolid(const std::vector<const Mesh*>& meshes);

}  // namespace caldrix
