/*
 * Fills the faces of a prefiltered cube map level by level, drawing one triangle per face that
 * reads the source cube. Roughness rises evenly from 0 at level 0 to 1 at the last level, while
 * the side halves down to no less than 1 texel.
 */
#include "render/shaders/post/calcspecularshader.h"

#include <algorithm>

#include "render/device/device.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {
constexpr size_t kFilterFaces = 6;
}  // namespace

CalcSpecularShader::CalcSpecularShader()
    : PostProcessShader(kShaderCalcSpecular, "data\\shaders\\calcspecular.glsl") {}

void CalcSpecularShader::Prefilter(std::span<const gpu::View> targets, int size, int levelCount,
                                   const gpu::View& source, int sourceSize, int firstLevel) {
  // A negative level count becomes 0 before the cast, which would otherwise turn it into a huge
  // number; 8 levels need 48 views.
  const auto views = static_cast<size_t>(std::max(levelCount, 0)) * kFilterFaces;
  const RenderDevice* device = Device();
  if (!device || targets.size() < views || !source) return;
  CheckReload();
  const gpu::Sampler& linear = device->GetSampler(false, SamplerKind::kLinearWrap);
  // Sized for the first level drawn, not for level 0: size 128 with firstLevel 2 starts at 32
  // texels, and with 8 levels that level's roughness is 2/7.
  int levelSize = std::max(size >> std::max(firstLevel, 0), 1);
  for (int level = std::max(firstLevel, 0); level < levelCount; ++level) {
    InPassOfSize(levelSize, levelSize, [&] {
      for (size_t face = 0; face < kFilterFaces; ++face) {
        const CalcSpecularParms parms{
            static_cast<float>(level) / static_cast<float>(std::max(levelCount - 1, 1)),
            static_cast<int32_t>(face), static_cast<float>(sourceSize),
            static_cast<float>(levelSize)};
        if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
        DrawTriangle(targets[face + kFilterFaces * static_cast<size_t>(level)], {&source}, &linear);
      }
      gpu::SetRenderTargets({}, nullptr);
    });
    levelSize = std::max(levelSize >> 1, 1);
  }
}

CalcSpecularShader* GetCalcSpecularShader() {
  return dynamic_cast<CalcSpecularShader*>(GetShader(kShaderCalcSpecular));
}

}  // namespace caldrix
