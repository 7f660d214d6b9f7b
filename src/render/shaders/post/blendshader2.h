#pragma once

#include <span>

#include "platform/gpu.h"
#include "render/shaders/post/blendshader.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

inline constexpr int kShaderBlend2 = 157;

// Blends two cube maps face by face and level by level into a third, opaque, point sampled:
// what the environment probes show while a new capture fades in over the old one.
class BlendShader2 : public PostProcessShader {
 public:
  BlendShader2();
  // For each of `levelCount` levels (the size halving from `width` x `height`) and each of the
  // six faces, draws (1 - weight) x first + weight x second into the target. Every span holds
  // one view per level and face, at index face + 6 x level: the targets drawable views, the
  // sources readable ones of that level alone. Each level is drawn in a pass of its size; the
  // pass current before is current again afterwards.
  void BlendCubes(std::span<const platform::gpu::View> targets,
                  std::span<const platform::gpu::View> first,
                  std::span<const platform::gpu::View> second, float weight, int width, int height,
                  int levelCount);
};

BlendShader2* GetBlendShader2();

}  // namespace caldrix
