/*
 * Draws a list of masks as textured quads into one target, each with its own matrix and all with
 * one value; a separate full-screen pass combines a picture with a mask. The mask drawing takes
 * program and input layout from the shader passed in but the constant block from TransMaskShader,
 * so plain and dissolving masks share one loop.
 */
#include "render/shaders/post/transmask.h"

#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

TransMaskShader::TransMaskShader()
    : PostProcessShader(kShaderTransMask, "data\\shaders\\transmask.glsl") {}

std::vector<gpu::VertexAttrib> TransMaskShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void TransMaskShader::DrawMasks(Shader& shader, const gpu::View& target,
                                std::span<const TransMaskRecord> masks, float value) {
  // Both are refreshed: the constant buffer comes from this shader, the program and input layout
  // from `shader`.
  CheckReload();
  shader.CheckReload();
  const RenderDevice* device = Device();
  // An empty list returns before the target is bound, so its content stays as it was.
  if (masks.empty() || !device) return;
  shader.BindPipeline(0);
  // The dissolve program has no block of its own: both read this one.
  if (constantBuffer) gpu::BindUniformBuffer(1, constantBuffer, 0, constantBufferSize);
  const ScreenQuadGeom& quad = device->ScreenQuad();
  gpu::BindVertexBuffer(shader.inputLayout, 0, quad.vertexBuffer, 0, quad.vertexStride);
  gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicClamp));
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "transmask", __LINE__);
  const gpu::View* bound = nullptr;
  for (size_t i = 0; i < masks.size(); ++i) {
    const TransMaskRecord& mask = masks[i];
    // Neighbouring records with the same texture bind it once: A, A, B, A binds three times. The
    // first record binds even if its texture is null, which equals the initial `bound`; otherwise
    // slot 0 would keep an earlier texture.
    if (i == 0 || mask.texture != bound) {
      gpu::BindTexture(0, mask.texture);
      bound = mask.texture;
    }
    TransMaskParms parms{};
    StoreTransposed(parms.matrix, mask.matrix);
    parms.value = value;
    if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
    gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  }
  for (uint32_t slot = 0; slot < 4; ++slot) gpu::BindTexture(slot, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

TransMaskDissolveShader::TransMaskDissolveShader()
    : PostProcessShader(kShaderTransMaskDissolve, "data\\shaders\\transmaskdissolve.glsl") {}

std::vector<gpu::VertexAttrib> TransMaskDissolveShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

BlendMaskShader::BlendMaskShader()
    : PostProcessShader(kShaderBlendMask, "data\\shaders\\blendmask.glsl") {}

void BlendMaskShader::Blend(const gpu::View& target, const gpu::View& picture,
                            const gpu::View& mask) {
  CheckReload();
  const RenderDevice* device = Device();
  if (!device) return;
  BindPipeline(0);
  const gpu::Sampler& clamp =
      device->GetSampler(device->highQualityMode, SamplerKind::kLinearClamp);
  gpu::BindSampler(0, &clamp);
  gpu::BindSampler(1, &clamp);
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "transmask", __LINE__);
  gpu::BindTexture(0, &picture);
  gpu::BindTexture(1, &mask);
  // No vertex buffer is bound for these three vertices, unlike for the mask quads.
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // Releases both inputs so that either can become a render target later.
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

TransMaskShader* GetTransMaskShader() {
  return dynamic_cast<TransMaskShader*>(GetShader(kShaderTransMask));
}

TransMaskDissolveShader* GetTransMaskDissolveShader() {
  return dynamic_cast<TransMaskDissolveShader*>(GetShader(kShaderTransMaskDissolve));
}

BlendMaskShader* GetBlendMaskShader() {
  return dynamic_cast<BlendMaskShader*>(GetShader(kShaderBlendMask));
}

}  // namespace caldrix
