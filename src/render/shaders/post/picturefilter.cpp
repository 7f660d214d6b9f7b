/*
 * Turns a picture into an artistic rendering in two steps: a median filter writes a smoothed copy
 * into an intermediate texture, and the style shader draws from that copy into the target with the
 * help of a style texture. Because the second step never reads the original picture, the result
 * can go back into the texture it came from. Style textures are fetched on first use and their
 * views kept in one slot per style.
 */
#include "render/shaders/post/picturefilter.h"

#include <cmath>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/device/textureviews.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Without block compression: the strokes and grain are finer than its blocks.
constexpr uint32_t kStyleTextureFlags = kTexUncompressed;

// Only NaN is replaced here; a negative strength goes on to the shader program unchanged.
float StrengthOrOff(float strength) { return std::isnan(strength) ? 0.0f : strength; }

}  // namespace

MedianShader::MedianShader() : PostProcessShader(kShaderMedian, "data\\shaders\\median.glsl") {}

// Draws in whatever pass is current, without setting a size of its own. The target is unbound at
// the end, which lets the next step read the same texture as its source.
void MedianShader::Apply(const gpu::View& target, const gpu::View& source, float value) {
  const MedianShaderParms parms{std::isnan(value) ? 0.0f : value, {}};
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  DrawTriangle(target, source, SamplerKind::kAnisotropicClamp);
  gpu::SetRenderTargets({}, nullptr);
}

RenderStyleShader::RenderStyleShader()
    : PostProcessShader(kShaderRenderStyle, "data\\shaders\\renderstyle.glsl") {}

// Indices without a case of their own, 0 and 1 among them, get the pencil texture.
std::string RenderStyleShader::StyleTexturePath(int styleIndex) {
  const char* medium = styleIndex == kPictureFilterPainting      ? "painting.dds"
                       : styleIndex == kPictureFilterWatercolour ? "watercolor.dds"
                                                                 : "pencil.dds";
  return std::string("data\\default\\renderstyle_") + medium;
}

const gpu::View* RenderStyleShader::StyleTexture(int styleIndex) const {
  if (styleIndex < 0 || styleIndex >= kRenderStyleCount) return nullptr;
  return styles_[static_cast<size_t>(styleIndex)].get();
}

// Indexes the slots without a range check, so the caller must have checked the index, as Apply
// does. A failed load leaves the slot empty, and the next call tries again.
bool RenderStyleShader::LoadStyle(int styleIndex) {
  std::shared_ptr<const gpu::View>& slot = styles_[static_cast<size_t>(styleIndex)];
  if (slot) return true;
  // Only the view is kept: it outlives the cache entry, so the shader table may go after the
  // texture registries at shut-down.
  if (Texture* texture = GetTexture(StyleTexturePath(styleIndex), kStyleTextureFlags))
    slot = texture->view;
  return slot != nullptr;
}

void RenderStyleShader::Apply(int styleIndex, const gpu::View& target, const gpu::View& source,
                              float strength) {
  if (styleIndex < 0 || styleIndex >= kRenderStyleCount) {
    LogWarning("Picture style %d does not exist; the picture is not stylised", styleIndex);
    return;
  }
  CheckReload();
  // Without its style texture nothing is drawn, and the target keeps its contents.
  if (!LoadStyle(styleIndex)) return;
  const RenderDevice* device = Device();
  if (!device) return;
  // The program receives the style index as a float in the same block as the strength, so one
  // program serves all styles.
  const RenderStyleParms parms{StrengthOrOff(strength), static_cast<float>(styleIndex), {}};
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  BindPipeline(0);
  // The picture is read texel by texel; the style texture repeats across it.
  const gpu::Sampler& wrap =
      device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicWrap);
  gpu::BindSampler(0, &wrap);
  gpu::BindSampler(1, &wrap);
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "picturefilter", __LINE__);
  gpu::BindTexture(0, &source);
  gpu::BindTexture(1, StyleTexture(styleIndex));
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // The slots are cleared so that neither texture stays bound for reading when a later pass draws
  // into it.
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

bool ApplyImageFilterPass(int filterType, const gpu::View& target,
                          const gpu::View& intermediateTarget, const gpu::View& intermediate,
                          const gpu::View& source) {
  // Type 0 must be caught here, because it lies inside the range of style indices and would pass
  // the check below.
  if (filterType == kPictureFilterNone) return false;
  if (filterType < 0 || filterType >= kRenderStyleCount) {
    LogWarning("Picture filter %d does not exist; the picture is left as it is", filterType);
    return false;
  }
  MedianShader* median = GetMedianShader();
  RenderStyleShader* style = GetRenderStyleShader();
  // Both shaders are looked up before the first draw, so a missing one does not leave the filter
  // half done.
  if (!median || !style) return false;
  const bool wide = filterType == kPictureFilterWatercolour;
  // Watercolour gets the wider window, 5 x 5 instead of 3 x 3, and a weaker style mix. The median
  // has to run first, since the style step reads the intermediate it fills.
  median->Apply(intermediateTarget, source, wide ? 2.0f : 1.0f);
  style->Apply(filterType, target, intermediate, wide ? 0.5f : 0.7f);
  return true;
}

bool FilterPictureInPlace(int filterType, const gpu::View& target, const gpu::View& picture,
                          uint32_t width, uint32_t height, gpu::Format format) {
  // Leaves before a texture is made for a filter that would draw nothing.
  if (filterType == kPictureFilterNone) return false;
  gpu::Texture intermediate;
  gpu::View intermediateTarget;
  gpu::View intermediatePicture;
  // The intermediate has the picture's own size and format and belongs to this call alone. Its two
  // views show the same texture, one for the median to draw into and one for the style step to
  // read.
  const gpu::Status made =
      CreateTextureWithViews(format, width, height, &intermediate, &intermediateTarget,
                             &intermediatePicture, nullptr, false, 0, nullptr, 0, 0);
  if (!CheckGpuResult(made, "picturefilter", __LINE__)) return false;
  return ApplyImageFilterPass(filterType, target, intermediateTarget, intermediatePicture, picture);
}

MedianShader* GetMedianShader() { return dynamic_cast<MedianShader*>(GetShader(kShaderMedian)); }

RenderStyleShader* GetRenderStyleShader() {
  return dynamic_cast<RenderStyleShader*>(GetShader(kShaderRenderStyle));
}

}  // namespace caldrix
