#pragma once

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

// Sharpens the finished picture after anti-aliasing: the picture is copied into a scratch
// target, then drawn back over itself through an unsharp mask, with the device's screen quad.
class SharpenShader : public PostProcessShader {
 public:
  SharpenShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // `target` and `targetView` are the picture's two views, `scratch` and `scratchView` a
  // target of the current pass's size.
  void Sharpen(const platform::gpu::View& target, const platform::gpu::View& targetView,
               const platform::gpu::View& scratch, const platform::gpu::View& scratchView);
};

SharpenShader* GetSharpenShader();

}  // namespace caldrix
