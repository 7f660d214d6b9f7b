/*
 * Mixes two sets of cube map views into a third with one weight, uploaded once and shared by every
 * draw. All spans are checked against the level count before the first draw, so a short one leaves
 * the targets untouched.
 */
#include "render/shaders/post/blendshader2.h"

#include <algorithm>

#include "render/device/device.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {
constexpr size_t kBlendFaces = 6;
}  // namespace

BlendShader2::BlendShader2() : PostProcessShader(kShaderBlend2, "data\\shaders\\blend2.glsl") {}

void BlendShader2::BlendCubes(std::span<const gpu::View> targets, std::span<const gpu::View> first,
                              std::span<const gpu::View> second, float weight, int width,
                              int height, int levelCount) {
  // Three levels need 18 views; a negative count becomes 0 and draws nothing.
  const auto views = static_cast<size_t>(std::max(levelCount, 0)) * kBlendFaces;
  const RenderDevice* device = Device();
  if (!device || targets.size() < views || first.size() < views || second.size() < views) return;
  CheckReload();
  const BlendParms parms{weight, {}};
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  const gpu::Sampler& point = device->GetSampler(false, SamplerKind::kPointClamp);
  for (int level = 0; level < levelCount; ++level) {
    InPassOfSize(width, height, [&] {
      for (size_t face = 0; face < kBlendFaces; ++face) {
        // Face 3 of level 2 is view 15.
        const size_t index = face + kBlendFaces * static_cast<size_t>(level);
        DrawTriangle(targets[index], {&first[index], &second[index]}, &point);
      }
      gpu::SetRenderTargets({}, nullptr);
    });
    // Stops at 1, as mip sizes do: 4x2 is followed by 2x1 and then 1x1.
    width = std::max(width >> 1, 1);
    height = std::max(height >> 1, 1);
  }
}

BlendShader2* GetBlendShader2() { return dynamic_cast<BlendShader2*>(GetShader(kShaderBlend2)); }

}  // namespace caldrix
