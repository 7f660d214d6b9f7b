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
  const auto views = static_cast<size_t>(std::max(levelCount, 0)) * kFilterFaces;
  const RenderDevice* device = Device();
  if (!device || targets.size() < views || !source) return;
  CheckReload();
  const gpu::Sampler& linear = device->GetSampler(false, SamplerKind::kLinearWrap);
  int levelSize = std::max(size >> std::max(firstLevel, 0), 1);
  for (int level = std::max(firstLevel, 0); level < levelCount; ++level) {
    InPassOfSize(levelSize, levelSize, [&] {
      BindPipeline(0);
      gpu::BindSampler(0, &linear);
      gpu::BindTexture(0, &source);
      for (size_t face = 0; face < kFilterFaces; ++face) {
        const CalcSpecularParms parms{
            static_cast<float>(level) / static_cast<float>(std::max(levelCount - 1, 1)),
            static_cast<int32_t>(face), static_cast<float>(sourceSize),
            static_cast<float>(levelSize)};
        if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
        const gpu::View* target[] = {&targets[face + kFilterFaces * static_cast<size_t>(level)]};
        CheckGpuResult(gpu::SetRenderTargets(target, nullptr), "calcspecularshader", __LINE__);
        gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
      }
      gpu::BindTexture(0, nullptr);
      gpu::SetRenderTargets({}, nullptr);
    });
    levelSize = std::max(levelSize >> 1, 1);
  }
}

CalcSpecularShader* GetCalcSpecularShader() {
  return dynamic_cast<CalcSpecularShader*>(GetShader(kShaderCalcSpecular));
}

}  // namespace caldrix
