/*
 * Records plan shadow work as queued items and draws it later in three stages that meet in their
 * pictures, not in calls. MeshPSDepthShader writes identity colours and depth, MeshPSBlendShader
 * reads those colours back through `depthMap`, and PlanShadowsShader multiplies the resulting
 * picture over the scene colour. AddItem and QueueShadow copy their arguments into an item,
 * matrices transposed, and Draw streams an item's block to binding 1. A caster needs the same
 * number in both mesh shaders, and `depthMap` must be set before the second one draws.
 */
#include "render/shaders/plan/planshadows.h"

#include <algorithm>

#include "foundation/hash64.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/mesh/hdplantshader.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

const gpu::Sampler* Sampler(SamplerKind kind) {
  const RenderDevice* device = Device();
  return device ? &device->GetSampler(device->highQualityMode, kind) : nullptr;
}

void DrawMesh(const gpu::VertexLayout& layout, const MeshRenderGeom* geom) {
  // A negative count must stop here, since the cast to uint32_t below would turn it into a huge
  // one.
  if (!geom || !geom->vertexBuffer || !geom->indexBuffer || geom->indexCount <= 0) return;
  gpu::BindVertexBuffer(layout, 0, geom->vertexBuffer, 0, 36);
  gpu::BindIndexBuffer(layout, geom->indexBuffer);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom->indexCount), 0, 0);
}

// Four floats at 0, four floats at 16 and four normalized bytes at 32 make 36 bytes, the stride
// DrawMesh binds; change both together.
std::vector<gpu::VertexAttrib> MeshVertexLayout() {
  using gpu::AttribType;
  return {{0, 0, 4, AttribType::kFloat, 0},
          {1, 0, 4, AttribType::kFloat, 16},
          {2, 0, 4, AttribType::kUnsignedByteNormalized, 32}};
}

}  // namespace

// Spreads the 14 bits of the number over the channels, five in red, five in green and four in
// blue, in steps of 8 out of 255 so that neighbouring numbers stay apart after rounding to bytes.
// Number 1234 gives 144, 48 and 8 (18, 6 and 1 times 8). Numbers above 16383 share the last
// colour, and negative ones share that of 0.
void PlanShadowIdentity(int number, float out[4]) {
  const int n = std::clamp(number, 0, 16383);
  out[0] = static_cast<float>((n & 31) * 8) / 255.0f;
  out[1] = static_cast<float>((n >> 2) & 248) / 255.0f;
  out[2] = static_cast<float>((n >> 7) & 120) / 255.0f;
  out[3] = 1.0f;
}

PlanShadowCutout PlanShadowCutoutOf(const MeshShading& shading) {
  // The table entries of the plant meshes (flowers and ground covers; generated trees) and of
  // pictures (picture plants, plan symbols), which drop the see-through parts of their
  // pictures when drawn.
  constexpr int kPlantMeshEntry = 15;
  constexpr int kPictureEntry = 23;
  PlanShadowCutout cutout;
  if (shading.renderGroup != kPlantMeshEntry && shading.renderGroup != kShaderHDPlant &&
      shading.renderGroup != kPictureEntry)
    return cutout;
  for (int row = 0; row < 2; ++row) {
    const Float4& from = shading.uvRows[row];
    float* to = row == 0 ? cutout.uvRow0 : cutout.uvRow1;
    to[0] = from.x;
    to[1] = from.y;
    to[2] = from.z;
    to[3] = from.w;
  }
  cutout.alpha[0] = shading.colour.w;
  // Without a picture there is nothing to test, so even a plant material then casts whole.
  cutout.alpha[1] = shading.textures[0] ? 1.0f : 0.0f;
  return cutout;
}

// Lets go of the picture reference; the constants may stay stale because AddItem writes every
// field of them.
void MeshPSDepthItem::Reset() {
  geom = nullptr;
  picture.reset();
}

void MeshPSBlendItem::Reset() {
  geom = nullptr;
  picture.reset();
}

void PlanShadowsItem::Reset() { texture.reset(); }

// The shadow picture is drawn into its texture before the frame: a new one is a write.
bool PlanShadowsItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(PlanShadowsItem) == 152, "a new field: add it to the frame key");
  key.Add(constants);
  key.AddPointer(texture.get());
  return true;
}

// ---- Casters in place.

MeshPSDepthShader::MeshPSDepthShader() : Shader("data\\shaders\\meshpsdepth.glsl") {
  // Casters write depth as well as test it, so the nearest one keeps its identity colour at each
  // pixel.
  depthState = {true, true, gpu::Compare::kLessEqual};
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> MeshPSDepthShader::GetInputLayout() const {
  return MeshVertexLayout();
}

void MeshPSDepthShader::AddItem(const MeshRenderGeom* geom, const Matrix& world, int casterNumber,
                                const PlanShadowCutout& cutout, TextureRef picture) {
  if (!geom) return;
  auto* item = static_cast<MeshPSDepthItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->geom = geom;
  StoreTransposed(item->constants.world, world);
  PlanShadowIdentity(casterNumber, item->constants.identity);
  item->constants.cutout = cutout;
  item->picture = std::move(picture);
  Append(item);
}

void MeshPSDepthShader::Draw() {
  RenderDevice* device = Device();
  if (Queue().Empty() || !IsEnabled() || !program || !device) return;
  CheckReload();
  BindPipeline(0);
  // Seen from above, a caster's every face counts, whichever way it was wound.
  gpu::SetRasterState(device->GetRasterState(1));
  gpu::BindSampler(1, Sampler(SamplerKind::kLinearWrap));
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const MeshPSDepthItem&>(*entry);
    BindStreamedBlock(1, &item.constants, sizeof(item.constants));
    // A caster without a picture gets the white default; skipping the bind would leave it the
    // picture of the caster drawn before.
    gpu::BindTexture(1, item.picture ? item.picture.get() : &DefaultWhiteTexture());
    DrawMesh(inputLayout, item.geom);
  }
  gpu::BindTexture(1, nullptr);
}

// ---- Casters shifted into the mask.

MeshPSBlendShader::MeshPSBlendShader() : Shader("data\\shaders\\meshpsblend.glsl") {
  // Tests against the depth of the casters in place but writes none, so shifted casters do not
  // hide one another.
  depthState = {true, false, gpu::Compare::kLessEqual};
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> MeshPSBlendShader::GetInputLayout() const {
  return MeshVertexLayout();
}

void MeshPSBlendShader::AddItem(const MeshRenderGeom* geom, const Matrix& shiftedWorld,
                                const Matrix& textureMatrix, const Float4& shadowColour,
                                int casterNumber, const PlanShadowCutout& cutout,
                                TextureRef picture) {
  if (!geom) return;
  auto* item = static_cast<MeshPSBlendItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->geom = geom;
  StoreTransposed(item->constants.world, shiftedWorld);
  StoreTransposed(item->constants.textureMatrix, textureMatrix);
  item->constants.shadowColour[0] = shadowColour.x;
  item->constants.shadowColour[1] = shadowColour.y;
  item->constants.shadowColour[2] = shadowColour.z;
  item->constants.shadowColour[3] = shadowColour.w;
  // Must be the number MeshPSDepthShader got for this caster, or the shader could not recognise it
  // in the identity map and would shadow it with itself.
  PlanShadowIdentity(casterNumber, item->constants.identity);
  item->constants.cutout = cutout;
  item->picture = std::move(picture);
  Append(item);
}

void MeshPSBlendShader::Draw() {
  RenderDevice* device = Device();
  if (Queue().Empty() || !IsEnabled() || !program || !device || !depthMap) return;
  CheckReload();
  BindPipeline(0);
  gpu::SetRasterState(device->GetRasterState(1));
  // Identity colours must be read unfiltered: halfway between numbers 1 (red 8) and 3 (red 24)
  // lies 16, the colour of number 2.
  gpu::BindSampler(0, Sampler(SamplerKind::kPointClamp));
  gpu::BindTexture(0, depthMap);
  gpu::BindSampler(1, Sampler(SamplerKind::kLinearWrap));
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const MeshPSBlendItem&>(*entry);
    BindStreamedBlock(1, &item.constants, sizeof(item.constants));
    gpu::BindTexture(1, item.picture ? item.picture.get() : &DefaultWhiteTexture());
    DrawMesh(inputLayout, item.geom);
  }
  // The identity map must not stay bound for reading when a later build renders into it again.
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
}

// ---- Over the plan.

PlanShadowsShader::PlanShadowsShader() : Shader("data\\shaders\\planshadows.glsl") {
  using F = gpu::BlendFactor;
  depthState = {false, false, gpu::Compare::kAlways};
  // The colour result is source times destination: 0.5 over a plan value of 0.8 gives 0.4, and
  // white changes nothing.
  blendState.targets[0] = Blending(F::kDestColour, F::kZero, F::kZero, F::kZero);
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> PlanShadowsShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void PlanShadowsShader::QueueShadow(const Matrix& quadToShadow, TextureRef shadow,
                                    const float values[4]) {
  auto* item = static_cast<PlanShadowsItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  StoreTransposed(item->constants.quadToShadow, quadToShadow);
  std::copy(values, values + 4, item->constants.strength);
  item->texture = std::move(shadow);
  Append(item);
}

void PlanShadowsShader::Draw() {
  const RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (Queue().Empty() || !IsEnabled() || !program || !device || !pass || !pass->targetSet) return;
  const auto& item = static_cast<const PlanShadowsItem&>(*Queue().Head());
  CheckReload();
  BindPipeline(0);
  gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
  BindStreamedBlock(1, &item.constants, sizeof(item.constants));
  const gpu::View* targets[] = {&pass->targetSet->sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  gpu::BindTexture(0, item.texture ? item.texture.get() : &DefaultWhiteTexture());
  gpu::BindSampler(0, Sampler(SamplerKind::kAnisotropicClamp));
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  gpu::BindTexture(0, nullptr);
}

// Null when the table has no such entry or it holds another type, so callers must check.
PlanShadowsShader* GetPlanShadowsShader() {
  return dynamic_cast<PlanShadowsShader*>(GetShader(kShaderPlanShadows));
}

}  // namespace caldrix
