/*
 * Uploads the weight, then draws one triangle that reads `source` point sampled into `target`,
 * inside a pass of the given size.
 */
#include "render/shaders/post/blendshader.h"

#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

BlendShader::BlendShader() : PostProcessShader(kShaderBlend, "data\\shaders\\blend.glsl") {}

void BlendShader::Blend(const gpu::View& target, const gpu::View& source, float weight, int width,
                        int height) {
  CheckReload();
  const BlendParms parms{weight, {}};
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  InPassOfSize(width, height, [&] {
    DrawTriangle(target, source, SamplerKind::kPointClamp);
    // Unbinds the target while its pass is still current, so the image can be read afterwards.
    gpu::SetRenderTargets({}, nullptr);
  });
}

BlendShader* GetBlendShader() { return dynamic_cast<BlendShader*>(GetShader(kShaderBlend)); }

}  // namespace caldrix
