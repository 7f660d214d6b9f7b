/*
 * Draws the plan's triangle meshes, skinned meshes and photo layers as children of the plan
 * parent. Append sets a member's fixed modes, adds the extra copies some members need and files
 * the items; later the parent calls Begin when the kind of child changes and DrawItem for each
 * item. Mesh items are drawn instanced with the camera they were queued with, skinned items with
 * the pass's own. `parms` records what is bound so that repeated constants and textures are
 * skipped, which holds only from one Begin to the next. MakePlanMeshShader maps the shader numbers
 * to these classes.
 */
#include "render/shaders/plan/planmeshshader.h"

#include <cstring>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/textures/cubetex.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// An empty slot becomes the white view, so the addresses kept in `parms` are those of real views.
const gpu::View& ViewOrWhite(const TextureRef& texture) {
  return texture ? *texture : DefaultWhiteTexture();
}

// A texture of the well-known table, or white before the texture cache exists.
const gpu::View& DefaultOrWhite(int entry) {
  Texture* texture = GetDefaultTexture(entry);
  return texture && texture->view ? *texture->view : DefaultWhiteTexture();
}

void BindMeshSamplers() {
  const RenderDevice* device = Device();
  if (!device) return;
  const bool bank = device->highQualityMode;
  gpu::BindSampler(0, &device->GetSampler(bank, SamplerKind::kAnisotropicWrap));
  gpu::BindSampler(1, &device->GetSampler(bank, SamplerKind::kAnisotropicClamp));
  gpu::BindSampler(2, &device->GetSampler(bank, SamplerKind::kAnisotropicWrap));
}

// Compares addresses, not contents. An empty slot counts as equal to the white texture, since both
// go through ViewOrWhite.
bool TexturesDiffer(const MeshParms& parms, const MeshItem& item) {
  for (int i = 0; i < 3; ++i)
    if (parms.textures[i] != &ViewOrWhite(item.textures[i])) return true;
  return false;
}

}  // namespace

// ---- Meshes.

PlanMeshShaderBase::PlanMeshShaderBase(int index, std::string name, std::string sourceFile,
                                       PlanMeshModes modes)
    : PlanChildShader(index, std::move(name), std::move(sourceFile)), modes_(modes) {}

std::vector<gpu::VertexAttrib> PlanMeshShaderBase::GetInputLayout() const {
  return MeshInputLayout();
}

void PlanMeshShaderBase::Append(ShaderItem* item) {
  // Comes before the filing because the plan parent may set the depth mode in its turn: an item at
  // kPlanLast or kPlanVeryLast loses its depth test whatever the member's fixed mode says.
  if (modes_.depth >= 0) item->depthMode = modes_.depth;
  if (modes_.blend >= 0) item->blendMode = modes_.blend;
  PlanChildShader::Append(item);
}

void PlanMeshShaderBase::Begin() {
  BindProgram();
  // Other children bind their own blocks and textures between two runs of this one. Forgetting the
  // record makes the first item bind its constants and textures again.
  parms.Reset();
  gpu::BindTexture(2, &DefaultDitherTexture());
  gpu::BindTexture(3, &DefaultOrWhite(7));
  const RenderPass* pass = CurrentPass();
  gpu::BindTexture(4, pass && pass->probe ? pass->probe->view.get() : nullptr);
  BindMeshSamplers();
}

void PlanMeshShaderBase::DrawItem(ShaderItem& entry) {
  DrawMeshItem(static_cast<MeshItem&>(entry));
}

void PlanMeshShaderBase::DrawMeshItem(MeshItem& item) {
  RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (!device || !pass) return;
  // The camera the item was queued with (a nested pass may have queued it).
  PassConstants constants = pass->constants;
  // The block's matrices are rebuilt from the item's view and projection: their product, the
  // inverse of the projection, and as `world` the inverse of the view. They are stored transposed,
  // like the instance data the programs read by columns.
  Matrix viewProjection = item.passView;
  viewProjection.Multiply(item.passProjection);
  Matrix inverseProjection = item.passProjection;
  inverseProjection.Invert();
  Matrix world = item.passView;
  world.Invert();
  StoreTransposed(constants.view, item.passView);
  StoreTransposed(constants.projection, item.passProjection);
  StoreTransposed(constants.viewProjection, viewProjection);
  StoreTransposed(constants.inverseProjection, inverseProjection);
  StoreTransposed(constants.world, world);
  BindStreamedBlock(0, &constants, sizeof(constants));

  // Block 1 stays bound from item to item, so equal constants need no new upload.
  if (!parms.valid || !(parms.constants == item.constants)) {
    parms.constants = item.constants;
    parms.valid = true;
    BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
  }
  // Unit 0 takes the item's texture 0 and unit 1 its texture 2, while units 2 to 4 keep what Begin
  // bound. The three addresses are recorded together, so a change in one of them binds both units
  // again.
  if (TexturesDiffer(parms, item)) {
    gpu::BindTexture(0, &ViewOrWhite(item.textures[0]));
    gpu::BindTexture(1, &ViewOrWhite(item.textures[2]));
    for (int i = 0; i < 3; ++i) parms.textures[i] = &ViewOrWhite(item.textures[i]);
  }
  // An item without instances or indices draws nothing, but its constants and textures are already
  // bound and recorded, so `parms` still tells the truth for the next item.
  if (item.geom && item.instanceBuffer && item.instanceCount > 0 && item.geom->indexCount > 0) {
    gpu::BindVertexBuffer(inputLayout, 0, item.geom->vertexBuffer, 0, sizeof(GpuMeshVertex));
    gpu::BindVertexBuffer(inputLayout, 1, *item.instanceBuffer, item.instanceOffset,
                          sizeof(MeshInstanceRecord));
    gpu::BindIndexBuffer(inputLayout, item.geom->indexBuffer);
    gpu::DrawIndexedInstanced(gpu::Topology::kTriangleList,
                              static_cast<uint32_t>(item.geom->indexCount), item.instanceCount, 0,
                              0);
    ++draws;
  }
  // The pass's own block was never changed: bind it again.
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

PlanAlphaMeshShader::PlanAlphaMeshShader()
    : PlanMeshShaderBase(108, "PlanAlphaMesh", "data\\shaders\\planalphamesh.glsl",
                         {kPlanDepthTest, kPlanBlendPremultiplied}) {}

void PlanAlphaMeshShader::Append(ShaderItem* entry) {
  MeshItem& item = static_cast<MeshItem&>(*entry);
  // This child blends with factors one and inverse source alpha: where the program puts out alpha
  // 0, the plan's colour stays in full and the mesh's colour is added to it.
  if (item.constants.scale < 1.0f) item.constants.colour[3] = 0.0f;
  PlanMeshShaderBase::Append(entry);
}

PlanPhotoBackShader::PlanPhotoBackShader()
    : PlanMeshShaderBase(98, "PlanPhotoBack", "data\\shaders\\planphotoback.glsl",
                         {kPlanDepthOff, kPlanBlendOpaque}) {}

void PlanPhotoBackShader::DrawItem(ShaderItem& entry) {
  DrawMeshItem(static_cast<MeshItem&>(entry));
  const RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  const RenderTargetSet& set = *pass->targetSet;
  // Copying inside DrawItem keeps the overlay up to date before the next item in drawing order, at
  // the price of one whole copy per photo item.
  if (set.colour.texture) gpu::CopyTexture(set.Overlay().texture, set.colour.texture);
}

PlanPhotoLightShader::PlanPhotoLightShader()
    : PlanMeshShaderBase(100, "PlanPhotoLight", "data\\shaders\\planphotolight.glsl",
                         {kPlanDepthOff, kPlanBlendBrighten}) {}

void PlanPhotoLightShader::Append(ShaderItem* entry) {
  MeshItem& item = static_cast<MeshItem&>(*entry);
  // The item itself is the first of the four draws. If the pool gives no further item, the light
  // is left with the copies queued so far.
  PlanMeshShaderBase::Append(entry);
  for (int copy = 0; copy < 3; ++copy) {
    auto* extra = static_cast<MeshItem*>(TakeItem());
    if (!extra) return;
    CopyMeshItem(*extra, item);
    // The last copy skips PlanMeshShaderBase::Append, which would put the fixed brighten mode back
    // over the additive one. Its colour 0.5 becomes 0.05; the fourth channel is left alone.
    if (copy == 2) {
      extra->blendMode = kPlanBlendAdditive;
      for (int c = 0; c < 3; ++c) extra->constants.colour[c] *= 0.1f;
      PlanChildShader::Append(extra);
    } else {
      PlanMeshShaderBase::Append(extra);
    }
  }
}

PlanPhotoWaterShader::PlanPhotoWaterShader()
    : PlanMeshShaderBase(102, "PlanPhotoWater", "data\\shaders\\planphotowater.glsl",
                         {kPlanDepthTest, kPlanBlendAlpha}) {}

void PlanPhotoWaterShader::Begin() {
  PlanMeshShaderBase::Begin();
  const RenderPass* pass = CurrentPass();
  // Unit 5 reads the overlay that PlanPhotoBackShader fills. PlanShader::Draw unbinds units 0 to 9
  // at its end, so the overlay does not stay bound as a texture.
  gpu::BindTexture(
      5, pass && pass->targetSet ? &pass->targetSet->Overlay().shaderResourceView : nullptr);
  gpu::BindTexture(6, &DefaultOrWhite(8));
}

void PlanPhotoWaterShader::DrawItem(ShaderItem& entry) {
  PlanMeshShaderBase::DrawItem(entry);
  if (RenderDevice* device = Device()) device->pictureAnimated = true;
}

// ---- Skinned meshes and hair.

PlanSkinShaderBase::PlanSkinShaderBase(int index, std::string name, std::string sourceFile)
    : PlanChildShader(index, std::move(name), std::move(sourceFile)) {}

std::vector<gpu::VertexAttrib> PlanSkinShaderBase::GetInputLayout() const {
  return SkinInputLayout();
}

void PlanSkinShaderBase::Begin() {
  BindProgram();
  parms.Reset();
}

void PlanSkinShaderBase::DrawItem(ShaderItem& entry) {
  SkinItem& item = static_cast<SkinItem&>(entry);
  // Constants and bones are streamed for each item without a comparison; only the texture has a
  // record in `parms`. Samplers 0 and 1 are those PlanShader::Draw, or a mesh child's Begin, bound
  // before.
  BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
  BindStreamedBlock(2, item.bones.data(), sizeof(float) * item.bones.size());
  if (TexturesDiffer(parms, item)) {
    gpu::BindTexture(0, &ViewOrWhite(item.textures[0]));
    for (int i = 0; i < 3; ++i) parms.textures[i] = &ViewOrWhite(item.textures[i]);
  }
  if (!item.Drawable()) return;
  BindSkinStreams(inputLayout, item);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, item.indexCount, 0, 0);
  ++draws;
}

PlanHair0Shader::PlanHair0Shader()
    : PlanSkinShaderBase(106, "PlanHair0", "data\\shaders\\planhair.glsl") {}

void PlanHair0Shader::Append(ShaderItem* entry) {
  // The first pass is filed before the copy for the second. Without shader 107, or without an item
  // from its pool, the hair is drawn in one pass.
  PlanSkinShaderBase::Append(entry);
  auto* second = dynamic_cast<PlanHair1Shader*>(GetShader(107));
  if (!second) return;
  auto* copy = static_cast<SkinItem*>(second->TakeItem());
  if (!copy) return;
  copy->CopyFrom(static_cast<const SkinItem&>(*entry));
  second->Append(copy);
}

PlanHair1Shader::PlanHair1Shader()
    : PlanSkinShaderBase(107, "PlanHair1", "data\\shaders\\planhair.glsl") {}

void PlanHair1Shader::Append(ShaderItem* entry) {
  // The copy arrives with the first pass's modes, which are replaced here before it is filed.
  entry->blendMode = kPlanBlendAlpha;
  entry->depthMode = kPlanDepthTest;
  PlanSkinShaderBase::Append(entry);
}

std::unique_ptr<Shader> MakePlanMeshShader(int index) {
  auto member = [](int i, const char* name, const char* file, PlanMeshModes modes) {
    return std::make_unique<PlanMeshShaderBase>(i, name, std::string("data\\shaders\\") + file,
                                                modes);
  };
  // Both modes stay -1, so these members draw with the modes their items bring.
  constexpr PlanMeshModes kItems;
  switch (index) {
    case 98:
      return std::make_unique<PlanPhotoBackShader>();
    case 99:
      return member(99, "PlanPhotoShadow", "planphotoshadow.glsl",
                    {kPlanDepthTestWrite, kPlanBlendAlpha});
    case 100:
      return std::make_unique<PlanPhotoLightShader>();
    case 101:
      return member(101, "PlanPhotoRegion", "planphotoregion.glsl",
                    {kPlanDepthOff, kPlanBlendAlpha});
    case 102:
      return std::make_unique<PlanPhotoWaterShader>();
    case 103:
      return member(103, "PlanPhotoClip", "planphotoclip.glsl",
                    {kPlanDepthTestWrite, kPlanBlendAlpha});
    case 104:
      return member(104, "PlanMesh", "planmesh.glsl", kItems);
    case 105:
      // Skinned meshes need no step of their own, so the base class serves as the shader. Numbers
      // 104 and 110, and likewise 112 and 113, share one source file and are still separate
      // children.
      return std::make_unique<PlanSkinShaderBase>(105, "PlanSkin", "data\\shaders\\planskin.glsl");
    case 106:
      return std::make_unique<PlanHair0Shader>();
    case 107:
      return std::make_unique<PlanHair1Shader>();
    case 108:
      return std::make_unique<PlanAlphaMeshShader>();
    case 109:
      return member(109, "PlanAlphaMeshUI", "planalphameshui.glsl", {-1, kPlanBlendAlpha});
    case 110:
      return member(110, "PlanMeshAccent", "planmesh.glsl", {kPlanDepthTest, kPlanBlendOpaque});
    case 111:
      return member(111, "PlanMeshDecal", "planmeshdecal.glsl", {kPlanDepthTest, kPlanBlendAlpha});
    case 112:
      return member(112, "PlanGradientMesh", "plangradientmesh.glsl", kItems);
    case 113:
      return member(113, "PlanGradientMeshAccent", "plangradientmesh.glsl", kItems);
    default:
      return nullptr;
  }
}

}  // namespace caldrix
