#pragma once

#include "platform/gpu.h"
#include "render/shaders/post/postprocess.h"

namespace caldrix {

// Sharpens the finished picture after anti-aliasing: the picture is drawn through an unsharp
// mask into its target, with the device's screen quad; drawn over itself, it is copied into a
// scratch target first.
class SharpenShader : public PostProcessShader {
 public:
  SharpenShader();
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  // `target` and `targetView` are the picture's two views, `scratch` and `scratchView` a
  // target of the current pass's size.
  void Sharpen(const platform::gpu::View& target, const platform::gpu::View& targetView,
               const platform::gpu::View& scratch, const platform::gpu::View& scratchView);
  // Sharpens the picture of `sourceView` into `target`, another target of the current pass's
  // size.
  void SharpenInto(const platform::gpu::View& target, const platform::gpu::View& sourceView);
};

SharpenShader* GetSharpenShader();

}  // namespace caldrix
