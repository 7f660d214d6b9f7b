/*
 * Draws small screen passes: two that build the grass map's mask and one that lays thin interface
 * lines over the scene colour. The mask passes run at once through Run, with the views given by
 * the caller. Lines are collected first by QueueLine and drawn together by Draw, which walks the
 * queue from its head, so later strips blend over earlier ones.
 */
#include "render/shaders/interface/overlayshaders.h"

#include <cmath>
#include <cstring>

#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Unbinds units 0 to `textures` - 1 and the target, so the image just written can be sampled next.
// The count must match the units the pass bound.
void FinishPass(uint32_t textures) {
  for (uint32_t unit = 0; unit < textures; ++unit) {
    gpu::BindTexture(unit, nullptr);
    gpu::BindSampler(unit, nullptr);
  }
  gpu::SetRenderTargets({}, nullptr);
}

void SetSingleTarget(const gpu::View& target) {
  const gpu::View* targets[] = {&target};
  CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "overlayshaders", __LINE__);
}

}  // namespace

GrassMaskShader::GrassMaskShader()
    : FullScreenShader(kShaderGrassMask, "data\\shaders\\grassmask.glsl") {}

// The target must not be one of the sources, as they are read while it is written.
void GrassMaskShader::Run(const gpu::View& target, const gpu::View& sourceA,
                          const gpu::View& sourceB) {
  Begin(0);
  SetSingleTarget(target);
  gpu::BindTexture(0, &sourceA);
  gpu::BindTexture(1, &sourceB);
  BindDeviceSampler(0, SamplerKind::kLinearClamp);
  BindDeviceSampler(1, SamplerKind::kLinearClamp);
  DrawTriangle();
  FinishPass(2);
}

GrassMaskEdgeShader::GrassMaskEdgeShader()
    : FullScreenShader(kShaderGrassMaskEdge, "data\\shaders\\grassmaskedge.glsl") {}

void GrassMaskEdgeShader::Run(const gpu::View& target, const gpu::View& source) {
  Begin(0);
  SetSingleTarget(target);
  gpu::BindTexture(0, &source);
  DrawTriangle();
  FinishPass(1);
}

LineUIShader::LineUIShader() : FullScreenShader(kShaderLineUI, "data\\shaders\\lineui.glsl") {
  blendState.targets[0] = AlphaBlending();
  renderModeMask = kRenderInteractive;
}

std::vector<gpu::VertexAttrib> LineUIShader::GetInputLayout() const {
  // One four-float attribute, 16 bytes, which is the stride Draw passes with each strip.
  return {{0, 0, 4, gpu::AttribType::kFloat, 0}};
}

// The low byte is red. A channel of 128 becomes (128 / 255) ^ 2.2, about 0.22, whereas an alpha of
// 128 stays at about 0.50.
void LineUIShader::ColourBlock(uint32_t packed, float out[4]) {
  for (int i = 0; i < 3; ++i)
    out[i] = std::pow(static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f, 2.2f);
  out[3] = static_cast<float>(packed >> 24) / 255.0f;
}

// Keeps a pointer to the slice's buffer, not the vertices, so the buffer must outlive the frame's
// Draw. All the item's own fields are written here, which is why its Reset can leave most of them
// alone.
void LineUIShader::QueueLine(const TempBufferSlice& geometry, int32_t vertexCount,
                             uint32_t colour) {
  auto* item = static_cast<LineUIItem*>(TakeItem());
  if (!item) return;
  item->vertexBuffer = geometry.buffer;
  item->byteOffset = static_cast<int32_t>(geometry.offset);
  item->vertexCount = vertexCount;
  item->colour = colour;
  Append(item);
}

void LineUIShader::Draw() {
  colourUploads = 0;
  RenderPass* pass = CurrentPass();
  if (Queue().Empty() || !IsEnabled() || !pass->targetSet) return;
  if (!constantBuffer) CreateConstantBuffer(16);
  Begin(0);
  SetSingleTarget(pass->targetSet->sceneColour.renderTargetView);
  // No channel can exceed 1, so this start value differs from any real colour and the first strip
  // uploads its own.
  float cached[4] = {9999999.0f, 0.0f, 0.0f, 0.0f};
  for (ShaderItem* base = Queue().Head(); base; base = base->next) {
    const auto* item = static_cast<const LineUIItem*>(base);
    if (!item->vertexBuffer || item->vertexCount <= 0) continue;
    float colour[4];
    ColourBlock(item->colour, colour);
    // Uploads only when the colour changes between neighbours: red, red, blue costs two uploads,
    // red, blue, red costs three.
    if (std::memcmp(colour, cached, sizeof(colour)) != 0) {
      std::memcpy(cached, colour, sizeof(colour));
      gpu::UpdateBuffer(constantBuffer, 0, colour, sizeof(colour));
      ++colourUploads;
    }
    gpu::BindVertexBuffer(inputLayout, 0, *item->vertexBuffer,
                          static_cast<size_t>(item->byteOffset), 16);
    gpu::Draw(gpu::Topology::kLineStrip, static_cast<uint32_t>(item->vertexCount), 0);
  }
  gpu::SetRenderTargets({}, nullptr);
}

}  // namespace caldrix
