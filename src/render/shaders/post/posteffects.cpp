/*
 * Draws the screen effects of a 3D view: ambient occlusion into the mask target, then fog, depth
 * of field and vignette over the final colour. Each effect first asks its IsEnabled, which weighs
 * the pass's kind, switches and, for some, strength, and then draws full-screen triangles from the
 * pass's target set. The glow targets serve as shared scratch space for the occlusion and the
 * depth-of-field blur, so what they held before is lost. Textures and targets are unbound after
 * each draw, leaving them free for the next one.
 */
#include "render/shaders/post/posteffects.h"

#include <algorithm>

#include "foundation/log.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The pass's fog density, vignette amount and depth-of-field values (the view's options).
float FogDensity(const RenderPass& pass) { return pass.options.atmosphere[2]; }
float VignetteAmount(const RenderPass& pass) { return pass.options.atmosphere[8]; }
float DofStrength(const RenderPass& pass) { return pass.options.atmosphere[14]; }

// Tests the pass against the modes the effect allows, its switch in the view's options and the
// shader's own mode mask. A null pass gives false before it is read, so callers may read the pass
// after this test in the same && chain.
bool InThreeDPass(const Shader& shader, const RenderPass* pass, uint32_t masks, uint32_t effect) {
  return pass && pass->kind == kPassPerspective && (pass->mask & masks) != 0 &&
         (pass->options.passSwitches & effect) != 0 && (pass->mask & shader.renderModeMask) != 0;
}

// Pixel slots 0-2, the full-screen triangle into the final colour, slots cleared.
void DrawOverFinal(const Shader& shader, const RenderTargetSet& set, const gpu::View* slot0,
                   const gpu::View* slot1, const gpu::View* slot2) {
  shader.BindPipeline(0);
  if (const RenderDevice* device = Device())
    gpu::BindSampler(0,
                     &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicClamp));
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "posteffects", __LINE__);
  gpu::BindTexture(0, slot0);
  gpu::BindTexture(1, slot1);
  gpu::BindTexture(2, slot2);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // Cleared because these textures, such as the depth and the glow targets, are drawn into by
  // other passes and must not still be bound for reading then.
  for (uint32_t slot = 0; slot < 3; ++slot) gpu::BindTexture(slot, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

}  // namespace

// The half band is never narrower than 48. A focus at 500 with range 60 gives half 48 and a near
// limit of 452; with range 200 it gives 100 and 400. The range itself is passed on unchanged.
DofShaderParms DofShaderParms::For(float focusDistance, float focusRange, float strength) {
  const float half = std::max(focusRange / 2.0f, 48.0f);
  return {focusDistance - half, focusRange, half, strength};
}

// Larger pictures need more passes for a blur that looks equally wide. The limits are inclusive:
// 2000 gives 2 and 2001 gives 4, while a 3840 x 2160 target gives 8.
int DofBlurCount(int side) {
  if (side <= 2000) return 2;
  if (side <= 3000) return 4;
  if (side <= 4000) return 8;
  if (side <= 8000) return 16;
  return 32;
}

SSAOShader::SSAOShader() : PostProcessShader(kShaderSSAO, "data\\shaders\\ssao.glsl") {}

// Does not go through InThreeDPass: depth-only passes qualify too, and the pass's mode mask is not
// tested here.
bool SSAOShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  return pass && device && device->deviceType >= kDeviceDx11Class &&
         (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly) &&
         (pass->options.passSwitches & kEffectAmbientOcclusion) != 0 &&
         PostProcessShader::IsEnabled();
}

// Builds two programs from one source; the SSAO_BLUR define selects the blur variant. If either
// fails the load fails, but where no program is to be compiled the blur variant is skipped and the
// load succeeds.
bool SSAOShader::Load(ShaderLoadMode mode) {
  if (!PostProcessShader::Load(mode)) return false;
  if (!CompilesProgram()) return true;
  std::vector<ShaderDefine> defines = Defines();
  defines.push_back({"SSAO_BLUR", "1"});
  return CompileProgram(mode, defines, blurProgram);
}

namespace {

// One full-screen triangle into the blue channel of `target` from slots 0 and 1 (point
// sampled), slots and target unbound afterwards. The caller has bound the pipeline.
void DrawBlueFrom(const gpu::View& target, const gpu::View& slot0, const gpu::View& slot1) {
  if (const RenderDevice* device = Device()) {
    const gpu::Sampler& point =
        device->GetSampler(device->highQualityMode, SamplerKind::kPointClamp);
    gpu::BindSampler(0, &point);
    gpu::BindSampler(1, &point);
  }
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "posteffects", __LINE__);
  gpu::BindTexture(0, &slot0);
  gpu::BindTexture(1, &slot1);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

}  // namespace

// Two steps through a scratch target: raw occlusion from normals and depth goes into glow target
// 0, and Blur carries it on into the mask target. The pass pointer needs no check of its own,
// since IsEnabled is false without a pass.
void SSAOShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  CheckReload();
  RenderTargetSet& set = *pass->targetSet;
  BindPipeline(0);
  DrawBlueFrom(set.Glow(0).renderTargetView, set.Normal().shaderResourceView,
               set.LinearDepth().shaderResourceView);
  Blur(set);
  // Both draws end with no target bound, so the pass is applied again for whatever is drawn next.
  RenderPass::Apply(pass);
}

void SSAOShader::Blur(RenderTargetSet& set) {
  BindPipeline(0);
  // Must come after BindPipeline, so that the blur program replaces the occlusion program while
  // the rest of the pipeline state stays.
  gpu::UseProgram(blurProgram);
  DrawBlueFrom(set.Mask().renderTargetView, set.Glow(0).shaderResourceView,
               set.LinearDepth().shaderResourceView);
}

FogShader::FogShader() : PostProcessShader(kShaderFog, "data\\shaders\\fog.glsl") {}

// Allows one mode bit more than depth of field and vignette do: 0x283 against 0x203, the
// difference being 0x80. The density is read only after InThreeDPass has ruled out a null pass,
// and a NaN density fails the comparison.
bool FogShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return InThreeDPass(*this, pass, 0x283, kEffectFog) && FogDensity(*pass) >= kSmallestEffect &&
         PostProcessShader::IsEnabled();
}

void FogShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  CheckReload();
  // The blend mixes the fog over the final colour: no copy of it to read.
  DrawOverFinal(*this, *pass->targetSet, nullptr, nullptr,
                &pass->targetSet->LinearDepth().shaderResourceView);
}

DofShader::DofShader() : PostProcessShader(kShaderDof, "data\\shaders\\dof.glsl") {}

bool DofShader::IsEnabled() const {
  return InThreeDPass(*this, CurrentPass(), 0x203, kEffectDepthOfField) &&
         PostProcessShader::IsEnabled();
}

// Resets the public copy of the block, so values from one frame do not linger into a frame where
// the effect is not drawn.
void DofShader::EndFrame() {
  parms = {};
  PostProcessShader::EndFrame();
}

void DofShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  // The strength is tested here and not in IsEnabled, so the effect can count as enabled and still
  // draw nothing. Written as a negated >= so that NaN also leaves.
  if (!(DofStrength(*pass) >= kSmallestEffect) || !pass->targetSet) return;
  BlurShader* blur = GetBlurShader(15);
  if (!blur) return;
  CheckReload();
  RenderTargetSet& set = *pass->targetSet;
  RenderTarget& a = set.Glow(0);
  RenderTarget& b = set.Glow(1);
  // The blur only reads the final colour, so it starts from it without a copy; its last step
  // across is this program's own, taken only where the picture is out of focus and blended
  // over the final colour there, so no sharp copy is kept either.
  const int count = DofBlurCount(std::max(set.width, set.height));
  // The last blur pass is split off: a count of 8 runs 7 whole passes here, then the down step
  // below and the across step in this shader's own draw.
  if (count > 1)
    blur->Blur(a.renderTargetView, a.shaderResourceView, set.sceneColour.shaderResourceView,
               b.renderTargetView, b.shaderResourceView, set.width, set.height, count - 1);
  // Reads glow target 0, where the whole passes ended, and writes glow target 1, which the final
  // draw then reads from slot 1.
  blur->BlurDown(b.renderTargetView,
                 count > 1 ? a.shaderResourceView : set.sceneColour.shaderResourceView, set.width,
                 set.height);
  const float* values = pass->options.atmosphere;
  // Values 12, 13 and 14 are the focus distance, the focus range and the strength, in the order
  // For expects.
  parms = DofShaderParms::For(values[12], values[13], values[14]);
  if (!constantBuffer) CreateConstantBuffer(sizeof(parms));
  if (constantBuffer) gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  DrawOverFinal(*this, set, nullptr, &b.shaderResourceView, &set.LinearDepth().shaderResourceView);
}

VignetteShader::VignetteShader()
    : PostProcessShader(kShaderVignette, "data\\shaders\\vignette.glsl") {}

// As with fog, InThreeDPass has to come first, because it guards the read of the amount from the
// pass.
bool VignetteShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return InThreeDPass(*this, pass, 0x203, kEffectVignette) &&
         VignetteAmount(*pass) >= kSmallestEffect && PostProcessShader::IsEnabled();
}

void VignetteShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet) return;
  CheckReload();
  // Binds no textures at all: the darkening is multiplied onto the final colour by blending, so
  // the picture need not be read or copied.
  DrawOverFinal(*this, *pass->targetSet, nullptr, nullptr, nullptr);
}

}  // namespace caldrix
