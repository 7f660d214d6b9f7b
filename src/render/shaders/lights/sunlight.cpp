/*
 * Lights the scene from the sun with full-screen triangles over the G-buffer, and holds helpers
 * that other light shaders share. In a perspective pass the sun light first has the shadow mask
 * drawn from four cascades, optionally blurred through two glow targets and copied back, and then
 * samples it with the G-buffer into the scene colour. When the path tracer is active its own
 * shader takes over, and top-down passes use a shorter form without the mask. The cascades must be
 * handed over before the mask can be drawn. The nested draws change pipeline, targets and texture
 * units, so a caller sets up its own state after them.
 */
#include "render/shaders/lights/sunlight.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"
#include "render/textures/cubetex.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Binds the views to consecutive units from `first`. A null or empty view clears its unit but
// still uses up the number, so with {a, null, c} from 0, c lands on unit 2 where the program
// expects it.
void BindTextures(uint32_t first, std::initializer_list<const gpu::View*> views) {
  uint32_t unit = first;
  for (const gpu::View* view : views) gpu::BindTexture(unit++, view && *view ? view : nullptr);
}

bool PassHasGBuffer(const RenderPass* pass) { return pass && pass->targetSet; }

}  // namespace

// ---- Shared pieces.

LightingInputs& GetLightingInputs() {
  // One instance for the whole program, made on first use; writers and the shaders here see the
  // same values through the reference.
  static LightingInputs inputs;
  return inputs;
}

float ExposureFactor(int32_t exposurePercent) {
  // The setting is an offset in percent: 0 gives 1.0, 50 gives 1.5 and -100 gives 0, which is
  // black.
  return static_cast<float>(exposurePercent + 100) / 100.0f;
}

// The one place that says which target holds the sun's shadow, so that drawing, blurring, copying
// back and lighting agree on it.
const RenderTarget& SunShadowTarget(const RenderTargetSet& set) { return set.Mask(); }

void BindDeviceSamplers(uint32_t first, uint32_t count, SamplerKind kind) {
  for (uint32_t unit = first; unit < first + count; ++unit) BindDeviceSampler(unit, kind);
}

void UnbindTextureUnits(uint32_t first, uint32_t count) {
  for (uint32_t unit = first; unit < first + count; ++unit) {
    // Clearing the texture matters most: a view left bound here could be a render target of the
    // next pass.
    gpu::BindTexture(unit, nullptr);
    gpu::BindSampler(unit, nullptr);
  }
}

void SetPassTargets(std::initializer_list<const gpu::View*> colours, const gpu::View* depth) {
  std::vector<const gpu::View*> list(colours);
  CheckGpuResult(gpu::SetRenderTargets(list, depth), "sunlight", __LINE__);
}

void StoreLinearColour(float out[3], uint32_t packed) {
  // The lowest byte goes to out[0], and the top eight bits are ignored. The power 2.2 approximates
  // the sRGB curve: a byte of 128 is 0.502 and becomes about 0.22.
  for (int i = 0; i < 3; ++i)
    out[i] = std::pow(static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f, 2.2f);
}

void BindDeviceSampler(uint32_t slot, SamplerKind kind) {
  // Without a device the unit keeps whatever sampler it had.
  if (const RenderDevice* device = Device())
    gpu::BindSampler(slot, &device->GetSampler(device->highQualityMode, kind));
}

const gpu::View* DefaultTextureView(int index) {
  const Texture* texture = GetDefaultTexture(index);
  // Null when the texture or its view is missing; BindTextures then leaves that unit empty.
  return texture && texture->view ? texture->view.get() : nullptr;
}

// Derives the sampling limits from the map size in texels, which must be above 0 as it is a
// divisor. For 2048 the margin is 4 / 2048 = 0.00195, the edge 2043 / 2048 = 0.99756 and a texel
// 0.00049.
void SunShadowParms::Fill(SunShadowParms& parms, const SunShadowCascades& cascades, int size) {
  for (size_t i = 0; i < 4; ++i) StoreTransposed(parms.cascades[i], cascades.matrices[i]);
  const float s = static_cast<float>(size);
  parms.margin = 4.0f / s;
  parms.edge = (s - 5.0f) / s;
  parms.size = s;
  parms.texel = 1.0f / s;
}

FullScreenShader::FullScreenShader(int index, std::string sourceFile)
    : Shader(std::move(sourceFile)), index_(index) {
  // Depth is neither tested nor written; which pixels a derived shader touches is left to its
  // stencil state.
  depthState = {false, false, gpu::Compare::kAlways};
  rasterState = kRasterScreenPass;
}

void FullScreenShader::Begin(uint32_t stencilReference) {
  // Comes before the bind, so that a program replaced by the reload is the one that gets bound.
  CheckReload();
  BindPipeline(stencilReference);
}

// Three vertices without a vertex buffer; the program places them by vertex number. Begin and the
// targets have to be set first.
void FullScreenShader::DrawTriangle() { gpu::Draw(gpu::Topology::kTriangleList, 3, 0); }

// ---- The shadow mask.

SunShadowShader::SunShadowShader()
    : FullScreenShader(kShaderSunShadow, "data\\shaders\\sunshadow.glsl") {
  AddInclude("data\\shaders\\sunshadowinc.glsl");
  stencilState = CoveredPixels();
  // The mask is a single channel: only red of target 0 is written, and the other seven targets are
  // masked off.
  blendState.targets[0].writeMask = gpu::kWriteRed;
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  renderModeMask = 0x6B3;
  parms.Reset();
  uploaded_.Reset();
}

void SunShadowShader::EndFrame() {
  parms.Reset();
  // Forgetting the last upload makes the next frame compare against a cleared block, so its
  // cascades are sent again even if they did not move.
  uploaded_.Reset();
  Shader::EndFrame();
}

void SunShadowShader::TakeCascades(const std::array<Matrix, 4>& matrices,
                                   const std::array<ShadowTarget, 4>& maps, int size) {
  cascades.matrices = matrices;
  // Keeps the addresses of the callers' views, while the matrices are copied. The array of maps
  // must therefore stay in place until the mask and whatever else binds these maps have been
  // drawn.
  for (size_t i = 0; i < 4; ++i) shadowMaps[i] = &maps[i].shaderResourceView;
  shadowMapSize = size;
  shadowReady = true;
}

void SunShadowShader::UploadParms() {
  if (!constantBuffer) CreateConstantBuffer(sizeof(SunShadowParms));
  SunShadowParms::Fill(parms, cascades, shadowMapSize);
  // Compares the bytes with the last upload, so several draws with unchanged cascades in a frame
  // write the buffer once.
  if (std::memcmp(&parms, &uploaded_, sizeof(parms)) != 0) {
    gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
    uploaded_ = parms;
  }
  // Bound even when nothing was uploaded, since another draw may have taken binding 3 in between.
  gpu::BindUniformBuffer(3, constantBuffer, 0, sizeof(SunShadowParms));
}

void SunShadowShader::BindShadowMaps(uint32_t first) const {
  for (uint32_t i = 0; i < 4; ++i) {
    const gpu::View* map = shadowMaps[i];
    // A missing map clears its unit, so one left from another pass is not sampled as a cascade.
    gpu::BindTexture(first + i, map && *map ? map : nullptr);
  }
}

void SunShadowShader::DrawMask() {
  // Cleared first, so that any early return tells readers that this call made no mask.
  drewMask = false;
  RenderPass* pass = CurrentPass();
  // Needs cascades from TakeCascades, a pass with targets and the sun shadow switch; otherwise the
  // mask target is left as it was.
  if (!shadowReady || !PassHasGBuffer(pass) ||
      (pass->options.passSwitches & kEffectSunShadows) == 0)
    return;
  const RenderTargetSet& set = *pass->targetSet;
  Begin(1);
  SetPassTargets({&SunShadowTarget(set).renderTargetView}, &set.depthView);
  UploadParms();
  BindTextures(0, {&set.LinearDepth().shaderResourceView, &set.Normal().shaderResourceView});
  BindShadowMaps(2);
  // Units 2 to 5 are the four cascade maps bound above. The comparison samplers must cover the
  // same units, and the unbinding below takes these and the two G-buffer units, six in all.
  BindDeviceSamplers(2, 4, SamplerKind::kShadowComparison);
  DrawTriangle();
  UnbindTextureUnits(0, 6);
  drewMask = true;
  // Passes that are neither interactive nor final skip the blur and light with the raw mask.
  if (pass->mask & (kRenderInteractive | kRenderFinal)) {
    if (Shader* blur = GetShader(kShaderSunShadowBlur)) blur->Draw();
  }
}

SunShadowShader* GetSunShadowShader() {
  // Null when the table has no entry of this type, so callers test the result.
  return dynamic_cast<SunShadowShader*>(GetShader(kShaderSunShadow));
}

// ---- Sun light.

SunLightShader::SunLightShader()
    : FullScreenShader(kShaderSunLight, "data\\shaders\\sunlight.glsl") {
  AddInclude("data\\shaders\\pbr.glsl");
  stencilState = CoveredPixels();
  CreateConstantBuffer(sizeof(SunLightParms));
}

// Builds two programs from one source: the normal one and, with SUN_ALBEDO_ONLY defined, the one
// Draw uses for uncovered pixels. A failure of either fails the load; where no program is compiled
// the second is skipped too.
bool SunLightShader::Load(ShaderLoadMode mode) {
  if (!FullScreenShader::Load(mode)) return false;
  if (!CompilesProgram()) return true;
  std::vector<ShaderDefine> defines = Defines();
  defines.push_back({"SUN_ALBEDO_ONLY", "1"});
  return CompileProgram(mode, defines, albedoProgram);
}

bool SunLightShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return pass && pass->kind == kPassPerspective && Shader::IsEnabled();
}

void SunLightShader::Draw() {
  if (!IsEnabled()) return;
  // While the path tracer shows its progressive image, its own sun light takes this place.
  if (GetLightingInputs().pathTracer) {
    // Nothing is drawn in this branch when the table has no traced shader; the ordinary light does
    // not step in.
    if (Shader* traced = GetShader(kShaderPtSunLight)) traced->Draw();
    return;
  }
  CheckReload();
  RenderPass* pass = CurrentPass();
  if (!PassHasGBuffer(pass)) return;
  const RenderTargetSet& set = *pass->targetSet;
  // Has to come before Begin, because the mask and its blur bind their own pipelines, targets and
  // texture units.
  if (SunShadowShader* shadow = GetSunShadowShader()) shadow->DrawMask();

  Begin(1);
  // The samplers go with the textures bound below: units 6 and 7 are the BRDF table and indirect
  // light, 8 and 9 the probe and irradiance. Reordering that list means changing these ranges.
  BindDeviceSamplers(6, 2, SamplerKind::kLinearClamp);
  BindDeviceSamplers(8, 2, SamplerKind::kAnisotropicClamp);
  // Also takes the shadow mask off the render targets before it is bound for sampling at unit 5.
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);

  const LightingInputs& inputs = GetLightingInputs();
  const RenderDevice* device = Device();
  parms.jitter[0] = device ? device->jitter[0] : 0.0f;
  parms.jitter[1] = device ? device->jitter[1] : 0.0f;
  const bool giPass = (pass->mask & (kRenderInteractive | kRenderFinal)) != 0;
  // The strength counts only if there is a GI texture and object, the pass is interactive or
  // final, and its GI switch is on. In any other case it is 0, whatever texture is bound.
  parms.indirect = inputs.giLighting && inputs.giObject && giPass &&
                           (pass->options.passSwitches & kEffectGlobalIllumination) != 0
                       ? inputs.giStrength
                       : 0.0f;
  parms.filterScale = 512.0f;
  parms.exposureFactor = ExposureFactor(pass->options.exposure);
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));

  // Falls back to the black default texture, so unit 7 contributes no light when GI is absent.
  const gpu::View* gi =
      inputs.giObject && inputs.giLighting ? inputs.giLighting : DefaultTextureView(kDefaultBlack);
  const gpu::View* probe = pass->probe && pass->probe->view ? pass->probe->view.get() : nullptr;
  BindTextures(0, {&set.colour.shaderResourceView, &set.Normal().shaderResourceView,
                   &set.GBuffer2().shaderResourceView, &set.GBuffer3().shaderResourceView,
                   &set.LinearDepth().shaderResourceView, &SunShadowTarget(set).shaderResourceView,
                   DefaultTextureView(kDefaultBrdf), gi, probe, inputs.irradiance});
  DrawTriangle();
  // Pixels the lighting does not touch (the sky) keep the albedo: written there alone, rather
  // than a full-screen copy that the lighting then overwrites nearly everywhere.
  if (albedoProgram) {
    // Swaps just the program and the stencil test; targets, textures and constants of the first
    // draw are still bound. Stencil 0 selects the pixels that the draw with reference 1 left out.
    gpu::UseProgram(albedoProgram);
    gpu::SetStencilState(StencilEqualState(), 0);
    DrawTriangle();
  }
  // Ten units, matching the list above; a texture added there must be counted here.
  UnbindTextureUnits(0, 10);
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Top-down sun light.

TDSunLightShader::TDSunLightShader()
    : FullScreenShader(kShaderTDSunLight, "data\\shaders\\tdsunlight.glsl") {
  AddInclude("data\\shaders\\pbr.glsl");
  stencilState = CoveredPixels();
}

bool TDSunLightShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  // The counterpart of the sun light's perspective test: for a given pass at most one of the two
  // is enabled.
  return pass && pass->kind == kPassTopDown && Shader::IsEnabled();
}

void TDSunLightShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!PassHasGBuffer(pass)) return;
  const RenderTargetSet& set = *pass->targetSet;
  Begin(1);
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);
  // Just the five G-buffer textures: this form binds no shadow mask, indirect light or probe.
  BindTextures(0, {&set.colour.shaderResourceView, &set.Normal().shaderResourceView,
                   &set.GBuffer2().shaderResourceView, &set.GBuffer3().shaderResourceView,
                   &set.LinearDepth().shaderResourceView});
  DrawTriangle();
  UnbindTextureUnits(0, 5);
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Shadow blur and copy.

// The blur and its copy back touch only covered pixels (the shader table's stencil for both),
// the only ones the lighting reads. The result there is the full-screen one: a tap across to an
// uncovered pixel never counts (the sky's depth is far from any surface's), and uncovered
// pixels keep the mask's clear value, which is what the full blur gave them too.
SunShadowBlurShader::SunShadowBlurShader()
    : FullScreenShader(kShaderSunShadowBlur, "data\\shaders\\sunshadowblur.glsl") {
  blendState.targets[0].writeMask = gpu::kWriteRed;
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

// Quality 0 is the softest with 3 taps, 1 gives a single tap, and other values give 0, which makes
// Draw leave the mask unblurred.
int SunShadowBlurShader::TapCount(int shadowQuality) {
  switch (shadowQuality) {
    case 0:
      return 3;
    case 1:
      return 1;
    default:
      return 0;
  }
}

void SunShadowBlurShader::EndFrame() { Shader::EndFrame(); }

void SunShadowBlurShader::Draw() {
  passesDrawn = 0;
  RenderPass* pass = CurrentPass();
  if (!PassHasGBuffer(pass)) return;
  const RenderTargetSet& set = *pass->targetSet;
  const RenderTarget& mask = SunShadowTarget(set);
  const int taps = TapCount(GetLightingInputs().shadowQuality);
  // Without taps the mask stays as it is: no copy there and back.
  if (taps == 0) return;
  if (!constantBuffer) CreateConstantBuffer(sizeof(Parms));
  Begin(1);
  BindDeviceSamplers(0, 1, SamplerKind::kLinearClamp);
  BindTextures(1, {&set.LinearDepth().shaderResourceView, &set.Normal().shaderResourceView});
  struct Step {
    const RenderTarget* target;
    const RenderTarget* source;
    float dx, dy;
  };
  // A separable blur: across from the mask into Glow(1), then down from Glow(1) into Glow(0).
  // Neither step reads the target it writes. Both glow targets lose their red on covered pixels,
  // so their earlier content must no longer be needed.
  const Step steps[2] = {{&set.Glow(1), &mask, 1.0f, 0.0f},
                         {&set.Glow(0), &set.Glow(1), 0.0f, 1.0f}};
  for (const Step& step : steps) {
    // The target is switched before the source is bound: in the second step Glow(1) has just been
    // rendered to and must be released before it is sampled.
    SetPassTargets({&step.target->renderTargetView}, &set.depthView);
    gpu::BindTexture(0, &step.source->shaderResourceView);
    const Parms parms{{step.dx, step.dy}, taps, 0};
    gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
    DrawTriangle();
    gpu::BindTexture(0, nullptr);
    ++passesDrawn;
  }
  UnbindTextureUnits(0, 3);
  // Releases Glow(0), which the copy below samples. If there is no copy shader, the blurred result
  // stays there and the lighting reads the unblurred mask.
  gpu::SetRenderTargets({}, nullptr);
  if (auto* copy = dynamic_cast<CopySunShadowShader*>(GetShader(kShaderCopySunShadow)))
    copy->Copy(set.Glow(0).shaderResourceView);
}

CopySunShadowShader::CopySunShadowShader()
    : FullScreenShader(kShaderCopySunShadow, "data\\shaders\\copysunshadow.glsl") {
  blendState.targets[0].writeMask = gpu::kWriteRed;
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
}

void CopySunShadowShader::Copy(const gpu::View& source) {
  RenderPass* pass = CurrentPass();
  if (!PassHasGBuffer(pass)) return;
  Begin(1);
  BindDeviceSamplers(0, 1, SamplerKind::kLinearClamp);
  // Writes into the mask itself, so `source` must be a different texture.
  SetPassTargets({&SunShadowTarget(*pass->targetSet).renderTargetView},
                 &pass->targetSet->depthView);
  gpu::BindTexture(0, &source);
  DrawTriangle();
  UnbindTextureUnits(0, 1);
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Path-traced sun light.

PtSunLightShader::PtSunLightShader()
    : FullScreenShader(kShaderPtSunLight, "data\\shaders\\ptsunlight.glsl") {
  AddInclude("data\\shaders\\pbr.glsl");
  stencilState = CoveredPixels();
  CreateConstantBuffer(sizeof(Parms));
}

bool PtSunLightShader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  // Tests the path tracer as well, so this shader stays idle while the ordinary sun light does the
  // work.
  return pass && pass->kind == kPassPerspective && GetLightingInputs().pathTracer &&
         Shader::IsEnabled();
}

void PtSunLightShader::Draw() {
  if (!IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  if (!PassHasGBuffer(pass)) return;
  const RenderTargetSet& set = *pass->targetSet;
  CheckReload();
  if (SunShadowShader* shadow = GetSunShadowShader()) shadow->DrawMask();
  // Puts the albedo over the whole scene colour first; the stencilled lighting then replaces it on
  // covered pixels, and the rest keep it. Being a draw of its own, it has to precede Begin.
  if (CopyShader* copy = GetCopyShader())
    copy->Copy(set.sceneColour.renderTargetView, set.colour.shaderResourceView, pass->width,
               pass->height);
  Begin(1);
  // Units 6 to 8 are the indirect light and the two traced pictures. There is no BRDF table in
  // this list, so the numbers differ from the ordinary sun light's.
  BindDeviceSamplers(6, 3, SamplerKind::kLinearClamp);
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);
  const LightingInputs& inputs = GetLightingInputs();
  const Parms parms{{inputs.pathTracerState[0], inputs.pathTracerState[1]},
                    ExposureFactor(pass->options.exposure),
                    0.0f};
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  // Takes the GI texture whenever there is one, without asking for a GI object as the ordinary sun
  // light does.
  const gpu::View* gi = inputs.giLighting ? inputs.giLighting : DefaultTextureView(kDefaultBlack);
  BindTextures(0, {&set.colour.shaderResourceView, &set.Normal().shaderResourceView,
                   &set.GBuffer2().shaderResourceView, &set.GBuffer3().shaderResourceView,
                   &set.LinearDepth().shaderResourceView, &SunShadowTarget(set).shaderResourceView,
                   gi, inputs.pathTraced[0], inputs.pathTraced[1]});
  DrawTriangle();
  UnbindTextureUnits(0, 9);
  gpu::SetRenderTargets({}, nullptr);
}

}  // namespace caldrix
