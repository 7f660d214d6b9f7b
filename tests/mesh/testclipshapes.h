#pragma once

// Stand-ins for the outline library's clip trees, so the builder's clipping is tested against
// shapes whose cuts are plain to see.

#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/plane.h"
#include "mesh/meshbuilder.h"
#include "mesh/meshclip.h"
#include "mesh/meshtesting.h"

namespace caldrix::test {

// A rectangle in the ground plane standing in for an outline's tree: the inside is cut by its
// four sides, the outside peeled off one side at a time.
class RectOutline : public MeshClipOutline {
 public:
  RectOutline(float x0, float z0, float x1, float z1, bool keepOutside)
      : x0_(x0), z0_(z0), x1_(x1), z1_(z1), keepOutside_(keepOutside) {}

  bool KeepsOutside() const override { return keepOutside_; }

  void ClipPolygon(const MeshPolygon& polygon, bool keepOutside,
                   MeshPolygons& kept) const override {
    const Box3 box = VertexBox(polygon);
    if (box.maxX < x0_ || box.minX > x1_ || box.maxZ < z0_ || box.minZ > z1_) {
      if (keepOutside) kept.push_back(polygon);
      return;
    }
    const Plane sides[4] = {{1, 0, 0, -x0_}, {-1, 0, 0, x1_}, {0, 0, 1, -z0_}, {0, 0, -1, z1_}};
    MeshPolygon rest = polygon;
    for (const Plane& side : sides) {
      if (keepOutside) {
        MeshPolygon out = rest;
        const Plane beyond{-side.a, -side.b, -side.c, -side.d};
        if (ClipVerticesByPlanes(out, &beyond, 1)) kept.push_back(out);
      }
      if (!ClipVerticesByPlanes(rest, &side, 1)) return;
    }
    if (!keepOutside) kept.push_back(rest);
  }

 private:
  float x0_, z0_, x1_, z1_;
  bool keepOutside_;
};

// Removes what lies below a height.
class FloorVolume : public MeshClipVolume {
 public:
  explicit FloorVolume(float height) : plane_{0, 1, 0, -height} {}
  void ClipPolygons(MeshPolygons& polygons) const override {
    MeshPolygons kept;
    for (MeshPolygon& polygon : polygons) {
      if (ClipVerticesByPlanes(polygon, &plane_, 1)) kept.push_back(polygon);
    }
    polygons.swap(kept);
  }

 private:
  Plane plane_;
};

}  // namespace caldrix::test
