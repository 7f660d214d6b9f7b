#pragma once

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderResolve360 = 174;

// Turns a captured cube of the scene into a 360-degree (equirectangular) picture, for still
// panoramas and spherical movie frames. The picture's centre column looks along +Z, its right
// quarter along +X; its top row is straight up.
class Resolve360Shader : public PostProcessShader {
 public:
  Resolve360Shader();
  // Draws the cube `source` (a cube view) unfolded into `target` of `width` x `height`
  // pixels, in a temporary pass of that size unless the current pass has it already.
  void Resolve(const platform::gpu::View& target, int width, int height,
               const platform::gpu::View& source);
};

Resolve360Shader* GetResolve360Shader();

}  // namespace caldrix
