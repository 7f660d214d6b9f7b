#pragma once

#include "foundation/math/matrix.h"
#include "render/device/renderpass.h"

namespace caldrix::bench {

// A plan pass into `set` looking straight down on the ground from y = 1000, x to the right
// and z up the picture, `halfExtent` inches either side of the origin.
inline RenderPassParams TopDownPlanParams(RenderTargetSet* set, float halfExtent) {
  RenderPassParams params;
  params.kind = kPassPlan;
  params.targetSet = set;
  Matrix view;
  view.m[1][1] = 0.0f;
  view.m[1][2] = -1.0f;
  view.m[2][1] = 1.0f;
  view.m[2][2] = 0.0f;
  view.m[3][2] = 1000.0f;
  Matrix world = view;
  world.Invert();
  params.camera = {view, world};
  Matrix projection;
  projection.m[0][0] = 1.0f / halfExtent;
  projection.m[1][1] = 1.0f / halfExtent;
  projection.m[2][2] = 1.0f / 2000.0f;
  params.projection = projection;
  return params;
}

}  // namespace caldrix::bench
