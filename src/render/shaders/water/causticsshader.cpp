/*
 * Turns the animation clock into two neighbouring frames of a looping sequence and draws from them
 * into the alpha of the second scene colour image. Draw loads the frames as one texture array on
 * first use and hands the frame pair and blend factor to the program, along with normals and
 * linear depth. The drew flag stays false whenever a call stops early.
 */
#include "render/shaders/water/causticsshader.h"

#include <cmath>
#include <cstdio>

#include "persist/superfilemgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/backdropshaders.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/shaders/water/watersurface.h"
#include "render/textures/texutils.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr float kCausticsFramesPerSecond = 12.0f;
// More frames than this are never looked for.
constexpr int kMostCausticsFrames = 100;

// Program texture units.
constexpr uint32_t kCausticsFramesUnit = 0;
constexpr uint32_t kCausticsNormals = 1;
constexpr uint32_t kCausticsDepth = 3;
// One past the highest unit used, so unbinding from 0 also covers the gap at unit 2.
constexpr uint32_t kCausticsUnits = 4;

bool DataFileExists(const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  return files && files->Exists(path);
}

}  // namespace

CausticsFrames CausticsFramesAt(float seconds, int frameCount) {
  const float scaled = seconds * kCausticsFramesPerSecond;
  const float e = std::trunc(scaled);
  const int d = frameCount > 1 ? frameCount : 1;
  const auto frame = static_cast<long long>(e);
  return {static_cast<float>(frame % d), static_cast<float>((frame + 1) % d), scaled - e};
}

std::vector<std::string> CausticsFrameNames(bool (*exists)(const std::string& path)) {
  std::vector<std::string> names;
  for (int n = 0; n < kMostCausticsFrames; ++n) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s%02d%s", "data\\effect\\caustics\\caustics", n, ".dds");
    if (!exists(name)) break;
    names.emplace_back(name);
  }
  return names;
}

CausticsShader::CausticsShader()
    : FullScreenShader(kShaderCaustics, "data\\shaders\\caustics.glsl") {
  blendState.targets[0].writeMask = gpu::kWriteAlpha;
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// Only the first call looks for files. Its outcome is kept, failure included, so missing frames do
// not cost a search at every draw.
bool CausticsShader::LoadFrames() {
  if (framesTried_) return frames_ != nullptr;
  framesTried_ = true;
  const std::vector<std::string> names = CausticsFrameNames(&DataFileExists);
  frames_ = CreateTextureArray(names);
  frameCount_ = frames_ ? static_cast<int>(names.size()) : 0;
  return frames_ != nullptr;
}

void CausticsShader::Draw() {
  drew = false;
  RenderPass* pass = CurrentPass();
  // LoadFrames is tested last because its single attempt must not be spent before there is a
  // device.
  if (!pass || !pass->targetSet || !Device() || !IsEnabled() || !LoadFrames()) return;
  RenderTargetSet& set = *pass->targetSet;
  const gpu::View& copy = set.SecondSceneColour().renderTargetView;
  if (!(pass->options.passSwitches & kEffectCaustics)) {
    if (auto* clear = dynamic_cast<ClearMaskShader*>(GetShader(kShaderClearMask))) {
      const float alpha[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      clear->Clear(copy, alpha);
    }
    return;
  }
  const CausticsFrames frames = CausticsFramesAt(GetRenderInputs().animationClock, frameCount_);
  const float block[4] = {frames.current, frames.next, frames.blend, 0.0f};
  Begin(0);
  BindStreamedBlock(1, block, sizeof(block));
  BindDeviceSampler(kCausticsFramesUnit, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(kCausticsNormals, SamplerKind::kPointClamp);
  BindDeviceSampler(kCausticsDepth, SamplerKind::kPointClamp);
  SetPassTargets({&copy}, nullptr);
  gpu::BindTexture(kCausticsFramesUnit, frames_.get());
  gpu::BindTexture(kCausticsNormals, &set.Normal().shaderResourceView);
  gpu::BindTexture(kCausticsDepth, &set.LinearDepth().shaderResourceView);
  DrawTriangle();
  UnbindTextureUnits(0, kCausticsUnits);
  // The copy is sampled by later draws, so it must stop being a target before the pass's own state
  // is applied again.
  gpu::SetRenderTargets({}, nullptr);
  RenderPass::Apply(pass);
  drew = true;
}

CausticsShader* GetCausticsShader() {
  return dynamic_cast<CausticsShader*>(GetShader(kShaderCaustics));
}

}  // namespace caldrix
