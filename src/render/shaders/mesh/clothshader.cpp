/*
 * Queues cloth meshes and draws them into the scene targets, into depth maps and into the stencil
 * of the selection glow. QueueCloth copies everything a draw needs into an item: geometry,
 * constants, textures, glow id and the camera of the current pass. The three shaders then differ
 * in the states they set and in how they walk the queue, while DrawClothItem does the actual draw
 * for them all. It skips constants and textures that are still bound, so ResetParmsCache must run
 * before the first item of a walk.
 */
#include "render/shaders/mesh/clothshader.h"

#include <cstdlib>

#include "objects/object.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/mesh/meshdepthshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The device's rasterizer states the cloth draws with: both faces (a flag is seen from both
// sides) and the wireframe overlay of the debug display.
constexpr int kClothRasterBothFaces = 1;
constexpr int kClothRasterWireframe = 6;
// The selection flags every cloth starts with, and the one added while layers are dimmed.
constexpr uint8_t kClothFlags = 0x20;
// Together with the starting flag this gives 0x28, or 40, which reaches the shader as 40 / 255,
// about 0.157, unless the selection changes it.
constexpr uint8_t kDimmedFlag = 0x08;

void BindLinearSampler() {
  if (const RenderDevice* device = Device())
    gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kLinearWrap));
}

}  // namespace

// Releases the shared buffer and textures so that a recycled item does not keep them alive. The
// index count, selection and flags stay, as QueueCloth overwrites them.
void ClothItem::Reset() {
  indexBuffer.reset();
  for (TextureRef& texture : textures) texture.reset();
  geometry = {};
}

// ---- Shared.

std::vector<gpu::VertexAttrib> ClothShaderBase::GetInputLayout() const {
  // The byte offsets must match ClothVertex: position at 0, normal at 12, texture coordinates at
  // 24, 32 bytes in all.
  return {{0, 0, 3, gpu::AttribType::kFloat, 0},
          {1, 0, 3, gpu::AttribType::kFloat, 12},
          {2, 0, 2, gpu::AttribType::kFloat, 24}};
}

ClothItem* ClothShaderBase::QueueCloth(Object* owner, const ClothGeometry& geometry,
                                       std::shared_ptr<const gpu::Buffer> indexBuffer,
                                       int32_t indexCount, const MeshShading& material) {
  auto* item = dynamic_cast<ClothItem*>(TakeItem());
  if (!item) return nullptr;
  item->geometry = geometry;
  item->indexBuffer = std::move(indexBuffer);
  item->indexCount = indexCount;
  ClothParms& p = item->parms;
  StoreSurfaceConstants(material, p);
  uint8_t flags = kClothFlags;
  if (const RenderDevice* device = Device(); device && device->dimDepth > 0) flags |= kDimmedFlag;
  // SelectionGlowId receives the flags by pointer and may change them, so they are scaled into the
  // constant block only after this call.
  item->selection = SelectionGlowId(owner, &flags);
  p.flags = flags / 255.0f;
  item->textures[0] = material.textures[0];
  // The second slot holds the material's own PBR texture, which the values above scale; white
  // (the values alone) without one.
  item->textures[1] = material.ownPbrTexture ? material.textures[2] : nullptr;
  if (const RenderPass* pass = CurrentPass()) {
    // The matrices are copied, not referenced, because the queue may be drawn when another pass is
    // current.
    item->passView = pass->view;
    item->passProjection = pass->projection;
  }
  Append(item);
  return item;
}

void ClothShaderBase::ResetParmsCache() {
  cacheValid_ = false;
  lastTextures_[0] = lastTextures_[1] = nullptr;
}

void ClothShaderBase::DrawClothItem(const ClothItem& item, bool bothTextures) {
  if (!item.geometry.vertexBuffer || !item.indexBuffer || item.indexCount <= 0) return;
  // The block is compared by value, so neighbouring cloths of the same material and flags share
  // one upload. An invalid cache forces the upload whatever lastParms_ holds.
  if (!cacheValid_ || !(item.parms == lastParms_)) {
    BindStreamedBlock(1, &item.parms, sizeof(ClothParms));
    lastParms_ = item.parms;
    ++constantUploads;
  }
  const int count = bothTextures ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    const gpu::View* view = item.textures[i] ? item.textures[i].get() : &DefaultWhiteTexture();
    // The cache turns valid only after this loop, so the first item of a walk binds each texture
    // it uses even if the stored pointer happens to match.
    if (cacheValid_ && view == lastTextures_[i]) continue;
    gpu::BindTexture(static_cast<uint32_t>(i), view);
    lastTextures_[i] = view;
    ++textureBinds;
  }
  cacheValid_ = true;
  // Many cloths can share one pool buffer. Binding at the byte offset makes index 0 mean this
  // cloth's first vertex, so the index buffer needs no adjustment from frame to frame.
  gpu::BindVertexBuffer(inputLayout, 0, *item.geometry.vertexBuffer, item.geometry.byteOffset,
                        sizeof(ClothVertex));
  gpu::BindIndexBuffer(inputLayout, *item.indexBuffer);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item.indexCount), 0, 0);
}

// ---- Scene.

ClothShader::ClothShader(std::string sourceFile) : ClothShaderBase(std::move(sourceFile)) {
  depthState = {true, true, gpu::Compare::kLessEqual};
  stencilState = StencilWriteState();
  blendState = gpu::BlendState{};
  // Colour, normal and the two material targets; linear depth stays as it was.
  for (int target = 4; target < 8; ++target) blendState.targets[target].writeMask = 0;
  rasterState = kClothRasterBothFaces;
}

void ClothShader::Draw() {
  if (!BeginGBufferDraw()) return;
  // Comes after the G-buffer setup so that the wireframe state replaces the one bound there.
  if (GetMeshDrawSettings().wireframe)
    gpu::SetRasterState(Device()->GetRasterState(kClothRasterWireframe));
  BindLinearSampler();
  ResetParmsCache();
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    DrawClothItem(*static_cast<ClothItem*>(entry), true);
  gpu::BindTexture(0, nullptr);
  gpu::BindTexture(1, nullptr);
}

// ---- Depth and selection glow.

ClothDepthShader::ClothDepthShader(std::string sourceFile, int entry, std::string name)
    : ClothShaderBase(std::move(sourceFile)), entry_(entry), entryName_(std::move(name)) {
  depthState = {true, true, gpu::Compare::kLess};
  stencilState = gpu::StencilState{};
  blendState = gpu::BlendState{};
  // No colour is written, only depth. The glow shader inherits this setup but takes its depth and
  // stencil states from the caller of DrawSelGlow.
  for (gpu::TargetBlend& target : blendState.targets) target.writeMask = 0;
}

void ClothDepthShader::Draw() {
  if (Queue().Empty() || !IsEnabled()) return;
  CheckReload();
  RenderDevice* device = Device();
  if (!program || !device) return;
  BindPipeline(1);
  // The depth bias of the pass's kind of depth map, both faces.
  gpu::SetRasterState(device->GetDepthRasterState(kCullNone));
  BindLinearSampler();
  ResetParmsCache();
  const Matrix* view = nullptr;
  const Matrix* projection = nullptr;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = *static_cast<ClothItem*>(entry);
    // One queue can hold items from several passes, so the camera is bound again whenever it
    // differs from the previous item's. The null test comes first because view and projection are
    // set together and may not be read before the first item.
    if (!view || !(item.passView == *view) || !(item.passProjection == *projection)) {
      view = &item.passView;
      projection = &item.passProjection;
      BindPassCameraConstants(item.passView, item.passProjection);
    }
    DrawClothItem(item, false);
  }
  gpu::BindTexture(0, nullptr);
  // The shaders after this one read the pass's own constants at slot 0.
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

ClothSelGlowShader::ClothSelGlowShader(std::string sourceFile)
    : ClothDepthShader(std::move(sourceFile), kShaderClothSelGlow, "ClothSelGlow") {}

// Binds its states by hand instead of through BindPipeline, since depth and stencil come from the
// caller. Unlike Draw it leaves the camera constants as they are.
void ClothSelGlowShader::DrawSelGlow(const gpu::DepthState& depth,
                                     const gpu::StencilState& stencil) {
  if (Queue().Empty()) return;
  CheckReload();
  RenderDevice* device = Device();
  if (!program || !device) return;
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  ResetParmsCache();
  BindLinearSampler();
  gpu::SetRasterState(device->GetRasterState(kClothRasterBothFaces));
  int32_t previous = 0;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = *static_cast<ClothItem*>(entry);
    // Ids 5, 5, -5 set the states for the first and third items only, both times with stencil
    // reference 5. Starting from 0, the id for no glow, makes the first selected cloth set them.
    if (item.selection != previous) {
      previous = item.selection;
      gpu::SetDepthState(depth);
      gpu::SetStencilState(stencil, static_cast<uint32_t>(std::abs(item.selection)));
    }
    DrawClothItem(item, false);
  }
  gpu::BindTexture(0, nullptr);
}

// Takes the source path by value and moves it into the one shader made; an index outside the three
// cloth entries gives null.
std::unique_ptr<Shader> MakeClothShader(int index, std::string sourceFile) {
  switch (index) {
    case kShaderCloth:
      return std::make_unique<ClothShader>(std::move(sourceFile));
    case kShaderClothDepth:
      return std::make_unique<ClothDepthShader>(std::move(sourceFile), kShaderClothDepth,
                                                "ClothDepth");
    case kShaderClothSelGlow:
      return std::make_unique<ClothSelGlowShader>(std::move(sourceFile));
    default:
      return nullptr;
  }
}

// Null also when the entry exists but holds a shader of another family, so callers must test the
// result.
ClothShaderBase* GetClothShader(int index) {
  return dynamic_cast<ClothShaderBase*>(GetShader(index));
}

}  // namespace caldrix
