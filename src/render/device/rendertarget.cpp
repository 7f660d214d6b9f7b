/*
 * Creates, hands out, clears and frees the GPU textures that a pass draws into. The constructor
 * fixes the sizes and makes depth, colour and scene colour at once; the remaining targets cost
 * nothing until an accessor first asks for them. A target whose background matters is cleared as
 * it is made, and the matching clear methods skip it until then, so both paths must use the same
 * clear value. Creation failures go to CheckGpuResult, except in CreateRenderTarget, which returns
 * its status to the caller.
 */
#include "render/device/rendertarget.h"

#include <algorithm>

#include "foundation/check.h"
#include "render/device/device.h"
#include "render/device/textureviews.h"
#include "render/renderinputs.h"

namespace caldrix {

namespace gpu = platform::gpu;

const std::array<ResolutionPreset, 6> kResolutionPresets = {{{"", 0, 640, 480, 0},
                                                             {"", 0, 1280, 720, 0},
                                                             {"", 0, 1920, 1080, 0},
                                                             {"", 0, 3840, 2160, 0},
                                                             {"", 0, 4096, 2048, 0},
                                                             {"", 0, 8192, 4096, 0}}};

// Level 0 is the half size itself and each later level halves the one before, rounding down. From
// 960 x 540 the levels run 480 x 270, 240 x 135, 120 x 67, as far as kReductionLevels allows. Each
// side stops at 1 by itself, so a long thin picture keeps halving its longer side and no level
// gets a zero size.
std::array<std::array<int, 2>, RenderTargetSet::kReductionLevels> ReductionChainSizes(
    int halfWidth, int halfHeight) {
  std::array<std::array<int, 2>, RenderTargetSet::kReductionLevels> sizes{};
  int w = halfWidth;
  int h = halfHeight;
  for (int level = 0; level < RenderTargetSet::kReductionLevels; ++level) {
    if (level > 0) {
      w = w >= 4 ? w / 2 : 1;
      h = h >= 4 ? h / 2 : 1;
    }
    sizes[static_cast<size_t>(level)] = {w, h};
  }
  return sizes;
}

// The sizes are cast to unsigned, so a negative one would turn into a huge request; callers pass
// positive sizes. `target` must not be null.
gpu::Status CreateRenderTarget(gpu::Format format, int width, int height, RenderTarget* target,
                               bool zeroFill) {
  return CreateTextureWithViews(format, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                &target->texture, &target->renderTargetView,
                                &target->shaderResourceView, nullptr, zeroFill, 0, nullptr, 0, 0);
}

namespace {

// `line` is the caller's line, so that a failed creation is reported where the target was asked
// for and not here.
void MakeTarget(RenderTarget& target, gpu::Format format, int width, int height, int line) {
  CheckGpuResult(CreateRenderTarget(format, width, height, &target), "rendertarget", line);
}

}  // namespace

RenderTargetSet::RenderTargetSet(int requestedWidth, int requestedHeight,
                                 const gpu::View* outputView, bool srgb)
    : outputView(outputView),
      outputFormat(srgb ? gpu::Format::kR8G8B8A8UnormSrgb : gpu::Format::kR8G8B8A8Unorm) {
  // At least 2 pixels a side keeps the halves at 1 or more and the aspect's divisor above zero.
  // Odd sizes round down: 1281 wide gives a half width of 640.
  width = std::max(requestedWidth, 2);
  height = std::max(requestedHeight, 2);
  aspect = static_cast<float>(width) / static_cast<float>(height);
  halfWidth = width / 2;
  halfHeight = height / 2;
  serialNumber = NextPassNumber();

  // The format is typeless because the one texture gets two views, one for depth testing and one
  // for shaders to read.
  CheckGpuResult(CreateTextureWithViews(gpu::Format::kR24G8Typeless, static_cast<uint32_t>(width),
                                        static_cast<uint32_t>(height), &depthTexture, nullptr,
                                        &depthShaderView, &depthView, false, 0, nullptr, 0, 0),
                 "rendertarget", __LINE__);
  MakeTarget(colour, gpu::Format::kR8G8B8A8UnormSrgb, width, height, __LINE__);
  MakeTarget(sceneColour, gpu::Format::kR16G16B16A16Float, width, height, __LINE__);
  const auto sizes = ReductionChainSizes(halfWidth, halfHeight);
  // Only the sizes are stored here; Reduction() makes the textures from them.
  for (size_t i = 0; i < reduction_.size(); ++i) {
    reduction_[i].width = sizes[i][0];
    reduction_[i].height = sizes[i][1];
  }
}

RenderTargetSet::~RenderTargetSet() { Release(); }

// Empties every handle but keeps the sizes, so an accessor called afterwards makes its target
// anew. Depth, colour and scene colour come from the constructor and are not remade that way. The
// output view is only pointed to, so it is left alone.
void RenderTargetSet::Release() {
  depthView.Reset();
  depthShaderView.Reset();
  depthTexture.Reset();
  for (RenderTarget* target :
       {&linearDepth_, &colour, &normal_, &gbuffer2_, &gbuffer3_, &sceneColour, &secondSceneColour_,
        &overlay_, &mask_, &reflection_, &halfOutput_[0], &halfOutput_[1], &glow_[0], &glow_[1]}) {
    target->renderTargetView.Reset();
    target->shaderResourceView.Reset();
    target->texture.Reset();
  }
  for (ReductionLevel& level : reduction_) {
    level.renderTargetView.Reset();
    level.shaderResourceView.Reset();
  }
}

// The texture handle doubles as the made flag. The target is always full size, and its contents
// are not cleared here.
RenderTarget& RenderTargetSet::MadeOnUse(RenderTarget& target, gpu::Format format) const {
  if (!target.texture) MakeTarget(target, format, width, height, __LINE__);
  return target;
}

RenderTarget& RenderTargetSet::Glow(int index) const {
  CALDRIX_CHECK(index == 0 || index == 1);
  return MadeOnUse(glow_[index == 0 ? 0 : 1], gpu::Format::kR16G16B16A16Float);
}

// Does not go through MadeOnUse, which would make it full size.
RenderTarget& RenderTargetSet::HalfOutput(int index) const {
  CALDRIX_CHECK(index == 0 || index == 1);
  RenderTarget& target = halfOutput_[index == 0 ? 0 : 1];
  if (!target.texture)
    MakeTarget(target, gpu::Format::kR8G8B8A8UnormSrgb, halfWidth, halfHeight, __LINE__);
  return target;
}

std::array<ReductionLevel, RenderTargetSet::kReductionLevels>& RenderTargetSet::Reduction() const {
  // The levels keep views but no texture handle, so the first level's view tells whether the whole
  // chain exists.
  if (reduction_[0].renderTargetView) return reduction_;
  for (ReductionLevel& level : reduction_) {
    CheckGpuResult(CreateTextureWithViews(
                       gpu::Format::kR16G16B16A16Float, static_cast<uint32_t>(level.width),
                       static_cast<uint32_t>(level.height), nullptr, &level.renderTargetView,
                       &level.shaderResourceView, nullptr, false, 0, nullptr, 0, 0),
                   "rendertarget", __LINE__);
  }
  return reduction_;
}

RenderTarget& RenderTargetSet::SecondSceneColour() const {
  return MadeOnUse(secondSceneColour_, gpu::Format::kR16G16B16A16Float);
}

RenderTarget& RenderTargetSet::Reflection() const { return MadeOnUse(reflection_, outputFormat); }

namespace {

constexpr float kTransparentBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kNothingMasked[4] = {1.0f, 0.0f, 1.0f, 0.0f};
// The values the G-buffer targets after colour hold where nothing is drawn.
constexpr float kFar[4] = {1.0f, 0.0f, 0.0f, 0.0f};
constexpr float kUp[4] = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr float kBlue[4] = {0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

// A target not made yet needs no clear, since MadeCleared gives it the same value on first use.
void ClearIfMade(const RenderTarget& target, const float rgba[4]) {
  if (target.renderTargetView) gpu::ClearRenderTarget(target.renderTargetView, rgba);
}

// Clears only on creation; later calls return the target with whatever was drawn in it, so a new
// frame needs the matching clear method.
RenderTarget& RenderTargetSet::MadeCleared(RenderTarget& target, gpu::Format format,
                                           const float rgba[4]) const {
  if (!target.texture) {
    MadeOnUse(target, format);
    gpu::ClearRenderTarget(target.renderTargetView, rgba);
  }
  return target;
}

RenderTarget& RenderTargetSet::Overlay() const {
  return MadeCleared(overlay_, gpu::Format::kR8G8B8A8UnormSrgb, kTransparentBlack);
}

void RenderTargetSet::ClearOverlay() const { ClearIfMade(overlay_, kTransparentBlack); }

RenderTarget& RenderTargetSet::Mask() const {
  return MadeCleared(mask_, gpu::Format::kR8G8B8A8Unorm, kNothingMasked);
}

void RenderTargetSet::ClearMask() const { ClearIfMade(mask_, kNothingMasked); }

RenderTarget& RenderTargetSet::LinearDepth() const {
  return MadeCleared(linearDepth_, gpu::Format::kR32Float, kFar);
}

RenderTarget& RenderTargetSet::Normal() const {
  return MadeCleared(normal_, gpu::Format::kR10G10B10A2Unorm, kUp);
}

RenderTarget& RenderTargetSet::GBuffer2() const {
  return MadeCleared(gbuffer2_, gpu::Format::kR8G8B8A8Unorm, kTransparentBlack);
}

RenderTarget& RenderTargetSet::GBuffer3() const {
  return MadeCleared(gbuffer3_, gpu::Format::kR8G8B8A8Unorm, kBlue);
}

// Colour is not included, so it has to be cleared separately.
void RenderTargetSet::ClearGBuffer() const {
  ClearIfMade(linearDepth_, kFar);
  ClearIfMade(normal_, kUp);
  ClearIfMade(gbuffer2_, kTransparentBlack);
  ClearIfMade(gbuffer3_, kBlue);
}

void RenderTargetSet::ClearLinearDepth() const { ClearIfMade(linearDepth_, kFar); }

void RenderTargetSet::ClearGBuffer2() const { ClearIfMade(gbuffer2_, kTransparentBlack); }

void RenderTargetSet::BindGBuffer() const {
  // The order sets the shader output slots: 0 colour, 1 normal, 2 and 3 the two further buffers, 4
  // linear depth. Calling the accessors makes and clears any target still missing before the
  // binding.
  const gpu::View* targets[] = {&colour.renderTargetView, &Normal().renderTargetView,
                                &GBuffer2().renderTargetView, &GBuffer3().renderTargetView,
                                &LinearDepth().renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &depthView), "rendertarget", __LINE__);
}

}  // namespace caldrix
