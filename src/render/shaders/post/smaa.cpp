#include "render/shaders/post/smaa.h"

#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/settings.h"
#include "render/coarsepicture.h"
#include "render/device/rendertarget.h"
#include "render/shaders/post/sharpen.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The stencil value the edge pass marks its pixels with.
constexpr uint32_t kEdgeMark = 5;
constexpr uint32_t kPixelSlots = 6;

// The define list of one pass: the shader's own with SMAA_PASS set to `pass`.
std::vector<ShaderDefine> PassDefines(const std::vector<ShaderDefine>& defines, int pass) {
  std::vector<ShaderDefine> result;
  for (const ShaderDefine& define : defines)
    if (define.name != "SMAA_PASS") result.push_back(define);
  result.push_back({"SMAA_PASS", std::to_string(pass)});
  return result;
}

}  // namespace

SmaaShader::SmaaShader() : PostProcessShader(kShaderSmaa, "data\\shaders\\smaa.glsl") {
  AddDefine("SMAA_PASS", "0");
  markedStencil = StencilEqualState();
}

SmaaShader::~SmaaShader() = default;

bool SmaaShader::IsEnabled() const {
  const RenderDevice* device = Device();
  const Settings* settings = Settings::Global();
  const bool on = settings ? settings->AA : true;
  // The coarse picture of a moving camera is scaled up when shown: its edges are soft anyway.
  return on && device && !device->highQualityMode && !DrawingCoarsePicture() &&
         PostProcessShader::IsEnabled();
}

bool SmaaShader::Load(ShaderLoadMode mode) {
  if (!PostProcessShader::Load(mode)) return false;
  gpu::Program* programs[] = {&weightProgram, &blendProgram};
  for (int pass = 1; pass <= 2; ++pass) {
    if (!CompileProgram(mode, PassDefines(Defines(), pass), *programs[pass - 1])) return false;
  }
  return true;
}

bool SmaaShader::LoadTables() {
  if (areaTable_ && searchTable_) return true;
  const auto load = [](const char* path) -> std::unique_ptr<Texture> {
    std::vector<uint8_t> bytes;
    auto table = std::make_unique<Texture>(path, kTexAsLoaded | kTexLinear);
    if (!ReadDataFile(path, &bytes) || !table->LoadFromMemory(bytes) ||
        !table->CreateGpuResource() || !table->view)
      return nullptr;
    return table;
  };
  areaTable_ = load(kAreaTablePath);
  searchTable_ = load(kSearchTablePath);
  if (areaTable_ && searchTable_) return true;
  if (!saidMissing_) LogError("Anti-aliasing tables missing; the picture is not anti-aliased");
  saidMissing_ = true;
  areaTable_.reset();
  searchTable_.reset();
  return false;
}

void SmaaShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  CopyShader* copy = GetCopyShader();
  RenderDevice* device = Device();
  if (!pass->targetSet || !copy || !device) return;
  CheckReload();
  if (!program || !weightProgram || !blendProgram || !LoadTables()) return;
  RenderTargetSet& set = *pass->targetSet;
  RenderTarget& edges = set.Glow(0);
  RenderTarget& weights = set.Glow(1);
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  gpu::ClearRenderTarget(edges.renderTargetView, zero);
  gpu::ClearRenderTarget(weights.renderTargetView, zero);

  // Bilinear fetches are part of the technique (two edges per fetch in the searches).
  const gpu::Sampler& linear =
      device->GetSampler(device->highQualityMode, SamplerKind::kLinearClamp);
  for (uint32_t slot = 0; slot < 5; ++slot) gpu::BindSampler(slot, &linear);

  // Edges: the kept pixels are marked in the stencil. The passes read the picture where it is:
  // on the software device every full-screen copy costs as much as a pass.
  BindPipeline(kEdgeMark);
  const gpu::View* edgeTargets[] = {&edges.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(edgeTargets, &set.depthView), "smaa", __LINE__);
  gpu::BindTexture(0, &set.sceneColour.shaderResourceView);
  gpu::BindTexture(1, areaTable_->view.get());
  gpu::BindTexture(2, searchTable_->view.get());
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);

  // Blending weights on the marked pixels.
  gpu::UseProgram(weightProgram);
  gpu::SetStencilState(markedStencil, kEdgeMark);
  const gpu::View* weightTargets[] = {&weights.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(weightTargets, &set.depthView), "smaa", __LINE__);
  gpu::BindTexture(3, &edges.shaderResourceView);
  gpu::BindTexture(4, nullptr);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);

  // Neighbourhood blend of every pixel into the edges' target, which nothing reads any more;
  // the sharpening (or a copy, for a headset) brings it back into the final colour.
  RenderTarget& blended = edges;
  gpu::UseProgram(blendProgram);
  gpu::SetStencilState({}, 0);
  const gpu::View* blendTargets[] = {&blended.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(blendTargets, nullptr), "smaa", __LINE__);
  for (uint32_t slot = 1; slot < 4; ++slot) gpu::BindTexture(slot, nullptr);
  gpu::BindTexture(4, &weights.shaderResourceView);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);

  for (uint32_t slot = 0; slot < kPixelSlots; ++slot) gpu::BindTexture(slot, nullptr);
  gpu::SetRenderTargets({}, nullptr);
  SharpenShader* sharpen = pass->headset ? nullptr : GetSharpenShader();
  if (sharpen) {
    sharpen->SharpenInto(set.sceneColour.renderTargetView, blended.shaderResourceView);
  } else {
    copy->Copy(set.sceneColour.renderTargetView, blended.shaderResourceView, set.width, set.height);
  }
}

SmaaShader* GetSmaaShader() { return dynamic_cast<SmaaShader*>(GetShader(kShaderSmaa)); }

}  // namespace caldrix
