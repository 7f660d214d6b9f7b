/*
 * Copies, resolves, blurs and tone-maps images by running one GPU program over a target or a
 * rectangle of it. A caller fetches a shader from the shader table; the shader uploads its
 * constant block if it has one, and a shared base routine binds pipeline, sampler, target and
 * source, draws, and unbinds the source. Operations that are given a target size go through
 * InPassOfSize, which swaps in a temporary pass when the current one differs. The base routines
 * leave the target bound, so each operation releases it afterwards and the next step may read the
 * result.
 */
#include "render/shaders/post/postprocess.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "persist/settings.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/post/luminance.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

template <class T>
T* TableEntry(int index) {
  return dynamic_cast<T*>(GetShader(index));
}

constexpr int kShaderCopySample = 142;
constexpr int kShaderCopyRect = 144;
constexpr int kShaderCopyAA = 145;
// First of three neighbouring entries: GetBlurShader adds 1 and 2 to it for the wider blurs, so
// the three must stay in this order.
constexpr int kShaderBlur5 = 146;
constexpr int kShaderTonemap = 61;

// The matrix that takes the unit quad (-1..1, y up) onto a pixel rectangle of the viewport.
Matrix QuadToRect(const PassViewport& viewport, const PassRect& rect) {
  const float vw = viewport.width > 0.0f ? viewport.width : 1.0f;
  const float vh = viewport.height > 0.0f ? viewport.height : 1.0f;
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  // The centre of the rectangle, moved from pixels to -1..1; y is turned over because pixel rows
  // count downwards. In an 800 x 600 viewport at 0,0 the rectangle from 200,0 to 600,300 gets the
  // scale 0.5, 0.5 and the centre 0, 0.5, so it covers x -0.5..0.5 and y 0..1.
  const float cx = (static_cast<float>(rect.left) + w / 2.0f - viewport.x) / vw * 2.0f - 1.0f;
  const float cy = 1.0f - (static_cast<float>(rect.top) + h / 2.0f - viewport.y) / vh * 2.0f;
  Matrix matrix;
  matrix.ScaleXYZ(w / vw, h / vh, 1.0f);
  matrix.TranslateXYZ(cx, cy, 0.0f);
  return matrix;
}

// Maps -100..100 onto 0..1 with 0 at 0.5; values outside that range are not clamped, so 300 gives
// 2.
float Fraction(int value) { return static_cast<float>(value + 100) / 200.0f; }

}  // namespace

PostProcessShader::PostProcessShader(int index, std::string sourceFile)
    : Shader(std::move(sourceFile)), index_(index) {}

// Without a device the sampler pointer is null, and the overload below then draws with the
// samplers that are already bound.
void PostProcessShader::DrawTriangle(const gpu::View& target, const gpu::View& source,
                                     SamplerKind sampler) {
  const RenderDevice* device = Device();
  DrawTriangle(target, {&source},
               device ? &device->GetSampler(device->highQualityMode, sampler) : nullptr);
}

void PostProcessShader::DrawTriangle(const gpu::View& target,
                                     std::initializer_list<const gpu::View*> sources,
                                     const gpu::Sampler* sampler) {
  CheckReload();
  BindPipeline(0);
  const auto slots = static_cast<uint32_t>(sources.size());
  if (sampler)
    for (uint32_t slot = 0; slot < slots; ++slot) gpu::BindSampler(slot, sampler);
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "postprocess", __LINE__);
  uint32_t slot = 0;
  for (const gpu::View* source : sources) gpu::BindTexture(slot++, source);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // Blur writes to a texture it has just read, so a binding left here would make that texture
  // source and target at once.
  for (slot = 0; slot < slots; ++slot) gpu::BindTexture(slot, nullptr);
}

void PostProcessShader::DrawQuad(const gpu::View& target, const gpu::View& source,
                                 SamplerKind sampler) {
  CheckReload();
  BindPipeline(0);
  RenderDevice* device = Device();
  if (!device) return;
  gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, sampler));
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "postprocess", __LINE__);
  gpu::BindTexture(0, &source);
  const ScreenQuadGeom& quad = device->ScreenQuad();
  // `inputLayout` has to describe the quad's vertices, so a shader that calls DrawQuad overrides
  // GetInputLayout to return ScreenQuadLayout.
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, quad.vertexStride);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  gpu::BindTexture(0, nullptr);
}

// Only width and height decide whether the current pass is kept; its viewport is not looked at.
// `draw` runs before this returns, so a lambda may capture the caller's locals by reference, but
// it should ask CurrentPass itself, since the pass may have changed by then.
void PostProcessShader::InPassOfSize(int width, int height, const std::function<void()>& draw) {
  RenderPass* previous = CurrentPass();
  if (previous && previous->width == width && previous->height == height) {
    draw();
    return;
  }
  RenderPass temporary;
  RenderPass::InitDefault(temporary, previous ? previous->kind : kPassPerspective, width, height);
  RenderPass::Apply(&temporary);
  // Declared after `temporary` and so destroyed before it: the old pass is current again before
  // the temporary one dies, also when `draw` throws.
  struct Restore {
    RenderPass* previous;
    ~Restore() { RenderPass::Apply(previous); }
  } restore{previous};
  draw();
}

CopyShader::CopyShader() : PostProcessShader(kShaderCopy, "data\\shaders\\copy.glsl") {}

std::vector<gpu::VertexAttrib> CopyShader::GetInputLayout() const { return ScreenQuadLayout(); }

Matrix CopyShader::QuadMatrix(const PassViewport& viewport) {
  // The edges are rounded, not the size: x 0.4 and width 100.2 give the columns 0 to 101. For a
  // viewport on whole pixels the matrix has scale 1 and centre 0.
  const auto edge = [](float value) { return static_cast<int>(std::lround(value)); };
  const PassRect whole{edge(viewport.x), edge(viewport.y), edge(viewport.x + viewport.width),
                       edge(viewport.y + viewport.height)};
  return QuadToRect(viewport, whole);
}

void CopyShader::Copy(const gpu::View& target, const gpu::View& source, int width, int height) {
  InPassOfSize(width, height, [&] {
    const RenderPass* pass = CurrentPass();
    if (!pass) return;
    float block[16];
    StoreTransposed(block, QuadMatrix(pass->viewport));
    if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, block, sizeof(block));
    DrawQuad(target, source, SamplerKind::kPointClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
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
  // `scale` is a pointer in spite of its [4], so the size is spelled out; sizeof(scale) would give
  // the size of a pointer.
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, scale, 4 * sizeof(float));
  DrawTriangle(target, source, SamplerKind::kPointClamp);
  gpu::SetRenderTargets({}, nullptr);
}

CopySampleShader::CopySampleShader()
    : PostProcessShader(kShaderCopySample, "data\\shaders\\copysample.glsl") {}

void CopySampleShader::Copy(const gpu::View& target, const gpu::View& source, int width,
                            int height) {
  InPassOfSize(width, height, [&] {
    DrawTriangle(target, source, SamplerKind::kAnisotropicClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

CopyAAShader::CopyAAShader() : PostProcessShader(kShaderCopyAA, "data\\shaders\\copyaa.glsl") {}

void CopyAAShader::Copy(const gpu::View& target, const gpu::View& source, int width, int height) {
  InPassOfSize(width, height, [&] {
    DrawTriangle(target, source, SamplerKind::kAnisotropicClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

CopyRectShader::CopyRectShader()
    : PostProcessShader(kShaderCopyRect, "data\\shaders\\copyrect.glsl") {}

std::vector<gpu::VertexAttrib> CopyRectShader::GetInputLayout() const { return ScreenQuadLayout(); }

CopyRectParms CopyRectShader::MakeParms(const PassViewport& viewport, int sourceWidth,
                                        int sourceHeight, const PassRect& destination,
                                        const PassRect* sourceRect) {
  CopyRectParms parms{};
  StoreTransposed(parms.quad, QuadToRect(viewport, destination));
  const PassRect whole{0, 0, sourceWidth, sourceHeight};
  const PassRect& from = sourceRect ? *sourceRect : whole;
  const float w = static_cast<float>(sourceWidth > 0 ? sourceWidth : 1);
  const float h = static_cast<float>(sourceHeight > 0 ? sourceHeight : 1);
  // Takes coordinates 0..1 to the chosen part of the source, as offset + scale * coordinate.
  // Columns 64 to 192 of a source 256 wide give scale 0.5 and offset 0.25, so 1 lands on 0.75;
  // without `sourceRect` the scale is 1 and the offset 0.
  Matrix texture;
  texture.m[0][0] = static_cast<float>(from.right - from.left) / w;
  texture.m[1][1] = static_cast<float>(from.bottom - from.top) / h;
  // The offset stands in the third and the fourth row alike, so the row vectors (u, v, 1, 0) and
  // (u, v, 0, 1) are shifted equally.
  for (int row = 2; row < 4; ++row) {
    texture.m[row][0] = static_cast<float>(from.left) / w;
    texture.m[row][1] = static_cast<float>(from.top) / h;
    texture.m[row][2] = 0.0f;
    texture.m[row][3] = 1.0f;
  }
  StoreTransposed(parms.texture, texture);
  return parms;
}

void CopyRectShader::Copy(const gpu::View& target, const gpu::View& source, int sourceWidth,
                          int sourceHeight, const PassRect& destination,
                          const PassRect* sourceRect) {
  // No temporary pass here: `destination` is measured against the viewport of the pass that is
  // current, and without a pass nothing is drawn.
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  const CopyRectParms parms =
      MakeParms(pass->viewport, sourceWidth, sourceHeight, destination, sourceRect);
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  DrawQuad(target, source, SamplerKind::kAnisotropicClamp);
  gpu::SetRenderTargets({}, nullptr);
}

BlurShader::BlurShader(int index) : PostProcessShader(index, "data\\shaders\\blur.glsl") {}

// Of each pair of parameters the one ending in `View` is drawn into and the other is read. Two
// rounds run source, temporary, destination, temporary, destination, so the result ends in the
// destination and the source is only read. A `passCount` of zero draws nothing and leaves the
// destination as it was.
void BlurShader::Blur(const gpu::View& destinationView, const gpu::View& destination,
                      const gpu::View& source, const gpu::View& temporaryView,
                      const gpu::View& temporary, int width, int height, int passCount) {
  // The program reads whole texels along an axis (source and target have one size and one
  // level); the block names the axis.
  const float down[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  const float across[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  InPassOfSize(width, height, [&] {
    for (int i = 0; i < passCount; ++i) {
      if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, down, sizeof(down));
      DrawTriangle(temporaryView, i == 0 ? source : destination, SamplerKind::kPointClamp);
      // Both steps use the same program and buffer, so the axis has to be replaced before each
      // draw.
      if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, across, sizeof(across));
      DrawTriangle(destinationView, temporary, SamplerKind::kPointClamp);
    }
    gpu::SetRenderTargets({}, nullptr);
  });
}

void BlurShader::BlurDown(const gpu::View& target, const gpu::View& source, int width, int height) {
  const float down[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  InPassOfSize(width, height, [&] {
    if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, down, sizeof(down));
    DrawTriangle(target, source, SamplerKind::kPointClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

// The divisors scale whole-number options for the block: exposure 10 becomes 1, and 6500 kelvin
// becomes 4500 / 9000 = 0.5. Nothing is clamped, and `reserved` stays zero from the
// initialisation.
TonemapParms MakeTonemapParms(const RenderPassOptions& options, uint32_t renderModeMask,
                              const AutoExposure& autoExposure) {
  TonemapParms parms{};
  parms.exposure = static_cast<float>(options.exposure) / 10.0f;
  parms.contrast = Fraction(options.contrast);
  parms.saturation = Fraction(options.saturation);
  parms.strength = Fraction(options.toneMapStrength);
  for (int i = 0; i < 3; ++i) parms.balance[i] = Fraction(options.balance[i]);
  parms.whiteBalance = static_cast<float>(options.whiteBalance - 2000) / 9000.0f;
  parms.toneMapValue = options.toneMapValue;
  // The program gets rates of zero when auto exposure is off or the pass is neither interactive
  // nor final; otherwise a decrease of 10 gives 1.
  const bool adapts = autoExposure.on && (renderModeMask & (kRenderInteractive | kRenderFinal));
  parms.adaptDown = adapts ? static_cast<float>(autoExposure.decrease) / 10.0f : 0.0f;
  parms.adaptUp = adapts ? static_cast<float>(autoExposure.increase) / 10.0f : 0.0f;
  return parms;
}

LuminanceSource::~LuminanceSource() = default;

TonemapShader::TonemapShader() : PostProcessShader(kShaderTonemap, "data\\shaders\\tonemap.glsl") {}

std::vector<gpu::VertexAttrib> TonemapShader::GetInputLayout() const { return ScreenQuadLayout(); }

void TonemapShader::Draw() {
  RenderPass* pass = CurrentPass();
  RenderDevice* device = Device();
  if (!IsEnabled() || !pass || pass->kind <= kPassTopDown || !pass->targetSet || !device) return;
  RenderTargetSet& set = *pass->targetSet;
  AutoExposure autoExposure;
  if (const Settings* settings = Settings::Global()) {
    autoExposure.on = settings->AutoExp;
    autoExposure.decrease = settings->AutoExpDec;
    autoExposure.increase = settings->AutoExpInc;
  }
  const TonemapParms parms = MakeTonemapParms(pass->options, pass->mask, autoExposure);
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  // A cast across to an interface: null when the entry is missing or does not supply luminance,
  // and slot 1 is then bound empty.
  const auto* luminance = dynamic_cast<const LuminanceSource*>(GetShader(kShaderLumPixel));
  const gpu::View* luminanceView = luminance ? luminance->CurrentLuminance() : nullptr;
  // The interactive view's exposure follows the picture over seconds: until it has arrived,
  // the picture keeps changing by itself.
  if (autoExposure.on && pass->mask == kRenderInteractive && luminance && !luminance->Adapted())
    device->pictureSettling = true;
  // DrawQuad handles slot 0 only, so slot 1 is bound before it and unbound after it here.
  gpu::BindTexture(1, luminanceView);
  gpu::BindSampler(1, &device->GetSampler(device->highQualityMode, SamplerKind::kPointClamp));
  // The scene colour cannot be read and written in one draw, so the result goes to the reflection
  // target first and is copied back; this overwrites what the reflection target held.
  DrawQuad(set.Reflection().renderTargetView, set.sceneColour.shaderResourceView,
           SamplerKind::kPointClamp);
  gpu::BindTexture(1, nullptr);
  gpu::SetRenderTargets({}, nullptr);
  if (CopyShader* copy = GetCopyShader())
    copy->Copy(set.sceneColour.renderTargetView, set.Reflection().shaderResourceView, set.width,
               set.height);
}

CopyShader* GetCopyShader() { return TableEntry<CopyShader>(kShaderCopy); }
AddSampleShader* GetAddSampleShader() { return TableEntry<AddSampleShader>(kShaderAddSample); }
ResolveShader* GetResolveShader() { return TableEntry<ResolveShader>(kShaderResolve); }
CopySampleShader* GetCopySampleShader() { return TableEntry<CopySampleShader>(kShaderCopySample); }
CopyRectShader* GetCopyRectShader() { return TableEntry<CopyRectShader>(kShaderCopyRect); }
CopyAAShader* GetCopyAAShader() { return TableEntry<CopyAAShader>(kShaderCopyAA); }
// The cast in TableEntry cannot tell the three blurs apart, as they share a class, so a wrong
// index here would return another blur width unnoticed.
BlurShader* GetBlurShader(int taps) {
  switch (taps) {
    case 5:
      return TableEntry<BlurShader>(kShaderBlur5);
    case 9:
      return TableEntry<BlurShader>(kShaderBlur5 + 1);
    case 15:
      return TableEntry<BlurShader>(kShaderBlur5 + 2);
    default:
      return nullptr;
  }
}
TonemapShader* GetTonemapShader() { return TableEntry<TonemapShader>(kShaderTonemap); }

}  // namespace caldrix
