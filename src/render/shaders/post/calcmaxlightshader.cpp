/*
 * Finds the brightest channel of the scene colour by repeated shrinking, then stretches the
 * picture by it. Both steps use the same program, told apart by the block's `step`, and each draw
 * uploads its own block first. The stretched picture goes to a temporary texture and is copied out
 * last, so a failure on the way leaves the final colour alone.
 */
#include "render/shaders/post/calcmaxlightshader.h"

#include <cstdint>
#include <utility>

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The search shrinks the image by this much each way per pass.
constexpr int kBlock = 4;

bool MakeTemporary(gpu::Format format, int width, int height, RenderTarget* target) {
  return CheckGpuResult(CreateRenderTarget(format, width, height, target), "shader", __LINE__);
}

}  // namespace

CalcMaxLightShader::CalcMaxLightShader()
    : PostProcessShader(kShaderCalcMaxLight, "data\\shaders\\calcmaxlight.glsl") {}

bool CalcMaxLightShader::Run() {
  RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  if (!pass || !pass->targetSet || !program || !device) return false;
  CopyShader* copy = GetCopyShader();
  if (!copy) return false;
  CheckReload();
  const gpu::Sampler& point = device->GetSampler(false, SamplerKind::kPointClamp);
  RenderTargetSet& set = *pass->targetSet;
  const int width = set.width;
  const int height = set.height;
  auto draw = [&](const CalcMaxLightParms& parms, const RenderTarget& target, int targetWidth,
                  int targetHeight, const gpu::View& source, const gpu::View* brightest) {
    // The block carries the size of the image read, not of the target, so the search passes the
    // size of the level before.
    if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
    InPassOfSize(targetWidth, targetHeight, [&] {
      DrawTriangle(target.renderTargetView, {&source, brightest}, &point);
      gpu::SetRenderTargets({}, nullptr);
    });
  };

  // The search: each pass keeps the brightest channel of every block of the image before.
  RenderTarget brightest;
  int sourceWidth = width;
  int sourceHeight = height;
  // Runs at least once, so even a 1x1 picture yields a `brightest` texture for the stretch.
  do {
    // Rounds up so that a partial block at the edge is still searched: 1920x1080 becomes 480x270,
    // 120x68, 30x17, 8x5, 2x2 and 1x1.
    const int w = (sourceWidth + kBlock - 1) / kBlock;
    const int h = (sourceHeight + kBlock - 1) / kBlock;
    RenderTarget next;
    if (!MakeTemporary(gpu::Format::kR32Float, w, h, &next)) return false;
    const gpu::View& source =
        brightest.texture ? brightest.shaderResourceView : set.sceneColour.shaderResourceView;
    draw({0, sourceWidth, sourceHeight, 0}, next, w, h, source, nullptr);
    // Replaces the level just read only after its draw, as `source` refers to it until then.
    brightest = std::move(next);
    sourceWidth = w;
    sourceHeight = h;
  } while (sourceWidth > 1 || sourceHeight > 1);

  // The stretch, then over the final colour.
  RenderTarget stretched;
  // A separate texture is needed because the final colour may be the scene colour itself, which
  // cannot be read and written in one draw.
  if (!MakeTemporary(gpu::Format::kR16G16B16A16Float, width, height, &stretched)) return false;
  draw({1, width, height, 0}, stretched, width, height, set.sceneColour.shaderResourceView,
       &brightest.shaderResourceView);
  const gpu::View& finalColour =
      set.outputView ? *set.outputView : set.sceneColour.renderTargetView;
  copy->Copy(finalColour, stretched.shaderResourceView, width, height);
  return true;
}

CalcMaxLightShader* GetCalcMaxLightShader() {
  return dynamic_cast<CalcMaxLightShader*>(GetShader(kShaderCalcMaxLight));
}

}  // namespace caldrix
