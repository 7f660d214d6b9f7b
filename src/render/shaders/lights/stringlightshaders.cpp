/*
 * Queues and draws string lights as three passes sharing one loop: bulb bodies go into the
 * G-buffer, then light and glow are added to the scene colour. The base Draw uploads the exposure,
 * lets the subclass bind its targets, binds the pipeline, draws the queued items and finally lets
 * the subclass unbind. The subclasses differ in their program, the depth, stencil and blend state
 * set in their constructors, and the target hooks. Items keep a pointer to their geometry, so it
 * has to outlive the draw.
 */
#include "render/shaders/lights/stringlightshaders.h"

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The light program's pass block (uniform binding 1): the exposure factor, as every light
// volume's.
struct StringPassParms {
  float exposureFactor;
  // Fills the block up to 16 bytes, the step in which uniform blocks are sized.
  float unused[3];
};
static_assert(sizeof(StringPassParms) == 16);

// Texture units the light program reads: the G-buffer, as every light volume does.
constexpr uint32_t kGBufferUnits = 4;

}  // namespace

StringLightShaderBase::StringLightShaderBase(int index, std::string sourceFile)
    : Shader(std::move(sourceFile)), index_(index) {
  CreateConstantBuffer(sizeof(StringPassParms));
}

std::vector<gpu::VertexAttrib> StringLightShaderBase::GetInputLayout() const {
  // The offsets 0, 16 and 32 follow StringLightVertex: four floats of centre, four of direction,
  // two of effect. A change to that struct has to be repeated here.
  return {{0, 0, 4, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kFloat, 16},
          {2, 0, 2, gpu::AttribType::kFloat, 32}};
}

void StringLightShaderBase::AddItem(const StringLightGeom& geom,
                                    const StringLightConstants& constants) {
  // Empty geometry is turned away before an item is taken, so it costs no place in the queue.
  if (geom.indexCount <= 0) return;
  auto* item = static_cast<StringLightItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  // The constants are copied, so the caller may reuse its block at once; the geometry below is
  // held by address.
  item->constants = constants;
  item->geom = &geom;
  Append(item);
}

void StringLightShaderBase::Draw() {
  // Cleared ahead of the early returns, so a Draw that does nothing reports 0 and not the previous
  // count.
  itemsDrawn = 0;
  if (Queue().Empty() || !IsEnabled() || !Device()) return;
  RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet || pass->kind == kPassPlan) return;
  CheckReload();
  const StringPassParms parms{ExposureFactor(pass->options.exposure), {0.0f, 0.0f, 0.0f}};
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  // UnbindTargets is not reached from here, so an override that returns false must leave nothing
  // of its own bound.
  if (!BindTargets(*pass)) return;
  BindPipeline(StencilReference());
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    auto& item = static_cast<StringLightItem&>(*entry);
    // Looked at again because the geometry is held by pointer and its index count is read now, not
    // when the item was queued.
    if (!item.geom || item.geom->indexCount <= 0) continue;
    // Streamed per item, as two string lights may differ in colours, keyframes and size while
    // sharing the pass block.
    BindStreamedBlock(2, &item.constants, sizeof(item.constants));
    gpu::BindVertexBuffer(inputLayout, 0, item.geom->vertexBuffer, 0, sizeof(StringLightVertex));
    gpu::BindIndexBuffer(inputLayout, item.geom->indexBuffer);
    gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item.geom->indexCount), 0,
                     0);
    ++itemsDrawn;
  }
  UnbindTargets();
}

// ---- Bulbs: into the G-buffer, marking their pixels for the lights.

StringBulbShader::StringBulbShader()
    : StringLightShaderBase(kShaderStringBulb, "data\\shaders\\stringbulb.glsl") {
  depthState = {true, true, gpu::Compare::kLessEqual};
  stencilState = StencilWriteState();
  // Leaves colour targets 0 to 4 writable and masks off 5 to 7.
  for (int i = 5; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

bool StringBulbShader::BindTargets(RenderPass& pass) {
  // A pass of mask 4 draws into whatever targets its caller bound.
  if (pass.mask != 4) pass.targetSet->BindGBuffer();
  return true;
}

// ---- Light around each bulb: added to the lit picture where geometry was drawn.

StringLightShader::StringLightShader()
    : StringLightShaderBase(kShaderStringLight, "data\\shaders\\stringlight.glsl") {
  // No depth test: where the light falls is decided by the stencil and by the depth the program
  // samples from unit 3.
  depthState = {false, false, gpu::Compare::kAlways};
  stencilState = CoveredPixels();
  // Source and destination both weigh one, so the light of overlapping bulbs sums and their
  // drawing order does not matter.
  blendState.targets[0] = Blending(gpu::BlendFactor::kOne, gpu::BlendFactor::kOne,
                                   gpu::BlendFactor::kZero, gpu::BlendFactor::kZero);
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

bool StringLightShader::BindTargets(RenderPass& pass) {
  const RenderTargetSet& set = *pass.targetSet;
  // The depth view is attached although depth testing is off, because the stencil test needs it.
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);
  gpu::BindTexture(0, &set.colour.shaderResourceView);
  gpu::BindTexture(1, &set.Normal().shaderResourceView);
  gpu::BindTexture(2, &set.GBuffer2().shaderResourceView);
  gpu::BindTexture(3, &set.LinearDepth().shaderResourceView);
  return true;
}

// Releases the G-buffer textures and the scene colour, so that a later pass can render to the
// former and sample the latter without a texture being both at once.
void StringLightShader::UnbindTargets() {
  UnbindTextureUnits(0, kGBufferUnits);
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Glow sprites: added over the lit picture, hidden behind nearer geometry.

StringGlowShader::StringGlowShader()
    : StringLightShaderBase(kShaderStringGlow, "data\\shaders\\stringglow.glsl") {
  // Tested but not written: a glow must not hide another glow that is drawn after it.
  depthState = {true, false, gpu::Compare::kLessEqual};
  blendState.targets[0] = Blending(gpu::BlendFactor::kOne, gpu::BlendFactor::kOne,
                                   gpu::BlendFactor::kZero, gpu::BlendFactor::kZero);
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

bool StringGlowShader::BindTargets(RenderPass& pass) {
  const RenderTargetSet& set = *pass.targetSet;
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);
  return true;
}

void StringGlowShader::UnbindTargets() { gpu::SetRenderTargets({}, nullptr); }

std::unique_ptr<Shader> MakeStringLightShader(int index) {
  switch (index) {
    case kShaderStringBulb:
      return std::make_unique<StringBulbShader>();
    case kShaderStringLight:
      return std::make_unique<StringLightShader>();
    case kShaderStringGlow:
      return std::make_unique<StringGlowShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
