#pragma once

#include <vector>

#include "subobjectfixture.h"

namespace caldrix::test {

// The point tools' fixture with square outline objects (on the patio's id) standing as slabs.
class SlabToolTest : public SubObjectToolTest {
 protected:
  // A selected square slab from..to (x and z), `height` high.
  OutlineKind* AddSlab(float from, float to, float height) {
    OutlineKind* slab = AddOutline({{from, 0, from}, {to, 0, from}, {to, 0, to}, {from, 0, to}});
    slab->box.maxY = height;
    scene->Grid().UpdateObject(slab);
    return slab;
  }
  // The id of the outline point at (x, z); -1 when there is none.
  static int32_t PointAt(const OutlineKind& slab, float x, float z) {
    const std::vector<Point3> points = slab.Positions();
    for (size_t i = 0; i < points.size(); ++i) {
      if (points[i].x == x && points[i].z == z) return Pt(static_cast<int>(i));
    }
    return -1;
  }
};

}  // namespace caldrix::test
