#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "mesh/mesh.h"
#include "mesh/meshmaterial.h"
#include "mesh/plangeometry.h"
#include "mesh/stripbuilder.h"
#include "persist/objectref.h"

namespace caldrix {

class Bsp2D;

// The switches of one slab build.
struct CopingOptions {
  float thickness = 0.0f;  // of the slab below the coping band
  float top = 0.0f;        // absolute y of the top surface
  StripKind kind = StripKind::kFlat;
  float copingWidth = 0.0f;
  float copingHeight = 0.0f;  // the depth of the coping band (none for kind None)
  float copingOverhang = 0.0f;
  // Outlines that cut every result (each keeping its own side); may be null or empty.
  const std::vector<const Bsp2D*>* clipOutlines = nullptr;
  // The strip stands on the outline instead of 0.1 above it.
  bool noLift = false;
  bool roundOver = false;
  // A tile band of this height just below the coping, down to the slab's underside at most.
  bool addTile = false;
  float tileHeight = 0.0f;
  // The tile texture repeats every tile height (at least 0.1) instead of every 36.
  bool tileUvFromHeight = false;
  bool addBottom = false;
};

// Builds a flat slab with a profiled edge from closed outlines: the top surface, a coping strip
// along each outline, the vertical faces under the edge, an optional tile band below the coping
// and an optional bottom. Patios, pool decking, pool seats and pool stairs fill the four
// materials, call Build once and drop the builder.
//
// Each outline runs with the slab on its right (a hole the other way round from its outline).
// Lengths are inches, y is up; texture coordinates repeat every 36 unless a tile size is given.
class CopingBuilder {
 public:
  MaterialRef surfaceMaterial;  // top surface and bottom; also the Seamless coping
  MaterialRef copingMaterial;
  MaterialRef tileMaterial;
  MaterialRef wallMaterial;  // the vertical faces

  // Appends the meshes to the four lists (a list may be passed more than once) and one mesh
  // per non-empty builder only. `copingFlags` has one flag per point of each outline (1: the
  // segment starting there carries coping), `cornerTypes` one StripCorner per point; missing
  // entries count as 0. `outerEdges` and `innerEdges` are resized to the outline count and get,
  // per outline, the strip's cleaned outline in the caller's direction and its offset edge;
  // both stay empty for an outline the strip cannot use, which builds no coping.
  void Build(MeshList& surfaceMeshes, MeshList& wallMeshes, MeshList& copingMeshes,
             MeshList& tileMeshes, const std::vector<std::vector<Point3>>& outlines,
             const std::vector<std::vector<uint8_t>>& copingFlags,
             const std::vector<std::vector<uint8_t>>& cornerTypes, const CopingOptions& options,
             std::vector<std::vector<Point3>>& outerEdges,
             std::vector<std::vector<Point3>>& innerEdges) const;
};

// What the decking measurement reads of the pools its outlines are trimmed by. The pool
// objects live above this library and implement it.
class DeckingPoolSource {
 public:
  virtual ~DeckingPoolSource() = default;
  // Appends the rim outlines of the pool `ref` names; false, adding nothing, when it no longer
  // names a live pool.
  virtual bool GetPoolOutlines(const ObjectRef& ref,
                               std::vector<std::vector<Point3>>& outlines) const = 0;
};

// The measurement of a pool decking after its build.
struct DeckingEdges {
  float poolEdgeLength = 0.0f;  // boundary loops lying inside another loop (along pools)
  float freeEdgeLength = 0.0f;  // every other loop
  float area = 0.0f;            // of the top surface after clipping
  // The boundary loops themselves, at elevation + 0.2.
  std::vector<std::vector<Point3>> loops;
};

// Measures the decking made of `outlines` at `elevation`: the area of its top surface cut by
// `clipOutlines` (may be null), and the lengths of the boundary loops of the outlines minus
// the rim outlines of the pools `poolRefs` name (stale references are skipped). With
// `overlayMeshes` its old meshes are replaced by the top surface raised by 0.2 in a
// translucent light blue; with `outline` its geometry is replaced by the loops as a 3-inch
// cyan line at elevation + 0.2.
DeckingEdges BuildDeckingEdgeMeshes(float elevation,
                                    const std::vector<std::vector<Point3>>& outlines,
                                    const std::vector<const Bsp2D*>* clipOutlines,
                                    const std::vector<ObjectRef>& poolRefs,
                                    const DeckingPoolSource* pools, WideLineGeometry* outline,
                                    MeshList* overlayMeshes);

}  // namespace caldrix
