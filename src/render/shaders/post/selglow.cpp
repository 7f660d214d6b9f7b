/*
 * Draws a glow outline around highlighted and selected objects, and holds the filter passes that
 * work on such images. The glow child shaders queue items; SelGlowShader::Draw then has each child
 * draw its items into glow target 0, with the stencil buffer keeping overlapping parts of an
 * object from adding up. Composite filters that image, turns it into a coloured outline in glow
 * target 1 and blends the outline over the scene colour. The two glow targets take turns as source
 * and target, so that no draw reads the texture it writes.
 */
#include "render/shaders/post/selglow.h"

#include <cmath>

#include "foundation/hash64.h"
#include "persist/settings.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/post/blendshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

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

// The lowest byte is channel 0. Colour is raised to the power 2.2 to make it linear, while alpha
// is only scaled: 0xFF10A5FF gives about 1.0, 0.38, 0.002 and alpha 1.0.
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

// Expects the caller to have bound pipeline and sampler with BindFilter, and leaves `target` bound
// for the caller to release. The target is set before the source is bound: in ExpandShader::Run
// the second pass reads what the first wrote, and that texture has to stop being the target first.
void DrawFilterPass(const gpu::View& target, const gpu::View& source) {
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  gpu::BindTexture(0, &source);
  gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  gpu::BindTexture(0, nullptr);
}

ExpandShader::ExpandShader() : PostProcessShader(kShaderExpand, "data\\shaders\\expand.glsl") {}

// Filters twice, A into B and B back into A, so the result ends in A and B holds the halfway
// state. The unnamed second parameter has no effect.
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

void ContractShader::Run(const gpu::View& aTarget, const gpu::View& aSource,
                         const gpu::View& bTarget, const gpu::View& bSource, int width,
                         int height) {
  InPassOfSize(width, height, [&] {
    BindFilter(*this);
    DrawFilterPass(bTarget, aSource);
    gpu::SetRenderTargets({}, nullptr);
  });
  // The single filter step ends in B, so a plain copy brings it to A. Without the copy shader A
  // keeps its old picture.
  if (CopyShader* copy = GetCopyShader()) copy->Copy(aTarget, bSource, width, height);
}

SelGlowExpandShader::SelGlowExpandShader()
    : PostProcessShader(kShaderSelGlowExpand, "data\\shaders\\selglowexpand.glsl") {}

SelGlowEdgeShader::SelGlowEdgeShader()
    : PostProcessShader(kShaderSelGlowEdge, "data\\shaders\\selglowedge.glsl") {}

void SelGlowEdgeShader::Edge(const gpu::View& target, const gpu::View& source) {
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
  glowDepth = {false, false, gpu::Compare::kAlways};
  glowStencil.enabled = true;
  glowStencil.readMask = 0xFF;
  glowStencil.writeMask = 0xFF;
  // A pixel passes only while its stencil differs from the object's value, and passing stores that
  // value. From the cleared 0, the first fragment with value 5 passes and writes 5 and the next
  // one with value 5 fails, so overlapping parts do not add up under the additive blend; an object
  // with value 7 can still draw there.
  glowStencil.compare = gpu::Compare::kNotEqual;
  glowStencil.passOp = gpu::StencilOp::kReplace;
  blendState = AdditiveBlend();
}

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
  gpu::ClearRenderTarget(set.Glow(0).renderTargetView, clear);
  // Stencil values left from earlier drawing could equal an object's value and block its glow.
  gpu::ClearStencil(set.depthView, 0);
  gpu::SetBlendState(blendState);
  const gpu::View* targets[] = {&set.Glow(0).renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  for (int index = kFirstGlowChild; index <= kLastGlowChild; ++index)
    if (Shader* child = GetShader(index)) child->DrawSelGlow(glowDepth, glowStencil);
  gpu::SetRenderTargets({}, nullptr);
  Composite(set);
  for (int index = kFirstGlowChild; index <= kLastGlowChild; ++index)
    if (Shader* child = GetShader(index)) child->EndFrame();
}

void SelGlowShader::Composite(RenderTargetSet& set) {
  auto* expand = dynamic_cast<SelGlowExpandShader*>(GetShader(kShaderSelGlowExpand));
  auto* edge = dynamic_cast<SelGlowEdgeShader*>(GetShader(kShaderSelGlowEdge));
  CopyShader* copy = GetCopyShader();
  BlendShader* blend = GetBlendShader();
  // Checked together before the first draw: if one shader is missing, the scene colour stays
  // untouched.
  if (!expand || !edge || !copy || !blend) return;
  BindFilter(*expand);
  DrawFilterPass(set.Glow(1).renderTargetView, set.Glow(0).shaderResourceView);
  gpu::SetRenderTargets({}, nullptr);
  // Brings the filtered image back to target 0, so that the edge step can read it there while it
  // writes target 1.
  copy->Copy(set.Glow(0).renderTargetView, set.Glow(1).shaderResourceView, set.width, set.height);
  // The outline into glow B, then laid over the picture texel for texel.
  edge->Edge(set.Glow(1).renderTargetView, set.Glow(0).shaderResourceView);
  gpu::SetRenderTargets({}, nullptr);
  blend->Blend(set.sceneColour.renderTargetView, set.Glow(1).shaderResourceView, 1.0f, set.width,
               set.height);
}

// `parms` keeps its old contents; AddItem writes transform, colour, flags and reserved anew before
// it queues the item.
void SymbolSelGlowItem::Reset() {
  texture.reset();
  selectionValue = 0;
  screenRect = PassRect();
}

bool SymbolSelGlowItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(SymbolSelGlowItem) == 192, "a new field: add it to the frame key");
  key.Add(parms);
  // The picture's contents are GPU memory, which the frame key follows as a whole.
  key.AddPointer(texture.get());
  key.Add(selectionValue);
  key.Add(screenRect);
  return true;
}

bool SymbolSelGlowItem::DrawnRect(const RenderPass& pass, PassRect& rect) const {
  if (!PixelRectOf(ScreenQuadBoundsOf(parms.transform), pass, rect)) return false;
  rect = rect.GrownBy(kSelGlowReach);
  return true;
}

SymbolSelGlowShader::SymbolSelGlowShader() : Shader("data\\shaders\\symbolselglow.glsl") {}

std::vector<gpu::VertexAttrib> SymbolSelGlowShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

SymbolSelGlowItem* SymbolSelGlowShader::AddItem(Object* object, const Matrix& transform,
                                                const Float4& colour, TextureRef picture,
                                                const PassRect& screenRect) {
  uint8_t flags = 0;
  // A value of 0 means no glow; testing it before TakeItem avoids taking an item that would not be
  // queued.
  const int value = SelectionGlowId(object, &flags);
  if (value == 0) return nullptr;
  auto* item = static_cast<SymbolSelGlowItem*>(TakeItem());
  if (!item) return nullptr;
  StoreTransposed(item->parms.transform, transform);
  item->parms.colour[0] = LinearChannel(colour.x);
  item->parms.colour[1] = LinearChannel(colour.y);
  item->parms.colour[2] = LinearChannel(colour.z);
  item->parms.colour[3] = colour.w;
  item->parms.flags = flags / 255.0f;
  // The frame key takes `parms` whole, so leftovers from an earlier use could make equal frames
  // look different.
  for (float& reserved : item->parms.reserved) reserved = 0.0f;
  item->texture = std::move(picture);
  item->selectionValue = value;
  item->screenRect = screenRect;
  Append(item);
  return item;
}

void SymbolSelGlowShader::DrawSelGlow(const gpu::DepthState& depth,
                                      const gpu::StencilState& stencil) {
  if (Queue().Empty()) return;
  CheckReload();
  const RenderDevice* device = Device();
  if (!device || !constantBuffer) return;
  // The states are set one by one instead of through BindPipeline, because depth and stencil come
  // from the caller. Blending is not set here: the additive state from SelGlowShader::Draw stays
  // in force.
  gpu::UseProgram(program);
  gpu::SetRasterState(device->GetRasterState(rasterState));
  gpu::BindVertexLayout(inputLayout);
  gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
  gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kLinearWrap));
  // AddItem refuses 0, so the first item always differs from this and sets the depth and stencil
  // state.
  int lastValue = 0;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const SymbolSelGlowItem& item = *static_cast<const SymbolSelGlowItem*>(entry);
    if (item.selectionValue != lastValue) {
      lastValue = item.selectionValue;
      gpu::SetDepthState(depth);
      // The stencil reference is unsigned, so the sign is dropped. Items with the values 5, 5, 8
      // set the state twice, not three times.
      gpu::SetStencilState(stencil, static_cast<uint32_t>(std::abs(item.selectionValue)));
    }
    BindStreamedBlock(1, &item.parms, sizeof(item.parms));
    // An item without a picture gets the white texture; otherwise the slot would still hold the
    // picture of the item before it.
    gpu::BindTexture(0, item.texture ? item.texture.get() : &DefaultWhiteTexture());
    gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  }
  gpu::BindTexture(0, nullptr);
}

ExpandShader* GetExpandShader() { return dynamic_cast<ExpandShader*>(GetShader(kShaderExpand)); }
ContractShader* GetContractShader() {
  return dynamic_cast<ContractShader*>(GetShader(kShaderContract));
}
SymbolSelGlowShader* GetSymbolSelGlowShader() {
  return dynamic_cast<SymbolSelGlowShader*>(GetShader(kLastGlowChild));
}
SelGlowShader* GetSelGlowShader() {
  return dynamic_cast<SelGlowShader*>(GetShader(kShaderSelGlow));
}

}  // namespace caldrix
