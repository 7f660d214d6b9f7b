/*
 * Measures how bright the scene is and lets an exposure value follow it over time, all in small
 * off-screen targets. One shader draws the final colour into a square target and has it reduced
 * twice to a single texel; the other blends that average with its own previous result, held in a
 * pair of one-texel targets that swap roles after each draw. The adapting draw does nothing until
 * a first measurement exists, so the measuring shader has to have drawn before it.
 */
#include "render/shaders/post/luminance.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/skyshaders.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Neighbouring sizes differ by a factor of 32, matching the 32 x 32 block one reduction averages:
// 1024 / 32 = 32 and 32 / 32 = 1. Changing one size alone breaks that match.
constexpr int kLevelSizes[3] = {1024, 32, 1};
constexpr float kStartLuminance = 0.25f;

bool MakeTarget(gpu::Format format, int size, gpu::Texture* texture, gpu::View* target,
                gpu::View* view) {
  const auto side = static_cast<uint32_t>(size);
  return CheckGpuResult(CreateTextureWithViews(format, side, side, texture, target, view, nullptr,
                                               false, 0, nullptr, 0, 0),
                        "luminance", __LINE__);
}

}  // namespace

// For 1920 x 1080 this gives halves of 960 and 540 and a scale of 1 / 480. Sizes below 1 count as
// 1, which keeps the division away from zero.
LumSceneParms LumSceneParms::For(int width, int height) {
  const float halfWidth = static_cast<float>(std::max(width, 1)) / 2.0f;
  const float halfHeight = static_cast<float>(std::max(height, 1)) / 2.0f;
  return {halfWidth, halfHeight, 1.0f / (std::max(halfWidth, halfHeight) / 2.0f), 0.0f};
}

// Has no shader number of its own but passes the one of the measuring shader, which holds it as a
// member and drives it directly.
LumReduceShader::LumReduceShader()
    : PostProcessShader(kShaderLumScene, "data\\shaders\\lumreduce.glsl") {
  depthState = gpu::DepthState{false, false, gpu::Compare::kAlways};
  rasterState = kRasterScreenPass;
}

void LumReduceShader::Reduce(const gpu::View& target, const gpu::View& source, int size) {
  InPassOfSize(size, size, [&] {
    DrawTriangle(target, source, SamplerKind::kPointClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
}

LumSceneShader::LumSceneShader()
    : PostProcessShader(kShaderLumScene, "data\\shaders\\lumscene.glsl") {}

// The reduction program is loaded along with this one, except where a modern device is required
// and the present one is older or absent; then only this shader's own result counts. The reduction
// takes over the device requirement first, and its load runs even if this shader's own load
// failed.
bool LumSceneShader::Load(ShaderLoadMode mode) {
  const bool loaded = PostProcessShader::Load(mode);
  if (!needsModernDevice || (Device() && Device()->deviceType >= kDeviceDx11Class)) {
    reduce_.needsModernDevice = needsModernDevice;
    return reduce_.Load(mode) && loaded;
  }
  return loaded;
}

bool LumSceneShader::IsEnabled() const {
  return program && IsEnabledIn3DPass(*this) && PostProcessShader::IsEnabled();
}

// The first level's view doubles as the mark that all three levels exist. A failure part way
// therefore empties the whole array, so that a half-made set is not taken for a complete one and
// the next call tries again.
bool LumSceneShader::MakeLevels() {
  if (levels_[0].view) return true;
  const gpu::Format formats[3] = {gpu::Format::kR16G16B16A16Float, gpu::Format::kR16G16B16A16Float,
                                  gpu::Format::kR32Float};
  for (size_t i = 0; i < levels_.size(); ++i) {
    Level& level = levels_[i];
    if (!MakeTarget(formats[i], kLevelSizes[i], &level.texture, &level.target, &level.view)) {
      levels_ = {};
      return false;
    }
  }
  return true;
}

void LumSceneShader::Draw() {
  if (!IsEnabled()) return;
  CheckReload();
  RenderLuminance();
}

void LumSceneShader::RenderLuminance() {
  RenderPass* pass = CurrentPass();
  // Checked before anything is drawn: without the reduction program the one-texel level would stay
  // unwritten, yet be reported as measured.
  if (!pass || !pass->targetSet || !MakeLevels() || !reduce_.program) return;
  // Taken from the scene's pass, whose size the block describes, before the 1024-texel pass below
  // becomes current.
  const LumSceneParms parms = LumSceneParms::For(pass->width, pass->height);
  if (!constantBuffer) CreateConstantBuffer(sizeof(parms));
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  InPassOfSize(kLevelSizes[0], kLevelSizes[0], [&] {
    DrawTriangle(levels_[0].target, pass->targetSet->sceneColour.shaderResourceView,
                 SamplerKind::kPointClamp);
    gpu::SetRenderTargets({}, nullptr);
  });
  // The order matters, since the second reduction reads what the first one wrote.
  reduce_.Reduce(levels_[1].target, levels_[0].view, kLevelSizes[1]);
  reduce_.Reduce(levels_[2].target, levels_[1].view, kLevelSizes[2]);
  measured_ = true;
}

// The flag is needed besides the view, because the view exists as soon as the levels are made,
// before they hold a measurement.
const gpu::View* LumSceneShader::Average() const {
  return measured_ && levels_[2].view ? &levels_[2].view : nullptr;
}

LumPixelShader::LumPixelShader()
    : PostProcessShader(kShaderLumPixel, "data\\shaders\\lumpixel.glsl") {}

bool LumPixelShader::IsEnabled() const {
  return program && IsEnabledIn3DPass(*this) && PostProcessShader::IsEnabled();
}

bool LumPixelShader::AdaptsAtOnce(const RenderPass& pass) {
  return pass.mask != kRenderInteractive || pass.renderPurpose == kPurposeMovieFrame ||
         pass.renderPurpose == kPurposePicture;
}

// Both targets start at the same luminance, so the first adaptation has a defined previous value
// to read. The flag is set only once both are made and cleared; a failure drops both, and a later
// draw starts over.
bool LumPixelShader::MakeTargets() {
  if (made_) return true;
  const float start[4] = {kStartLuminance, kStartLuminance, kStartLuminance, kStartLuminance};
  for (Target& t : targets_) {
    if (!MakeTarget(gpu::Format::kR32Float, 1, &t.texture, &t.target, &t.view)) {
      targets_ = {};
      return false;
    }
    gpu::ClearRenderTarget(t.target, start);
  }
  made_ = true;
  return true;
}

void LumPixelShader::Draw() {
  if (!IsEnabled()) return;
  CheckReload();
  RenderPass* pass = CurrentPass();
  LumSceneShader* scene = GetLumSceneShader();
  const gpu::View* average = scene ? scene->Average() : nullptr;
  if (!pass || !average || !MakeTargets()) return;
  // The frame's time step travels in the block: the draw runs in a one-texel pass of its own.
  const LumPixelParms block{AdaptsAtOnce(*pass) ? 1.0f : 0.0f, pass->constants.frameTimeStep, {}};
  if (!constantBuffer) CreateConstantBuffer(sizeof(block));
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &block, sizeof(block));
  // Reads the target at the index and writes the other one, as a texture cannot be read while it
  // is being drawn into. With index 0, target 0 is the previous value and target 1 receives the
  // new one.
  const Target& next = targets_[static_cast<size_t>(1 - index_)];
  InPassOfSize(1, 1, [&] {
    gpu::BindTexture(1, average);
    if (const RenderDevice* device = Device())
      gpu::BindSampler(1, &device->GetSampler(device->highQualityMode, SamplerKind::kPointClamp));
    DrawTriangle(next.target, targets_[static_cast<size_t>(index_)].view, SamplerKind::kPointClamp);
    gpu::BindTexture(1, nullptr);
    gpu::SetRenderTargets({}, nullptr);
  });
  // Flipped only after the draw, so that CurrentLuminance returns the value just written.
  index_ = 1 - index_;
}

const gpu::View* LumPixelShader::CurrentLuminance() const {
  return made_ ? &targets_[static_cast<size_t>(index_)].view : nullptr;
}

// Reads both texels back to the CPU and compares them. With no average, no adapted value or a
// failed read there is nothing to wait for, and the answer is true.
bool LumPixelShader::Adapted() const {
  const LumSceneShader* scene = GetLumSceneShader();
  const gpu::View* average = scene ? scene->Average() : nullptr;
  const gpu::View* adapted = CurrentLuminance();
  if (!average || !adapted) return true;
  float values[2] = {0.0f, 0.0f};
  if (!gpu::ReadPixels(*adapted, 0, 0, 1, 1, std::as_writable_bytes(std::span(values, 1))) ||
      !gpu::ReadPixels(*average, 0, 0, 1, 1, std::as_writable_bytes(std::span(values + 1, 1))))
    return true;
  // Within 1% of the average: an average of 0.5 allows a difference of 0.005. The floor of 1e-4
  // keeps a tolerance of 1e-6 for a black scene, where 1% of zero would demand an exact match.
  return std::fabs(values[0] - values[1]) <= 0.01f * std::max(values[1], 1e-4f);
}

LumSceneShader* GetLumSceneShader() {
  return dynamic_cast<LumSceneShader*>(GetShader(kShaderLumScene));
}
LumPixelShader* GetLumPixelShader() {
  return dynamic_cast<LumPixelShader*>(GetShader(kShaderLumPixel));
}

}  // namespace caldrix
