/*
 * Draws meshes for their depth alone, with colour writes masked off, and into the stencil for the
 * selection glow. Both loops walk the same queue and hand each item to DrawItem, which uploads
 * camera, material constants and texture only when they differ from the previous item's. That
 * cache must be cleared before a loop starts, and the pass's own constants go back to slot 0 after
 * it, because items replace them with their own camera.
 */
#include "render/shaders/mesh/meshdepthshader.h"

#include <cstdlib>
#include <cstring>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

MeshShaderConfig DepthConfig(std::string sourceFile, int entry, std::string name, bool loadLater) {
  MeshShaderConfig config;
  config.loadLater = loadLater;
  config.source = std::move(sourceFile);
  config.index = entry;
  // The name is copied here before the next line moves it away into the define.
  config.name = name;
  config.defines.push_back({"kShader", std::move(name)});
  return config;
}

}  // namespace

bool IsMeshDepthEntry(int index) {
  switch (index) {
    case 75:
    case 76:
    case 78:
    case 81:
    case 85:
    case 86:
    case 88:
      return true;
    default:
      return false;
  }
}

MeshDepthShader::MeshDepthShader(std::string sourceFile, int entry, std::string name,
                                 bool loadLater)
    : MeshShaderBase(DepthConfig(std::move(sourceFile), entry, std::move(name), loadLater)),
      entry_(entry) {
  // Tests and writes depth, while a write mask of 0 on each target leaves colour untouched.
  depthState = {true, true, gpu::Compare::kLess};
  stencilState = gpu::StencilState{};
  blendState = gpu::BlendState{};
  for (gpu::TargetBlend& target : blendState.targets) target.writeMask = 0;
}

void MeshDepthShader::Draw() {
  if (Queue().Empty() || !IsEnabled()) return;
  CheckReload();
  RenderDevice* device = Device();
  if (!device) return;
  BindPipeline(1);
  gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicWrap));
  parms.Reset();
  // Forces the first item to upload its camera, since slot 0 may hold the constants of another
  // shader.
  objectValid_ = false;
  gpu::BindTexture(1, &DefaultDitherTexture());
  int lastCull = -1;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    if (item.cullKind != lastCull) {
      lastCull = item.cullKind;
      gpu::SetRasterState(device->GetDepthRasterState(item.cullKind));
    }
    DrawItem(item);
  }
  for (uint32_t unit = 0; unit < 8; ++unit) gpu::BindTexture(unit, nullptr);
  // The shaders after this one read the pass's own constants at slot 0.
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

void MeshDepthShader::DrawSelGlow(const gpu::DepthState& depth, const gpu::StencilState& stencil) {
  if (Queue().Empty()) return;
  CheckReload();
  RenderDevice* device = Device();
  if (!device) return;
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicWrap));
  parms.Reset();
  objectValid_ = false;
  int lastCull = -1;
  // Items at the head of the queue with glowId 0 match this start value and are drawn with the
  // depth and stencil states found on entry.
  int lastId = 0;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    if (item.cullKind != lastCull) {
      lastCull = item.cullKind;
      gpu::SetRasterState(device->GetCullState(item.cullKind));
    }
    if (item.glowId != lastId) {
      lastId = item.glowId;
      gpu::SetDepthState(depth);
      gpu::SetStencilState(stencil, static_cast<uint32_t>(std::abs(item.glowId)));
    }
    DrawItem(item);
  }
  gpu::BindTexture(0, nullptr);
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

void BindPassCameraConstants(const Matrix& view, const Matrix& projection) {
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  // Works on a copy, so the pass keeps its own camera and the fields not set below carry its
  // values.
  PassConstants constants = pass->constants;
  Matrix viewProjection = view;
  // View first, then projection; the order matters, as matrix products do not commute.
  viewProjection.Multiply(projection);
  Matrix inverseProjection = projection;
  inverseProjection.Invert();
  Matrix inverseView = view;
  inverseView.Invert();
  StoreTransposed(constants.view, view);
  StoreTransposed(constants.projection, projection);
  StoreTransposed(constants.viewProjection, viewProjection);
  StoreTransposed(constants.inverseProjection, inverseProjection);
  // The world slot carries the inverse of the view, which maps view space back to the world.
  StoreTransposed(constants.world, inverseView);
  BindStreamedBlock(0, &constants, sizeof(PassConstants));
}

void MeshDepthShader::BindObjectConstants(const MeshItem& item) {
  if (!CurrentPass()) return;
  // Neighbouring items with the same view and projection share one upload, so the saving depends
  // on the queue order.
  if (objectValid_ && item.passView == objectView_ && item.passProjection == objectProjection_)
    return;
  objectValid_ = true;
  objectView_ = item.passView;
  objectProjection_ = item.passProjection;
  BindPassCameraConstants(item.passView, item.passProjection);
  ++objectUploads;
}

void MeshDepthShader::DrawItem(MeshItem& item) {
  BindObjectConstants(item);
  // Kept in a local because `parms.valid` turns true just below, and the texture check still has
  // to know that this is the first item.
  const bool first = !parms.valid;
  if (first || !(item.constants == parms.constants)) {
    parms.constants = item.constants;
    parms.valid = true;
    BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
    ++constantUploads;
  }
  const gpu::View* views[3];
  for (int i = 0; i < 3; ++i) views[i] = item.textures[i] ? item.textures[i].get() : nullptr;
  if (first || views[0] != parms.textures[0] || views[1] != parms.textures[1] ||
      views[2] != parms.textures[2]) {
    // Only the first texture is bound, with white standing in when it is missing, though a change
    // in any of the three leads here.
    gpu::BindTexture(0, views[0] ? views[0] : &DefaultWhiteTexture());
    for (int i = 0; i < 3; ++i) parms.textures[i] = views[i];
    ++textureRebinds;
  }
  DrawInstances(item);
}

}  // namespace caldrix
