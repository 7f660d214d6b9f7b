/*
 * Draws whole-image passes that copy, accumulate or scale a texture. The three shaders share
 * DrawTriangle, which binds pipeline, sampler, target and source and draws; each then clears the
 * render targets, so that its result can be read next. Only Copy may switch the current pass, and
 * it puts the earlier one back.
 */
#include "render/postprocess.h"

#include <array>

#include "render/renderpass.h"
#include "render/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

template <class T>
T* TableEntry(int index) {
  // Null when the slot is empty or holds a shader of another class.
  return dynamic_cast<T*>(GetShader(index));
}

}  // namespace

PostProcessShader::PostProcessShader(int index, std::string sourceFile)
    : Shader(std::move(sourceFile)), index_(index) {}

void PostProcessShader::DrawTriangle(const gpu::View& target, const gpu::View& source,
                                     SamplerKind sampler) {
  CheckReload();
  BindPipeline(0);
  if (const RenderDevice* device = Device())
    gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, sampler));
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "postprocess", __LINE__);
  gpu::BindTexture(0, &source);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // Leaves the slot empty, so that a later draw can render into this texture without it still
  // being bound for reading.
  gpu::BindTexture(0, nullptr);
}

CopyShader::CopyShader() : PostProcessShader(kShaderCopy, "data\\shaders\\copy.glsl") {}

void CopyShader::Copy(const gpu::View& target, const gpu::View& source, int width, int height) {
  RenderPass* previous = CurrentPass();
  RenderPass temporary;
  // Having no current pass counts as a size change, as the draw needs a pass to run in.
  const bool resized = !previous || previous->width != width || previous->height != height;
  if (resized) {
    RenderPass::InitDefault(temporary, previous ? previous->kind : kPassPerspective, width, height);
    RenderPass::Apply(&temporary);
  }
  DrawTriangle(target, source, SamplerKind::kPointClamp);
  gpu::SetRenderTargets({}, nullptr);
  // The temporary pass lives on this stack frame, so the earlier one (or null) must be current
  // again before returning.
  if (resized) RenderPass::Apply(previous);
}

AddSampleShader::AddSampleShader()
    : PostProcessShader(kShaderAddSample, "data\\shaders\\addsample.glsl") {}

void AddSampleShader::Add(const gpu::View& accumulation, const gpu::View& sample) {
  DrawTriangle(accumulation, sample, SamplerKind::kPointClamp);
  gpu::SetRenderTargets({}, nullptr);
}

ResolveShader::ResolveShader() : PostProcessShader(kShaderResolve, "data\\shaders\\resolve.glsl") {}

void ResolveShader::Resolve(const gpu::View& target, const gpu::View& source,
                            const float scale[4]) {
  // Uploaded before the draw that reads it. A scale of 0.25 in each channel turns a sum of four
  // samples into their mean.
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, scale, 4 * sizeof(float));
  DrawTriangle(target, source, SamplerKind::kPointClamp);
  gpu::SetRenderTargets({}, nullptr);
}

CopyShader* GetCopyShader() { return TableEntry<CopyShader>(kShaderCopy); }
AddSampleShader* GetAddSampleShader() { return TableEntry<AddSampleShader>(kShaderAddSample); }
ResolveShader* GetResolveShader() { return TableEntry<ResolveShader>(kShaderResolve); }

}  // namespace caldrix
