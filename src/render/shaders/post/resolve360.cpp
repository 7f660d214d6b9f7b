#include "render/shaders/post/resolve360.h"

#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

Resolve360Shader::Resolve360Shader()
    : PostProcessShader(kShaderResolve360, "data\\shaders\\resolve360.glsl") {}

void Resolve360Shader::Resolve(const gpu::View& target, int width, int height,
                               const gpu::View& source) {
  if (width <= 0 || height <= 0) return;
  InPassOfSize(width, height, [&] {
    // Clamped: a wrapping sampler on the software device reads across a face from its far
    // edge, which drew a dashed line where the up and down faces meet the others.
    DrawTriangle(target, source, SamplerKind::kLinearClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

Resolve360Shader* GetResolve360Shader() {
  return dynamic_cast<Resolve360Shader*>(GetShader(kShaderResolve360));
}

}  // namespace caldrix
