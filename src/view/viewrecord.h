#pragma once

#include "foundation/math/point3.h"
#include "render/device/renderpass.h"

namespace caldrix {

// The camera of one view kind and the render pass it is drawn with. In the plan the eye lies
// straight above the target and eye.y is the half-height of the ground shown (the
// orthographic zoom), not a height.
struct ViewRecord {
  ViewRecord() { RenderPass::InitDefault(pass, kPassPerspective, 8, 8); }

  Point3 eye{0.0f, 100.0f, 0.0f};
  Point3 target{0.0f, 0.0f, 1.0f};
  // Recomputed by every layout.
  Point3 up{0.0f, 1.0f, 0.0f};
  RenderPass pass;
};

}  // namespace caldrix
