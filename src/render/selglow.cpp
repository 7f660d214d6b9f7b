/*
 * Draws a glowing outline around highlighted and selected objects, and supplies two general
 * filters that widen or shrink an image. SelGlowShader::Draw has the glow children draw their
 * queued items into the first glow target, with the stencil limiting overlap. Composite then
 * widens that image by way of the second glow target, copies it back and draws its edge over the
 * scene colour. Each step releases its target before the next one samples it, so the order of the
 * calls matters.
 */
#include "render/selglow.h"

#include <cmath>

#include "persist/settings.h"
#include "render/meshdepthshader.h"
#include "render/renderpass.h"
#include "render/rendertarget.h"
#include "render/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Each number serves both the constructor of its shader and the GetShader lookup, so the two
// cannot drift apart.
constexpr int kShaderSelGlow = 64;
constexpr int kShaderExpand = 182;
constexpr int kShaderContract = 183;
constexpr int kShaderSelGlowEdge = 184;
constexpr int kShaderSelGlowExpand = 185;
// The glow children, in drawing order.
constexpr int kFirstGlowChild = 85;
constexpr int kLastGlowChild = 91;

gpu::BlendState AdditiveBlend() {
  using F = gpu::BlendFactor;
  // Source and destination are both taken in full, for colour and alpha alike, so overlapping
  // output adds up.
  gpu::BlendState blend;
  blend.targets[0] = Blending(F::kOne, F::kOne, F::kOne, F::kOne);
  return blend;
}

// Binds the filter shader's pipeline and the second standard sampler (point clamp).
void BindFilter(Shader& shader) {
  shader.CheckReload();
  shader.BindPipeline(0);
  if (const RenderDevice* device = Device())
    gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kPointClamp));
}

}  // namespace

// The three colour bytes, lowest first, go from display values to linear ones with a power of 2.2,
// while alpha is only scaled. 0xFF10A5FF becomes about (1, 0.38, 0.002, 1).
void UnpackGlowColour(uint32_t packed, float out[4]) {
  for (int c = 0; c < 3; ++c)
    out[c] = std::pow(static_cast<float>((packed >> (8 * c)) & 0xFF) / 255.0f, 2.2f);
  out[3] = static_cast<float>(packed >> 24) / 255.0f;
}

SelGlowEdgeParms MakeSelGlowEdgeParms(uint32_t litColour, uint32_t colour) {
  SelGlowEdgeParms parms{};
  UnpackGlowColour(litColour, parms.litColour);
  UnpackGlowColour(colour, parms.colour);
  return parms;
}

void DrawFilterPass(const gpu::View& target, const gpu::View& source) {
  const gpu::View* targets[] = {&target};
  // The new target is set before the source is bound, so a source that was the previous pass's
  // target is no longer being written when it is sampled.
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  gpu::BindTexture(0, &source);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  // Unbinding lets the next pass render into the texture just read, as the return trip in
  // ExpandShader::Run does when its a views share one texture.
  gpu::BindTexture(0, nullptr);
}

ExpandShader::ExpandShader() : PostProcessShader(kShaderExpand, "data\\shaders\\expand.glsl") {}

// Filters twice, from a to b and back from b to a, so the image widens by two steps and the result
// ends in a. What b held is overwritten.
void ExpandShader::Run(const gpu::View& aTarget, const gpu::View& /*ignored*/,
                       const gpu::View& aSource, const gpu::View& bTarget, const gpu::View& bSource,
                       int width, int height) {
  InPassOfSize(width, height, [&] {
    BindFilter(*this);
    DrawFilterPass(bTarget, aSource);
    DrawFilterPass(aTarget, bSource);
    gpu::SetRenderTargets({}, nullptr);
  });
}

ContractShader::ContractShader()
    : PostProcessShader(kShaderContract, "data\\shaders\\contract.glsl") {}

// Filters once into b, so the result has to be copied back for the caller to find it in a. If
// there is no copy shader, a keeps its old image.
void ContractShader::Run(const gpu::View& aTarget, const gpu::View& aSource,
                         const gpu::View& bTarget, const gpu::View& bSource, int width,
                         int height) {
  InPassOfSize(width, height, [&] {
    BindFilter(*this);
    DrawFilterPass(bTarget, aSource);
    gpu::SetRenderTargets({}, nullptr);
  });
  if (CopyShader* copy = GetCopyShader()) copy->Copy(aTarget, bSource, width, height);
}

SelGlowExpandShader::SelGlowExpandShader()
    : PostProcessShader(kShaderSelGlowExpand, "data\\shaders\\selglowexpand.glsl") {}

SelGlowEdgeShader::SelGlowEdgeShader()
    : PostProcessShader(kShaderSelGlowEdge, "data\\shaders\\selglowedge.glsl") {}

void SelGlowEdgeShader::Edge(const gpu::View& target, const gpu::View& source) {
  // These colours apply only while no global settings exist; otherwise both are replaced.
  SelGlowEdgeParms parms = MakeSelGlowEdgeParms(0xFF10A5FFu, 0xFFF5DA9Au);
  if (const Settings* settings = Settings::Global())
    parms = MakeSelGlowEdgeParms(settings->SelGlowLitColor, settings->SelGlowColor);
  BindFilter(*this);
  if (constantBuffer) {
    gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
    gpu::BindUniformBuffer(1, constantBuffer, 0, sizeof(parms));
  }
  DrawFilterPass(target, source);
}

SelGlowShader::SelGlowShader() : PostProcessShader(kShaderSelGlow, "") {
  // Depth never rejects a fragment of the mesh children, so their glow also covers parts hidden
  // behind other objects.
  glowDepth = {false, false, gpu::Compare::kAlways};
  glowStencil.enabled = true;
  glowStencil.readMask = 0xFF;
  glowStencil.writeMask = 0xFF;
  // A texel passes until it holds the reference value, and passing writes that value. Surfaces
  // drawn with the same reference therefore add to a texel once, however many overlap there, which
  // the additive blend alone would not ensure.
  glowStencil.compare = gpu::Compare::kNotEqual;
  glowStencil.passOp = gpu::StencilOp::kReplace;
  blendState = AdditiveBlend();
}

// Missing settings count as enabled. The search for a filled child queue comes last and spares a
// frame without highlighted objects the clears and the filter passes.
bool SelGlowShader::IsEnabled() const {
  if (const Settings* settings = Settings::Global(); settings && !settings->SelGlowEnabled)
    return false;
  if (!PostProcessShader::IsEnabled()) return false;
  // Only highlighted and selected objects of a pass that draws the glow queue glow items.
  for (int index = kFirstGlowChild; index <= kLastGlowChild; ++index)
    if (const Shader* child = GetShader(index); child && !child->Queue().Empty()) return true;
  return false;
}

void SelGlowShader::Draw() {
  RenderPass* pass = CurrentPass();
  if (!IsEnabled() || !pass->targetSet) return;
  RenderTargetSet& set = *pass->targetSet;
  const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  gpu::ClearRenderTarget(set.glow[0].renderTargetView, clear);
  // The not-equal test needs a stencil free of earlier values, or old marks would punch holes in
  // the glow. Whatever earlier drawing left in this stencil is lost.
  gpu::ClearStencil(set.depthView, 0);
  gpu::SetBlendState(blendState);
  const gpu::View* targets[] = {&set.glow[0].renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  for (int index = kFirstGlowChild; index <= kLastGlowChild; ++index) {
    Shader* child = GetShader(index);
    // Mesh children take the depth and stencil states from here; the other children are called
    // without them.
    if (auto* mesh = dynamic_cast<MeshDepthShader*>(child)) {
      mesh->DrawSelGlow(glowDepth, glowStencil);
    } else if (child) {
      child->DrawSelGlow();
    }
  }
  // Composite samples the first glow texture, so it must stop being the render target first.
  gpu::SetRenderTargets({}, nullptr);
  Composite(set);
  // Runs even when Composite gave up early, and for children with nothing queued.
  for (int index = kFirstGlowChild; index <= kLastGlowChild; ++index)
    if (Shader* child = GetShader(index)) child->EndFrame();
}

void SelGlowShader::Composite(RenderTargetSet& set) {
  auto* expand = dynamic_cast<SelGlowExpandShader*>(GetShader(kShaderSelGlowExpand));
  auto* edge = dynamic_cast<SelGlowEdgeShader*>(GetShader(kShaderSelGlowEdge));
  CopyShader* copy = GetCopyShader();
  // Without any one of the three shaders the scene colour stays untouched and no outline shows.
  if (!expand || !edge || !copy) return;
  BindFilter(*expand);
  DrawFilterPass(set.glow[1].renderTargetView, set.glow[0].shaderResourceView);
  gpu::SetRenderTargets({}, nullptr);
  // The widened image goes back into the first glow target because the edge step reads it from
  // there.
  copy->Copy(set.glow[0].renderTargetView, set.glow[1].shaderResourceView, set.width, set.height);
  // The edge image is blended straight over the scene colour texel for texel: a filtered blend
  // of a separate edge image spreads the outline into the silhouette's corners.
  edge->Edge(set.sceneColour.renderTargetView, set.glow[0].shaderResourceView);
  gpu::SetRenderTargets({}, nullptr);
}

ExpandShader* GetExpandShader() { return dynamic_cast<ExpandShader*>(GetShader(kShaderExpand)); }
ContractShader* GetContractShader() {
  return dynamic_cast<ContractShader*>(GetShader(kShaderContract));
}
// Null when the table has no shader at this number or one of another type; the two getters above
// behave the same way.
SelGlowShader* GetSelGlowShader() {
  return dynamic_cast<SelGlowShader*>(GetShader(kShaderSelGlow));
}

}  // namespace caldrix
