/*
 * Draws churning foam over spa water with alpha blending. Draw binds the state all spas share,
 * including the sun's shadow maps, then DrawItem gives each queued surface its own parameter
 * block, ripple texture and buffers. MakeWaterSpaParms supplies neutral values when a surface has
 * no usable simulation, so the same program serves both cases. A counter of drawn spas decides
 * whether the view must keep animating.
 */
#include "render/shaders/water/waterspashader.h"

#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/waterlayouts.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr const char* kSpaFoamPath = "data\\effect\\spa_foam.dds";

// Program texture units.
constexpr uint32_t kSpaFoam = 0;
constexpr uint32_t kSpaRipples = 1;
constexpr uint32_t kSpaShadowMaps = 3;
// The four shadow maps fill units 3 to 6, so clearing seven units from 0 covers them all.
constexpr uint32_t kSpaUnits = 7;

}  // namespace

WaterSpaItem::WaterSpaItem() { WaterSpaItem::Reset(); }

void WaterSpaItem::Reset() {
  vertices.reset();
  indices.reset();
  vertexCount = 0;
  indexCount = 0;
  simulation = nullptr;
  pair[0] = pair[1] = 0.0f;
}

WaterSpaParms MakeWaterSpaParms(const WaterSpaItem& item) {
  // The starting values are the neutral ones: no offset, a scale of 1 and a texel size of 0.
  WaterSpaParms p{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {item.pair[0], item.pair[1]}};
  const WaterSimRecord* sim = item.simulation;
  // Sizes of zero or less keep the neutral values and avoid a division by zero. A grid of 256 by
  // 128 gives texels of 0.00390625 and 0.0078125.
  if (sim && sim->width > 0 && sim->height > 0) {
    for (int i = 0; i < 2; ++i) {
      p.simOffset[i] = sim->offset[i];
      p.simScale[i] = sim->scale[i];
    }
    p.simTexel[0] = 1.0f / static_cast<float>(sim->width);
    p.simTexel[1] = 1.0f / static_cast<float>(sim->height);
  }
  return p;
}

WaterSpaShader::WaterSpaShader() : Shader("data\\shaders\\waterspa.glsl") {
  SetBlendedWaterStates(*this, true);
}

std::vector<gpu::VertexAttrib> WaterSpaShader::GetInputLayout() const {
  return StillWaterLayout();
}

void WaterSpaShader::Draw() {
  drawn = 0;
  RenderPass* pass = BeginTargetDraw();
  if (!pass) return;
  RenderTargetSet& set = *pass->targetSet;
  BindPipeline(0);
  // The shadow shader is optional: when it is missing the spas are still drawn, without its block
  // and maps being set here.
  if (SunShadowShader* sun = GetSunShadowShader()) {
    sun->UploadParms();
    sun->BindShadowMaps(kSpaShadowMaps);
  }
  BindDeviceSampler(kSpaFoam, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(kSpaRipples, SamplerKind::kLinearClamp);
  BindDeviceSamplers(kSpaShadowMaps, 4, SamplerKind::kShadowComparison);
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  if (!foamTried_) {
    // A single attempt is made; after a failure the foam unit gets the white texture at each draw.
    foamTried_ = true;
    if (Texture* texture = GetTexture(kSpaFoamPath, 0)) foam_ = texture->view;
  }
  gpu::BindTexture(kSpaFoam, foam_ && *foam_ ? foam_.get() : DefaultTextureView(kDefaultWhite));
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    DrawItem(static_cast<const WaterSpaItem&>(*entry));
  // The foam churns: the view keeps drawing while a spa shows.
  if (drawn > 0) Device()->pictureAnimated = true;
  // The shadow maps and the ripple texture are released too, so later passes can render into them
  // again.
  UnbindTextureUnits(0, kSpaUnits);
  gpu::SetRenderTargets({}, nullptr);
}

void WaterSpaShader::DrawItem(const WaterSpaItem& item) {
  if (!item.vertices || !item.indices || !*item.vertices || !*item.indices ||
      item.indexCount <= 0)
    return;
  const WaterSpaParms parms = MakeWaterSpaParms(item);
  BindStreamedBlock(2, &parms, sizeof(parms));
  // The view is asked for at draw time, so it is the simulation's current one; a simulation that
  // has none yet falls back to white like a missing one.
  const gpu::View* ripples = item.simulation ? item.simulation->CurrentView() : nullptr;
  gpu::BindTexture(kSpaRipples, ripples ? ripples : DefaultTextureView(kDefaultWhite));
  // Five floats are the 20 bytes of StillWaterLayout.
  gpu::BindVertexBuffer(inputLayout, 0, *item.vertices, 0, sizeof(float) * 5);
  gpu::BindIndexBuffer(inputLayout, *item.indices);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item.indexCount), 0, 0);
  ++drawn;
}

WaterSpaShader* GetWaterSpaShader() {
  return dynamic_cast<WaterSpaShader*>(GetShader(kShaderWaterSpa));
}

}  // namespace caldrix
