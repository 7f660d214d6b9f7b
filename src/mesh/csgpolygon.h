#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/dmeshvertex.h"
#include "foundation/math/dbox3.h"
#include "foundation/math/dplane.h"

namespace caldrix {

// One convex planar face of a solid boolean's operand, in double precision. `material` indexes
// the owning list's materials (-1: none, for faces made from point lists).
struct CsgPolygon {
  CsgPolygon(int32_t planeIndex, const DPlane& plane, int32_t material,
             std::vector<DMeshVertex> corners);

  // The box of the corners grown by 0.1 on every side.
  void UpdateBounds();
  // Reverses the corner order and negates every corner normal and the plane.
  void Flip();
  // Cuts the face by a plane of the solid (numbered `index`): the front part stays in this
  // polygon and the back part, when both have at least three corners, is returned as a new
  // polygon with the same plane, material and cut history. A plane that has cut this face (or
  // the face it came from) before, or that the face only touches (within 1e-9), changes nothing.
  // A side with fewer than three corners is dropped and the other side kept.
  std::unique_ptr<CsgPolygon> SplitByPlane(const DPlane& cut, int32_t index);

  int32_t planeIndex;
  DPlane plane;
  DBox3 bounds;
  int32_t material;
  std::vector<DMeshVertex> corners;
  std::vector<int32_t> splitPlanes;
  // Set by cutting: the face (and so every piece of it) came nowhere near a face of the other
  // operand, so it lies wholly on one side of it, as does every such face it shares an edge
  // with.
  bool clearOfOther = false;
};

}  // namespace caldrix
