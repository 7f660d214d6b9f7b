#pragma once

#include <vector>

#include "foundation/geometry/meshvertex.h"

// What the mesh builder's clipping needs of the cutting shapes, which belong to the outline
// library: a ground outline that cuts polygons into their parts inside and outside it (a 2D
// tree over the outline's edges), and a clip volume that cuts polygons by a solid. The outline
// library's trees implement these through small adapters, so the builder depends only on the
// two operations below.

namespace caldrix {

using MeshPolygon = std::vector<MeshVertex>;
using MeshPolygons = std::vector<MeshPolygon>;

// A closed outline in the ground plane (x, z), with holes where it has them.
class MeshClipOutline {
 public:
  virtual ~MeshClipOutline() = default;

  // The side the outline keeps when the caller leaves the choice to it: true for the outside.
  virtual bool KeepsOutside() const = 0;
  // Appends to `kept` the parts of `polygon` outside the outline (`keepOutside`) or inside it,
  // each a convex polygon whose crossing vertices interpolate every attribute. An outline
  // without edges keeps the polygon whole whatever the side; a polygon whose x/z bounds miss
  // the outline's rectangle is kept whole when the outside is asked for and dropped otherwise.
  virtual void ClipPolygon(const MeshPolygon& polygon, bool keepOutside,
                           MeshPolygons& kept) const = 0;
};

// A solid that cuts what lies inside it out of polygons.
class MeshClipVolume {
 public:
  virtual ~MeshClipVolume() = default;

  // Replaces the list by the parts of its polygons that the volume keeps. Polygons whose
  // bounds miss the volume's box stay whole; a volume without planes changes nothing.
  virtual void ClipPolygons(MeshPolygons& polygons) const = 0;
};

// Which side of each outline MeshBuilder::AddClipped keeps.
enum class ClipOutlineMode {
  kOutlineChoice = -1,  // each outline's own KeepsOutside()
  kOutside = 0,
  kInside = 1,
  kBoundaryThenHoles = 2,  // inside the first outline, outside every further one
};

}  // namespace caldrix
