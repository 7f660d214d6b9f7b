/*
 * Queues particle sources as see-through items and, when an item's turn to draw comes, has its
 * source write quads into a scratch array, uploads them and draws them indexed. AddItem keeps a
 * pointer to the source and writes no vertices, so the quads are made at draw time from the
 * current pass's view matrix. One vertex buffer and one index buffer, created by the first draw
 * that has quads, serve the items in turn.
 */
#include "render/shaders/alpha/particleshader.h"

#include <algorithm>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

ParticleQuadSource::~ParticleQuadSource() = default;

// Releases the texture reference, so an item waiting for reuse does not keep a texture alive.
// AddItem writes the fade anew.
void ParticleItem::Reset() {
  texture.reset();
  source = nullptr;
}

ParticleShader::ParticleShader() : AlphaChildShader("data\\shaders\\particle.glsl") {}

std::vector<gpu::VertexAttrib> ParticleShader::GetInputLayout() const {
  // The offsets mirror ParticleVertex: position at 0, packed colour at 12, texture coordinates at
  // 16. Change both together.
  return {{0, 0, 3, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 12},
          {2, 0, 2, gpu::AttribType::kFloat, 16}};
}

void ParticleShader::BindState() {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  if (const RenderDevice* device = Device())
    gpu::BindSampler(0,
                     &device->GetSampler(device->highQualityMode, SamplerKind::kAnisotropicClamp));
}

void ParticleShader::AddItem(const ParticleQuadSource& source, TextureRef texture, int blendType,
                             float fade, float viewDepth) {
  auto* item = static_cast<ParticleItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  item->source = &source;
  item->texture = std::move(texture);
  item->fade = fade;
  AppendSorted(item, blendType == 2 ? kAlphaBlendAdditive : kAlphaBlendAlpha, kAlphaDepthTest,
               viewDepth);
}

void ParticleShader::DrawItem(ShaderItem& entry) {
  auto& item = static_cast<ParticleItem&>(entry);
  // Cleared before the early returns, so an item that draws nothing reports 0.
  lastQuads = 0;
  const RenderPass* pass = CurrentPass();
  if (!item.source || !pass) return;
  const size_t live = item.source->LiveCount();
  if (live == 0) return;
  // Four vertices per quad, capped at kMaxQuads: 3 live particles give 12, 700 give 500 x 4 =
  // 2000.
  const int capacity = static_cast<int>(std::min<size_t>(live, kMaxQuads)) * 4;
  scratch_.resize(static_cast<size_t>(capacity));
  int count = 0;
  item.source->AppendQuads(scratch_.data(), count, item.fade, capacity, pass->view);
  // The source may skip particles, so the draw follows what it wrote, not the live count.
  const uint32_t quads = static_cast<uint32_t>(count / 4);
  if (quads == 0) return;

  // Sized for the full 500 quads (48000 bytes) whatever this item needs, so a later, larger item
  // still fits.
  const size_t bytes = static_cast<size_t>(kMaxQuads) * 4 * sizeof(ParticleVertex);
  if (!vertices_) vertices_ = gpu::CreateBuffer(bytes, gpu::BufferUsage::kDefault, nullptr);
  if (!indices_) {
    const std::vector<uint32_t> list = QuadIndices(kMaxQuads);
    indices_ = gpu::CreateBuffer(list.size() * sizeof(uint32_t), gpu::BufferUsage::kImmutable,
                                 list.data());
  }
  if (!vertices_ || !indices_) return;
  gpu::UpdateBuffer(vertices_, 0, scratch_.data(), quads * 4 * sizeof(ParticleVertex));
  BindStreamedBlock(1, &item.constants, sizeof(item.constants));
  gpu::BindTexture(0, item.texture ? item.texture.get() : &DefaultWhiteTexture());
  gpu::BindVertexBuffer(inputLayout, 0, vertices_, 0, sizeof(ParticleVertex));
  gpu::BindIndexBuffer(inputLayout, indices_);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, quads * 6, 0, 0);
  lastQuads = static_cast<int>(quads);
}

ParticleShader* GetParticleShader() {
  return dynamic_cast<ParticleShader*>(GetShader(kShaderParticle));
}

}  // namespace caldrix
