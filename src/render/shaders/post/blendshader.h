#pragma once

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderBlend = 156;

// The blend block of both blend shaders (binding 1, 16 bytes): the weight of the source they
// blend in.
struct BlendParms {
  float weight;
  float reserved[3];
};
static_assert(sizeof(BlendParms) == 16);

// Blends an image over a target of its size by the image's alpha times a weight (the block of
// `BlendParms`): the selection glow's outline laid over the picture.
class BlendShader : public PostProcessShader {
 public:
  BlendShader();
  // Draws `source` over `target` (both `width` x `height`) with alpha x `weight`; a size other
  // than the current pass's is drawn in a temporary pass of that size, and the pass current
  // before is current again afterwards.
  void Blend(const platform::gpu::View& target, const platform::gpu::View& source, float weight,
             int width, int height);
};

BlendShader* GetBlendShader();

}  // namespace caldrix
