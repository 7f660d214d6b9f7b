/*
 * Runs queued GPU work on ripple state textures: one shader blends stamps into a state, the other
 * writes a new state from an earlier one. Queueing stores the addresses of the source and target
 * views with a small parameter block, and Draw later walks the queue in order, so the views must
 * live until then. Both draws set their own viewport and finish through the same clean-up, which
 * restores the pass's.
 */
#include "render/shaders/water/ripplesim.h"

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Puts the pass's viewport back and lets go of what the passes bound.
void EndStatePasses() {
  if (RenderPass* pass = CurrentPass()) {
    const PassViewport& v = pass->viewport;
    gpu::SetViewport(v.x, v.y, v.width, v.height, v.minDepth, v.maxDepth);
  }
  // A state that was read here may be a target next time, and a texture must not be bound for
  // both.
  for (uint32_t unit = 0; unit < 4; ++unit) gpu::BindTexture(unit, nullptr);
  gpu::SetRenderTargets({}, nullptr);
}

}  // namespace

// Gives null for an index outside the array, an unset slot or a view that itself tests as empty,
// so callers need only one check.
const gpu::View* WaterSimRecord::CurrentView() const {
  if (current < 0 || current >= kMaxViews) return nullptr;
  const gpu::View* view = views[current];
  return view && *view ? view : nullptr;
}

// Clearing the views is enough to disarm an item, since Draw skips any without both; QueueStamp
// fills in the rest.
void WaterRippleItem::Reset() {
  source = nullptr;
  target = nullptr;
}

void WaterSimItem::Reset() {
  source = nullptr;
  target = nullptr;
}

// Right and bottom are inclusive, hence the + 1. On a 64 x 64 grid, cells 16 to 31 both ways give
// left -0.5, top 0.5, right 0 and bottom 0. A size of zero or less is treated as 1 to avoid
// dividing by zero.
void RippleStampPlacement(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                          int32_t bottom, float out[4]) {
  const float w = width > 0 ? static_cast<float>(width) : 1.0f;
  const float h = height > 0 ? static_cast<float>(height) : 1.0f;
  // The rectangle's edges lie on cell edges, so a stamp centred on a cell covers it evenly.
  out[0] = static_cast<float>(left) / w * 2.0f - 1.0f;
  out[1] = 1.0f - static_cast<float>(top) / h * 2.0f;
  out[2] = static_cast<float>(right + 1) / w * 2.0f - 1.0f;
  out[3] = 1.0f - static_cast<float>(bottom + 1) / h * 2.0f;
}

WaterRippleShader::WaterRippleShader() : Shader("data\\shaders\\waterripple.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  using F = gpu::BlendFactor;
  blendState.targets[0] = Blending(F::kOne, F::kOne, F::kSrcAlpha, F::kInvSrcAlpha);
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> WaterRippleShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

// The remembered views may be gone by the next frame, and a new view could reuse an old address,
// so neither pointer is kept.
void WaterRippleShader::EndFrame() {
  lastSource_ = nullptr;
  lastTarget_ = nullptr;
  Shader::EndFrame();
}

void WaterRippleShader::QueueStamp(const gpu::View& ripple, const gpu::View& target, int32_t width,
                                   int32_t height, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom, float strength) {
  auto* item = static_cast<WaterRippleItem*>(TakeItem());
  if (!item) return;
  // Resets the whole block first, so the unused values sent to the program do not come from an
  // earlier stamp.
  item->parms = {};
  RippleStampPlacement(width, height, left, top, right, bottom, item->parms.placement);
  item->parms.strength[0] = strength;
  item->width = width;
  item->height = height;
  item->source = &ripple;
  item->target = &target;
  Append(item);
}

void WaterRippleShader::Draw() {
  rebinds = 0;
  RenderDevice* device = Device();
  if (Queue().Empty() || !IsEnabled() || !device) return;
  CheckReload();
  BindPipeline(0);
  const ScreenQuadGeom& quad = device->ScreenQuad();
  gpu::BindVertexBuffer(inputLayout, 0, quad.vertexBuffer, 0, quad.vertexStride);
  BindDeviceSampler(0, SamplerKind::kPointClamp);
  // Other draws have changed the bindings since last time, so the first stamp must always bind its
  // pair.
  lastSource_ = lastTarget_ = nullptr;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const WaterRippleItem&>(*entry);
    if (!item.source || !item.target) continue;
    BindStreamedBlock(1, &item.parms, sizeof(item.parms));
    // Stamps A to X, A to X, B to X bind twice. The viewport is set only here as well, so
    // consecutive stamps with the same pair must give the same size.
    if (item.source != lastSource_ || item.target != lastTarget_) {
      gpu::BindTexture(0, item.source);
      const gpu::View* targets[] = {item.target};
      CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
      gpu::SetViewport(0.0f, 0.0f, static_cast<float>(item.width),
                       static_cast<float>(item.height), 0.0f, 0.0f);
      lastSource_ = item.source;
      lastTarget_ = item.target;
      ++rebinds;
    }
    gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  }
  EndStatePasses();
}

WaterSimShader::WaterSimShader() : Shader("data\\shaders\\watersim.glsl") {
  depthState = {false, false, gpu::Compare::kAlways};
  rasterState = kRasterScreenPass;
}

// The source and target must be different textures, as a step reads neighbouring cells' state
// while writing the new one.
void WaterSimShader::QueueStep(const gpu::View& source, const gpu::View& target, int32_t width,
                               int32_t height, float damping, float flow) {
  auto* item = static_cast<WaterSimItem*>(TakeItem());
  if (!item) return;
  // The size of one cell in texture coordinates: a width of 128 gives 0.0078125. A width of zero
  // or less gives 0 instead of a division by zero.
  item->parms.texel[0] = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
  item->parms.texel[1] = height > 0 ? 1.0f / static_cast<float>(height) : 0.0f;
  item->parms.damping = damping;
  item->parms.flow = flow;
  item->source = &source;
  item->target = &target;
  item->width = width;
  item->height = height;
  Append(item);
}

void WaterSimShader::Draw() {
  if (Queue().Empty() || !IsEnabled() || !Device()) return;
  CheckReload();
  BindPipeline(0);
  BindDeviceSampler(0, SamplerKind::kPointClamp);
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const WaterSimItem&>(*entry);
    if (!item.source || !item.target) continue;
    // Steps can be chained in one queue: if the first writes B from A, the second may read B,
    // because its own target replaces B before B is bound as the source.
    const gpu::View* targets[] = {item.target};
    CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
    gpu::BindTexture(0, item.source);
    BindStreamedBlock(1, &item.parms, sizeof(item.parms));
    gpu::SetViewport(0.0f, 0.0f, static_cast<float>(item.width), static_cast<float>(item.height),
                     0.0f, 1.0f);
    // Three vertices are drawn with no vertex buffer bound here, so the program has to produce the
    // covering triangle itself.
    gpu::Draw(gpu::Topology::kTriangleList, 3, 0);
  }
  EndStatePasses();
}

WaterRippleShader* GetWaterRippleShader() {
  return dynamic_cast<WaterRippleShader*>(GetShader(kShaderWaterRipple));
}

WaterSimShader* GetWaterSimShader() {
  return dynamic_cast<WaterSimShader*>(GetShader(kShaderWaterSim));
}

}  // namespace caldrix
