/*
 * Queues flame sprites on the see-through parent and draws each as one screen quad. AddItem packs
 * the placement, both flip-book frames and the fades into the item's block; when the parent
 * reaches the item in depth order, BindState has set the program and DrawItem uploads the block
 * and draws.
 */
#include "render/shaders/alpha/fireshader.h"

#include <algorithm>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

FireShader::FireShader() : AlphaChildShader("data\\shaders\\fire.glsl") {}

std::vector<gpu::VertexAttrib> FireShader::GetInputLayout() const { return ScreenQuadLayout(); }

void FireShader::BeginFrame() {
  AlphaChildShader::BeginFrame();
  // Counts over all draws of a frame, unlike the parent's statistics, which restart with each
  // draw.
  flamesDrawn = 0;
}

void FireShader::BindState() {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  BindDeviceSampler(0, SamplerKind::kAnisotropicClamp);
}

void FireShader::AddItem(const Matrix& quadToView, const float frame[4], const float nextFrame[4],
                         float alpha, float blend, TextureRef texture, float viewDepth) {
  auto* item = static_cast<FireItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  FireConstants& c = item->constants;
  StoreTransposed(c.matrix, quadToView);
  std::copy(frame, frame + 4, c.frame);
  std::copy(nextFrame, nextFrame + 4, c.nextFrame);
  c.alpha = alpha;
  c.blend = blend;
  // Must be read before the move below, which empties `texture`.
  c.textured = texture ? 1.0f : 0.0f;
  item->texture = std::move(texture);
  // Adding flames gives the same sum in any order, but the depth still matters against other
  // items: glass in front must be drawn later to tint the flame.
  AppendSorted(item, kAlphaBlendAdditive, kAlphaDepthTest, viewDepth);
}

void FireShader::DrawItem(ShaderItem& entry) {
  auto& item = static_cast<FireItem&>(entry);
  const RenderDevice* device = Device();
  if (!device) return;
  BindStreamedBlock(1, &item.constants, sizeof(item.constants));
  // Without a texture the program shapes the flame itself; white keeps the sampler valid.
  gpu::BindTexture(0, item.texture ? item.texture.get() : &DefaultWhiteTexture());
  const ScreenQuadGeom& quad = device->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, quad.vertexStride);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  ++flamesDrawn;
}

FireShader* GetFireShader() { return dynamic_cast<FireShader*>(GetShader(kShaderFire)); }

}  // namespace caldrix
