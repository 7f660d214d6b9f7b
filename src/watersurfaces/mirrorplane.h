#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "render/device/geom.h"

namespace caldrix {

// A horizontal reflecting plane of a water surface and the geometry of its mask: the renderer
// places the plane through the box's mid-height and draws the mask where reflections show,
// faded by `fade`. `geometry` holds the mask on the GPU (empty without a device).
struct MirrorPlane {
  Point3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  Box3 box;
  float fade = 1.0f;
  std::vector<Point3> maskPositions;
  std::vector<uint32_t> maskIndices;
  std::unique_ptr<MaskRenderGeom> geometry;
};

}  // namespace caldrix
