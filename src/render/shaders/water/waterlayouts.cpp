/*
 * Gives the water programs their common vertex layouts and blended states, so that one description
 * matches the vertex strides written out in their draws.
 */
#include "render/shaders/water/waterlayouts.h"

#include "render/shaders/lights/sunlight.h"
#include "render/shaders/shader.h"

namespace caldrix {

namespace gpu = platform::gpu;

std::vector<gpu::VertexAttrib> StillWaterLayout() {
  return {{0, 0, 3, gpu::AttribType::kFloat, 0}, {1, 0, 2, gpu::AttribType::kFloat, 12}};
}

std::vector<gpu::VertexAttrib> FlowingWaterLayout() {
  // The packed colour takes four bytes at 12, so the normal starts at 16 and the uv at 28; the two
  // uv floats end at 36, the stride.
  return {{0, 0, 3, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 12},
          {2, 0, 3, gpu::AttribType::kFloat, 16},
          {3, 0, 2, gpu::AttribType::kFloat, 28}};
}

void SetBlendedWaterStates(Shader& shader, bool blendAlpha) {
  shader.depthState = {true, false, gpu::Compare::kLess};
  using F = gpu::BlendFactor;
  shader.blendState.targets[0] =
      blendAlpha ? Blending(F::kSrcAlpha, F::kInvSrcAlpha, F::kSrcAlpha, F::kInvSrcAlpha)
                 : Blending(F::kSrcAlpha, F::kInvSrcAlpha, F::kZero, F::kZero);
  // Targets 1 to 7 are closed to writes, so just the scene colour changes.
  for (int i = 1; i < 8; ++i) shader.blendState.targets[i].writeMask = 0;
  shader.rasterState = kRasterScreenPass;
}

}  // namespace caldrix
