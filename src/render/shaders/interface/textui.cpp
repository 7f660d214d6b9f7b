/*
 * Collects labels during the frame and composites them over the scene colour with a single quad.
 * AddItem stores each label with its bounds; Draw walks the queue twice, first to find the union
 * of the bounds and then to draw the texts into a picture of that size. One upload and one draw
 * call thus serve all queued labels.
 */
#include "render/shaders/interface/textui.h"

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The device's rasterizer state that culls nothing and scissors.
constexpr int kScissorRaster = 4;

}  // namespace

// Clearing the text is enough, since AddItem overwrites the other fields it relies on.
void TextUIItem::Reset() { run.text.clear(); }

// Depth is neither tested nor written, so labels cover the scene whatever its depth.
TextUIShader::TextUIShader() : Shader("data\\shaders\\textui.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  blendState.targets[0] = AlphaBlending();
  rasterState = kScissorRaster;
}

std::vector<gpu::VertexAttrib> TextUIShader::GetInputLayout() const { return ScreenQuadLayout(); }

void TextUIShader::AddItem(TextRun run, const PassRect& pixelRect) {
  if (pixelRect.IsEmpty()) return;
  // When no item can be had the label is dropped.
  auto* item = static_cast<TextUIItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->run = std::move(run);
  item->pixelRect = pixelRect;
  Append(item);
}

void TextUIShader::Draw() {
  // Cleared before the early returns, so that a draw that stops short reports an empty rectangle.
  lastRect = PassRect();
  if (Queue().Empty() || !IsEnabled() || !program) return;
  const RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (!device || !pass || !pass->targetSet) return;
  CheckReload();
  std::vector<PassRect> rects;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    rects.push_back(static_cast<const TextUIItem*>(entry)->pixelRect);
  const PassRect rect = TextRunRect(rects, 4, pass->viewportRect);
  if (!(rect.left < rect.right) || !(rect.top < rect.bottom)) return;
  // The picture has one background tint, taken from the first label; the others blend from that
  // colour at their edges.
  picture_.Begin(rect, static_cast<const TextUIItem*>(Queue().Head())->run.colour);
  // Queue order decides overlaps: a later label lies over an earlier one.
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    picture_.Draw(static_cast<const TextUIItem*>(entry)->run);
  // Straight colour: the blend multiplies by alpha.
  const gpu::View* view = picture_.Upload(false);
  if (!view) return;
  lastRect = rect;
  BindPipeline(0);
  gpu::SetRasterState(device->GetRasterState(kScissorRaster));
  const gpu::View* targets[] = {&pass->targetSet->sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  // Left, top, width and height: a rectangle from (100, 40) to (300, 60) is sent as {100, 40, 200,
  // 20}.
  const float block[4] = {static_cast<float>(rect.left), static_cast<float>(rect.top),
                          static_cast<float>(rect.right - rect.left),
                          static_cast<float>(rect.bottom - rect.top)};
  BindStreamedBlock(1, block, sizeof(block));
  gpu::BindTexture(0, view);
  gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
  gpu::SetScissor(rect.left, rect.top, rect.right, rect.bottom);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  for (uint32_t slot = 0; slot < 4; ++slot) gpu::BindTexture(slot, nullptr);
  gpu::SetScissor(0, 0, 0, 0);
}

// The cast gives null for an absent entry or one of another type, so callers test the result.
TextUIShader* GetTextUIShader() { return dynamic_cast<TextUIShader*>(GetShader(kShaderTextUI)); }

}  // namespace caldrix
