#pragma once

#include "platform/gpu.h"
#include "render/device.h"
#include "render/shader.h"

namespace caldrix {

// Screen-space shaders that copy and accumulate whole images. Each is called directly and
// draws one full-screen triangle whose corners the vertex program derives from the vertex
// number (no vertex buffer); none queues items.
class PostProcessShader : public Shader {
 public:
  PostProcessShader(int index, std::string sourceFile);
  void Draw() override {}
  int GetKind() const override { return index_; }

 protected:
  // Binds the pipeline, the sampler (the high-quality bank while the device's high-quality
  // mode is on) and `source` to pixel slot 0, draws into `target` and unbinds the source.
  void DrawTriangle(const platform::gpu::View& target, const platform::gpu::View& source,
                    SamplerKind sampler);

 private:
  int index_;
};

// Copies a texture into a target of the given size, opaque, point sampled. A size other than
// the current pass's is drawn in a temporary pass of that size; the previous pass (and its
// viewport) is current again afterwards.
class CopyShader : public PostProcessShader {
 public:
  CopyShader();
  void Copy(const platform::gpu::View& target, const platform::gpu::View& source, int width,
            int height);
};

// Adds a sample texture to an accumulation target, in the current pass.
class AddSampleShader : public PostProcessShader {
 public:
  AddSampleShader();
  void Add(const platform::gpu::View& accumulation, const platform::gpu::View& sample);
};

// Writes a texture times a four-channel scale into a target, in the current pass.
class ResolveShader : public PostProcessShader {
 public:
  ResolveShader();
  void Resolve(const platform::gpu::View& target, const platform::gpu::View& source,
               const float scale[4]);
};

// The table's entries of these shaders (none before the table is built).
CopyShader* GetCopyShader();
AddSampleShader* GetAddSampleShader();
ResolveShader* GetResolveShader();

}  // namespace caldrix
