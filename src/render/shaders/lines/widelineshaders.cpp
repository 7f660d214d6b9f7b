/*
 * Queues and draws wide-line strips in 3D passes, either blended over the scene or written into
 * the G-buffer with the ground. Both AddItem methods fill the same kind of item; the alpha
 * shader's items are sorted and drawn singly through DrawItem after BindState, while the tile
 * shader walks its own queue in Draw. Both draw through the same helpers and remember in parms the
 * constants and texture last bound, so repeated values are not sent again. That record must be
 * reset before a run of draws, because other shaders use the same slots.
 */
#include "render/shaders/lines/widelineshaders.h"

#include <cstring>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Uploads the item's block unless it equals the one uploaded last: the rows as one group,
// then colour and dim value by value.
bool UploadWhenChanged(PlanShapeParms& parms, const PlanShapeConstants& c) {
  const PlanShapeConstants& cached = parms.constants;
  // The 32 bytes are two texture-coordinate rows of four floats. While parms.valid is false the
  // block is uploaded even if the values match, since what the slot holds is unknown.
  const bool same = parms.valid && std::memcmp(c.uRow, cached.uRow, 32) == 0 &&
                    c.colour[0] == cached.colour[0] && c.colour[1] == cached.colour[1] &&
                    c.colour[2] == cached.colour[2] && c.colour[3] == cached.colour[3] &&
                    c.dim == cached.dim;
  if (same) return false;
  parms.constants = c;
  parms.valid = true;
  BindStreamedBlock(1, &c, sizeof(c));
  return true;
}

void BindLineTexture(PlanShapeParms& parms, const TextureRef& texture) {
  const gpu::View* view = texture ? texture.get() : &DefaultWhiteTexture();
  // A missing texture is replaced by the white view before the comparison, so untextured lines in
  // a row do not bind it again.
  if (view == parms.texture) return;
  gpu::BindTexture(0, view);
  parms.texture = view;
}

void DrawStrip(const gpu::VertexLayout& layout, const PlanShapeItem& item) {
  // The callers have already updated constants and texture by now, so a skipped item still leaves
  // parms in step with what is bound.
  if (!item.geom || !item.geom->vertexBuffer || item.vertexCount <= 0) return;
  gpu::BindVertexBuffer(layout, 0, item.geom->vertexBuffer, 0, 20);
  // A strip of n vertices gives n - 2 triangles, so 4 vertices draw one quad.
  gpu::Draw(gpu::Topology::kTriangleStrip, static_cast<uint32_t>(item.vertexCount), 0);
}

}  // namespace

// ---- Over the scene.

AlphaWideLineShader::AlphaWideLineShader() : AlphaChildShader("data\\shaders\\alphawideline.glsl") {
  // Depth is tested but not written, so overlapping see-through lines do not hide one another.
  depthState = {true, false, gpu::Compare::kLessEqual};
  blendState.targets[0] = AlphaBlending();
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> AlphaWideLineShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void AlphaWideLineShader::AddItem(std::shared_ptr<const RenderGeom> geom, TextureRef texture,
                                  const Float4& colour, const Matrix& textureMatrix,
                                  float sortDepth, int depthFlag) {
  // The cast holds because NewItem of this shader creates nothing but AlphaWideLineItem.
  auto* item = static_cast<AlphaWideLineItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->flags = 1;
  FillPlanGeomItem(*item, std::move(geom), std::move(texture), colour, textureMatrix);
  AppendSorted(item, kPlanBlendAlpha, depthFlag, sortDepth);
}

void AlphaWideLineShader::BindState() {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  if (const RenderDevice* device = Device())
    gpu::BindSampler(0,
                     &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicWrap));
  parms.Reset();
}

// Sets only constants, texture and vertices; program, vertex layout and sampler must still be
// bound from BindState.
void AlphaWideLineShader::DrawItem(ShaderItem& entry) {
  const auto& item = static_cast<const PlanShapeItem&>(entry);
  UploadWhenChanged(parms, item.constants);
  BindLineTexture(parms, item.texture);
  DrawStrip(inputLayout, item);
}

// ---- On the ground.

TileWideLineShader::TileWideLineShader() : Shader("data\\shaders\\tilewideline.glsl") {
  depthState = {true, false, gpu::Compare::kLessEqual};
  rasterState = 1;
}

std::vector<gpu::VertexAttrib> TileWideLineShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void TileWideLineShader::AddItem(std::shared_ptr<const RenderGeom> geom, TextureRef texture,
                                 const Float4& colour, const Matrix& textureMatrix) {
  auto* item = static_cast<AlphaWideLineItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->flags = 1;
  FillPlanGeomItem(*item, std::move(geom), std::move(texture), colour, textureMatrix);
  item->depthMode = 1;
  item->sortDepth = 0.0f;
  Append(item);
}

void TileWideLineShader::Draw() {
  if (Queue().Empty() || !IsEnabled() || !program) return;
  const RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (!device || !pass || !pass->targetSet) return;
  CheckReload();
  BindPipeline(1);
  gpu::BindSampler(0, &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicWrap));
  pass->targetSet->BindGBuffer();
  parms.Reset();
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const PlanShapeItem&>(*entry);
    if (UploadWhenChanged(parms, item.constants)) ++constantUploads;
    BindLineTexture(parms, item.texture);
    DrawStrip(inputLayout, item);
  }
  // parms.texture still names the last view after this unbinding, which is one reason the next
  // Draw has to reset parms before its first item.
  gpu::BindTexture(0, nullptr);
}

}  // namespace caldrix
