/*
 * Draws foam quads lying on water, gathering emitters of like tint and opacity into shared draws.
 * QueueParticles places each new item beside those with a matching key, which lets Draw walk the
 * queue once and let DrawRun consume one stretch of equal keys at a time. DrawRun collects the
 * quads of a stretch in the scratch array, uploads them to the next buffer of the ring and draws
 * them with one index buffer common to all. The particle sources are read during Draw and not when
 * queued, so they have to stay alive until then.
 */
#include "render/shaders/water/waterdecalshader.h"

#include <cmath>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kDecalFoamPath = "data\\effect\\foam.dds";
// Tints closer than this share a run.
constexpr float kTintMatch = 1e-5f;

// Opacity is compared exactly, since equal bytes divided by 255 give equal floats. Tints get a
// tolerance per channel: 0.5 and 0.500005 share a run, 0.5 and 0.5001 do not.
bool SameKey(const WaterDecalItem& a, const float key[4]) {
  if (a.key[3] != key[3]) return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a.key[i] - key[i]) > kTintMatch) return false;
  return true;
}

}  // namespace

void WaterDecalItem::Reset() {
  for (float& k : key) k = 0.0f;
  source = nullptr;
  size = 0.0f;
}

WaterDecalShader::WaterDecalShader() : Shader("data\\shaders\\waterdecal.glsl") {
  // Foam is tested against the depth but leaves it unwritten; less-or-equal also lets through
  // quads at exactly the stored depth.
  depthState = {true, false, gpu::Compare::kLessEqual};
  using F = gpu::BlendFactor;
  blendState.targets[0] = Blending(F::kSrcAlpha, F::kInvSrcAlpha, F::kZero, F::kZero);
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> WaterDecalShader::GetInputLayout() const {
  return {{0, 0, 3, gpu::AttribType::kFloat, 0},
          {1, 0, 4, gpu::AttribType::kUnsignedByteNormalized, 12},
          {2, 0, 2, gpu::AttribType::kFloat, 16}};
}

void WaterDecalShader::QueueParticles(const ParticleQuadSource& source, float size,
                                      uint8_t opacity, const float tint[3]) {
  auto* item = static_cast<WaterDecalItem*>(TakeItem());
  if (!item) return;
  for (int i = 0; i < 3; ++i) item->key[i] = tint[i];
  item->key[3] = static_cast<float>(opacity) / 255.0f;
  item->source = &source;
  item->size = size;
  // Equal keys stay together, so that each run is one draw.
  ShaderItemList& queue = MutableQueue();
  // The new item goes in front of the first match. With keys A A B queued, another B lands between
  // the second A and the old B, so both stretches stay unbroken.
  for (ShaderItem* queued = queue.Head(); queued; queued = queued->next) {
    if (!SameKey(static_cast<const WaterDecalItem&>(*queued), item->key)) continue;
    if (queued == queue.Head()) {
      queue.PushFront(item);
    } else {
      // The insertion needs the item before the match, which is found by walking again from the
      // head.
      ShaderItem* before = queue.Head();
      while (before->next != queued) before = before->next;
      queue.InsertAfter(before, item);
    }
    return;
  }
  Append(item);
}

bool WaterDecalShader::MakeBuffers() {
  // The index buffer is made last and so marks the whole set as ready. If a vertex buffer fails,
  // it is still empty and the next Draw starts over.
  if (indices_) return true;
  const size_t bytes = static_cast<size_t>(kMaxRunQuads) * 4 * sizeof(ParticleVertex);
  for (gpu::Buffer& buffer : vertices_) {
    gpu::Status status = gpu::Status::kOk;
    buffer = gpu::CreateBuffer(bytes, gpu::BufferUsage::kDefault, nullptr, &status);
    if (!CheckGpuResult(status, "shader", __LINE__)) return false;
  }
  const std::vector<uint32_t> list = QuadIndices(kMaxRunQuads);
  indices_ =
      gpu::CreateBuffer(list.size() * sizeof(uint32_t), gpu::BufferUsage::kImmutable, list.data());
  return static_cast<bool>(indices_);
}

void WaterDecalShader::Draw() {
  runs = 0;
  quads = 0;
  // The counters are zeroed before this test, so a draw that is skipped reports no runs and no
  // quads.
  if (Queue().Empty() || !IsEnabled()) return;
  RenderPass* pass = CurrentPass();
  RenderDevice* device = Device();
  if (!pass || !pass->targetSet || !device || !MakeBuffers()) return;
  CheckReload();
  BindPipeline(0);
  // This comes after BindPipeline so that the mirror pass's culling replaces the raster state of
  // the pipeline.
  if (pass->mask == kRenderMirror) gpu::SetRasterState(device->GetCullState(1));
  BindDeviceSampler(0, SamplerKind::kAnisotropicClamp);
  const gpu::View* targets[] = {&pass->targetSet->sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &pass->targetSet->depthView), "shader", __LINE__);
  if (!foamTried_) {
    // Marked before the attempt, so a missing picture is looked up once and white is used from
    // then on.
    foamTried_ = true;
    if (Texture* texture = GetTexture(kDecalFoamPath, 0)) foam_ = texture->view;
  }
  gpu::BindTexture(0, foam_ && *foam_ ? foam_.get() : DefaultTextureView(kDefaultWhite));
  // AppendQuads writes through a bare pointer, so the array must hold the full 4000 vertices
  // before the first run.
  scratch_.resize(static_cast<size_t>(kMaxRunQuads) * 4);
  // The loop has no step of its own: DrawRun moves `entry` on by at least one item, as the first
  // item matches its own key.
  for (ShaderItem* entry = Queue().Head(); entry;) DrawRun(entry);
  UnbindTextureUnits(0, 1);
  gpu::SetRenderTargets({}, nullptr);
}

// Draws the run of items with the key of `entry` and moves `entry` past it.
void WaterDecalShader::DrawRun(ShaderItem*& entry) {
  const auto& first = static_cast<const WaterDecalItem&>(*entry);
  // The ring moves on for each run, even one that turns out empty, and returns to its first buffer
  // after 32 runs.
  gpu::Buffer& buffer = vertices_[static_cast<size_t>(ring_)];
  ring_ = (ring_ + 1) % kRingSize;
  int count = 0;
  const int capacity = kMaxRunQuads * 4;
  // Decal quads are in world space; the view is not used for them.
  const Matrix world;
  for (; entry && SameKey(static_cast<const WaterDecalItem&>(*entry), first.key);
       entry = entry->next) {
    const auto& item = static_cast<const WaterDecalItem&>(*entry);
    // All items of the run add to the same array: `count` carries the fill level from one source
    // to the next and `capacity` gives the limit.
    if (item.source) item.source->AppendQuads(scratch_.data(), count, 1.0f, capacity, world);
  }
  // Less than one quad means nothing to draw; `entry` is already past the run, so the caller's
  // loop still ends.
  if (count < 4) return;
  gpu::UpdateBuffer(buffer, 0, scratch_.data(), static_cast<size_t>(count) * sizeof(ParticleVertex));
  // The key doubles as the program's block, tint first and then opacity, so the first item's tint
  // serves for the whole run.
  BindStreamedBlock(1, first.key, sizeof(first.key));
  gpu::BindVertexBuffer(inputLayout, 0, buffer, 0, sizeof(ParticleVertex));
  gpu::BindIndexBuffer(inputLayout, indices_);
  // Four vertices make a quad of six indices: 40 vertices are 10 quads and 60 indices.
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(count / 4 * 6), 0, 0);
  ++runs;
  quads += count / 4;
}

WaterDecalShader* GetWaterDecalShader() {
  return dynamic_cast<WaterDecalShader*>(GetShader(kShaderWaterDecal));
}

}  // namespace caldrix
