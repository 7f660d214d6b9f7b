/*
 * Draws a picture through the sharpening program into a target. A picture that is its own target
 * goes through the scratch view first, because a texture cannot be read while it is being drawn
 * to.
 */
#include "render/shaders/post/sharpen.h"

#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {
constexpr int kShaderSharpen = 137;
}  // namespace

SharpenShader::SharpenShader() : PostProcessShader(kShaderSharpen, "data\\shaders\\sharpen.glsl") {}

std::vector<gpu::VertexAttrib> SharpenShader::GetInputLayout() const { return ScreenQuadLayout(); }

void SharpenShader::Sharpen(const gpu::View& target, const gpu::View& targetView,
                            const gpu::View& scratch, const gpu::View& scratchView) {
  const RenderPass* pass = CurrentPass();
  CopyShader* copy = GetCopyShader();
  // Without a pass there is no size to copy, and the picture stays unsharpened.
  if (!pass || !copy) return;
  copy->Copy(scratch, targetView, pass->width, pass->height);
  SharpenInto(target, scratchView);
}

void SharpenShader::SharpenInto(const gpu::View& target, const gpu::View& sourceView) {
  DrawQuad(target, sourceView, SamplerKind::kLinearClamp);
  // Unbound so that a later pass can read the target.
  gpu::SetRenderTargets({}, nullptr);
}

SharpenShader* GetSharpenShader() {
  return dynamic_cast<SharpenShader*>(GetShader(kShaderSharpen));
}

}  // namespace caldrix
