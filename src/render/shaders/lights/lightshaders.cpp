/*
 * Adds the light of queued emitters to the scene colour, reading the G-buffer and drawing one
 * volume or full-screen triangle per light. LightVolumeShader::Draw runs the common loop and calls
 * on the spot, strip and point classes to render a shadow map, bind a light's block and choose its
 * volume. Their AddItem methods convert the records into shader constants at queue time. Spot and
 * point items also keep the address of their emitter record, so it must stay alive and in place
 * until the queue is drawn.
 */
#include "render/shaders/lights/lightshaders.h"

#include <algorithm>
#include <cstring>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/plan/planshader.h"
#include "render/subpasses.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The lighting programs' own block (uniform block 1): the exposure factor.
struct LightPassParms {
  float exposureFactor;
  float unused[3];
};
// Uniform blocks are laid out in 16-byte rows, hence the padding; a changed size would no longer
// match the buffer the programs read.
static_assert(sizeof(LightPassParms) == 16);

// Texture units of the lighting programs.
constexpr uint32_t kUnitCount = 5;
// The first unit after the four G-buffer textures that BeginItems binds.
constexpr uint32_t kShadowUnit = 4;
// The light's near plane in its projection (inches), as the light code makes it.
constexpr float kLightNear = 1.0f;

}  // namespace

// The quad form covers the whole screen, so it takes no vertex data and leaves out the depth test.
// The volume form tests depth but does not write it, so one light's volume cannot hide another's.
LightVolumeShader::LightVolumeShader(int index, std::string sourceFile, bool quad)
    : FullScreenShader(index, std::move(sourceFile)), quad_(quad) {
  stencilState = CoveredPixels();
  // Light adds to the picture; its alpha stays.
  blendState.targets[0] = Blending(gpu::BlendFactor::kOne, gpu::BlendFactor::kOne,
                                   gpu::BlendFactor::kZero, gpu::BlendFactor::kOne);
  // The volume's faces towards the camera, where they lie in front of the scene.
  if (!quad_) depthState = {true, false, gpu::Compare::kLessEqual};
  CreateConstantBuffer(sizeof(LightPassParms));
}

// Only the position is read; the stride comes from the volume's geometry when its buffer is bound.
std::vector<gpu::VertexAttrib> LightVolumeShader::GetInputLayout() const {
  if (quad_) return {};
  return {{0, 0, 3, gpu::AttribType::kFloat, 0}};
}

// Binds what all lights of the draw share. It runs again after each shadow map, so whatever a
// shadow pass disturbs and the lights need has to be set here or in PrepareItem.
void LightVolumeShader::BeginItems() {
  const RenderPass& pass = *CurrentPass();
  const RenderTargetSet& set = *pass.targetSet;
  BindPipeline(1);
  // Back faces culled, front faces in a mirrored pass (its picture is turned over).
  if (!quad_) gpu::SetRasterState(Device()->GetCullState(kCullBack));
  SetPassTargets({&set.sceneColour.renderTargetView}, &set.depthView);
  gpu::BindTexture(0, &set.colour.shaderResourceView);
  gpu::BindTexture(1, &set.Normal().shaderResourceView);
  gpu::BindTexture(2, &set.GBuffer2().shaderResourceView);
  gpu::BindTexture(3, &set.LinearDepth().shaderResourceView);
}

void LightVolumeShader::Draw() {
  lightsDrawn = 0;
  if (Queue().Empty() || !IsEnabled() || !Device()) return;
  RenderPass* pass = CurrentPass();
  if (!pass->targetSet || pass->kind == kPassPlan) return;
  CheckReload();
  // Exposure is the same for all lights of the pass, so it is uploaded once, ahead of the loop and
  // its shadow passes.
  const LightPassParms parms{ExposureFactor(pass->options.exposure), {0.0f, 0.0f, 0.0f}};
  gpu::UpdateBuffer(constantBuffer, 0, &parms, sizeof(parms));
  BeginDraw();
  // Tells whether the shared bindings still hold. With three lights of which only the second
  // renders a shadow map, BeginItems runs twice: before the first light and again after that map.
  bool bound = false;
  for (ShaderItem* item = Queue().Head(); item; item = item->next) {
    // Rendering a shadow map sets its own pass and targets: everything is bound again after.
    if (RenderShadowMap(*item)) bound = false;
    if (!bound) {
      BeginItems();
      bound = true;
    }
    // A light refused here is neither drawn nor counted in lightsDrawn.
    if (!PrepareItem(*item)) continue;
    if (quad_) {
      DrawTriangle();
    } else {
      const RenderGeom& volume = VolumeOf(*item);
      gpu::BindVertexBuffer(inputLayout, 0, volume.vertexBuffer, 0, volume.vertexStride);
      gpu::BindIndexBuffer(inputLayout, volume.indexBuffer);
      gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(volume.indexCount), 0,
                       0);
    }
    ++lightsDrawn;
  }
  // Released so that a later pass can render into these textures without them still being bound as
  // inputs.
  UnbindTextureUnits(0, kUnitCount);
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Spot and point emitters.

namespace {

// The emitter's cameras (transposed) and its position, as the spot and point blocks hold them.
template <typename Constants>
void StoreEmitterPlacement(Constants& c, const LightEmitterRecord& emitter) {
  // The spot and point blocks name these fields alike, so one template fills either.
  StoreTransposed(c.inverseViewProjection, emitter.inverseViewProjection);
  StoreTransposed(c.viewProjection, emitter.viewProjection);
  c.position[0] = emitter.position.x;
  c.position[1] = emitter.position.y;
  c.position[2] = emitter.position.z;
}

}  // namespace

SpotLightShaderBase::SpotLightShaderBase(int index, bool quad, bool shadow)
    : LightVolumeShader(index, "data\\shaders\\spotlight.glsl", quad), shadow_(shadow) {}

// The constants are a copy, so later changes to the emitter do not reach them. Its shadow map,
// cameras and ranges are read through the stored pointer when the shadow is rendered.
void SpotLightShaderBase::AddItem(const LightEmitterRecord& emitter, bool shadow) {
  auto* item = static_cast<SpotLightItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  SpotLightConstants& c = item->constants;
  StoreEmitterPlacement(c, emitter);
  // The size of one shadow texel in texture coordinates, 1/1024 for a map of 1024; 1 stands for no
  // map.
  c.inverseShadowSize = emitter.shadowMap && emitter.shadowMap->size > 0
                            ? 1.0f / static_cast<float>(emitter.shadowMap->size)
                            : 1.0f;
  c.negatedDirection[0] = -emitter.direction.x;
  c.negatedDirection[1] = -emitter.direction.y;
  c.negatedDirection[2] = -emitter.direction.z;
  // Inches to metres: a range of 100 gives 2.54 m and an inverse square of about 0.155.
  const float metres = emitter.range * 25.4f / 1000.0f;
  c.inverseRangeSquared = 1.0f / (metres * metres);
  std::copy(emitter.colour, emitter.colour + 3, c.colour);
  c.coneScale = emitter.coneScale;
  c.coneBias = emitter.coneBias;
  c.volumeKind = emitter.volumeKind;
  c.shadowFade[0] = emitter.shadowFadeStart;
  c.shadowFade[1] = emitter.shadowDistance;
  item->emitter = &emitter;
  item->shadow = shadow;
  Append(item);
}

// Renders the map right before its own light is drawn. The result is true only when a pass was
// rendered, which tells Draw that its bindings are gone.
bool SpotLightShaderBase::RenderShadowMap(ShaderItem& entry) {
  auto& item = static_cast<SpotLightItem&>(entry);
  const LightEmitterRecord* emitter = item.emitter;
  if (!shadow_ || !item.shadow || !emitter || !emitter->shadowMap ||
      !emitter->shadowMap->depthView || emitter->shadowMap->size <= 0)
    return false;
  // The previous light's shadow map may still be bound for reading, perhaps the very one about to
  // be rendered into.
  UnbindTextureUnits(0, kUnitCount);
  // A shadow range at or before the near plane would leave no depth between the planes, so the
  // light's range is used instead: a shadowRange of 0 falls back to it.
  const float far = emitter->shadowRange > kLightNear ? emitter->shadowRange : emitter->range;
  RenderShadowDepthView(emitter->shadowMap->depthView, emitter->view, emitter->projection,
                        emitter->shadowMap->size, emitter->angle, far, kLightNear);
  return true;
}

bool SpotLightShaderBase::PrepareItem(ShaderItem& entry) {
  auto& item = static_cast<SpotLightItem&>(entry);
  BindStreamedBlock(2, &item.constants, sizeof(item.constants));
  if (shadow_) {
    // Without a map the program sees 1 / size = 1 and leaves the light unshadowed.
    const ShadowTarget* map = item.shadow && item.emitter ? item.emitter->shadowMap : nullptr;
    // Null is bound on purpose when there is no map, or the previous light's map would stay on the
    // unit.
    gpu::BindTexture(kShadowUnit,
                     map && map->shaderResourceView ? &map->shaderResourceView : nullptr);
    BindDeviceSampler(kShadowUnit, SamplerKind::kShadowComparison);
  }
  return true;
}

// Decided by the kind stored in the constants, the same value the program receives, so geometry
// and shading agree.
const RenderGeom& SpotLightShaderBase::VolumeOf(const ShaderItem& entry) const {
  const auto& item = static_cast<const SpotLightItem&>(entry);
  if (item.constants.volumeKind == kLightVolumePoint) return Device()->Box();
  return Device()->Pyramid();
}

// ---- Strip lights.

StripLightShaderBase::StripLightShaderBase(int index, bool quad)
    : LightVolumeShader(index, "data\\shaders\\striplight.glsl", quad) {}

// A strand longer than one item's room is split over several items with the same matrix, colour
// and cone. Twice the room plus one segment makes three items, the last holding a single segment.
// If no further item can be had, the runs already queued stay.
void StripLightShaderBase::AddItem(const StripLightRecord& strip) {
  // Runs of at most the item's room, so a long strand never writes past an item.
  size_t first = 0;
  // The body runs at least once, so a strand without segments queues an item with a count of 0,
  // which PrepareItem later refuses.
  do {
    auto* item = static_cast<StripLightItem*>(TakeItem());
    if (!item) return;
    item->kind = 4;
    StripLightConstants& c = item->constants;
    const size_t count =
        std::min(strip.segments.size() - first, static_cast<size_t>(kStripLightMaxSegments));
    StoreTransposed(c.matrix, strip.matrix);
    std::copy(strip.colour, strip.colour + 3, c.colour);
    c.cone[0] = strip.coneScale;
    c.cone[1] = strip.coneBias;
    c.segmentCount = static_cast<int32_t>(count);
    c.ranges[0] = strip.startMetres;
    c.ranges[1] = strip.feetPerMetre;
    c.ranges[2] = strip.inverseReachSquared;
    // Segments are copied as raw bytes, so StripLightSegment must keep the layout of the shader's
    // array. Slots past the count are not cleared.
    if (count > 0)
      std::memcpy(c.segments, strip.segments.data() + first, count * sizeof(StripLightSegment));
    Append(item);
    first += count;
  } while (first < strip.segments.size());
}

bool StripLightShaderBase::PrepareItem(ShaderItem& entry) {
  auto& item = static_cast<StripLightItem&>(entry);
  if (item.constants.segmentCount <= 0) return false;
  // The whole block: the program declares room for every segment.
  BindStreamedBlock(2, &item.constants, sizeof(item.constants));
  return true;
}

const RenderGeom& StripLightShaderBase::VolumeOf(const ShaderItem&) const {
  return Device()->Box();
}

// ---- Point emitters.

namespace {
// The profile's texture unit, after the G-buffer's.
constexpr uint32_t kProfileUnit = 4;
}  // namespace

PointLightShaderBase::PointLightShaderBase(int index, bool quad)
    : LightVolumeShader(index, "data\\shaders\\pointlight.glsl", quad) {}

void PointLightShaderBase::AddItem(const LightEmitterRecord& emitter) {
  auto* item = static_cast<PointLightItem*>(TakeItem());
  if (!item) return;
  item->kind = 4;
  PointLightConstants& c = item->constants;
  StoreEmitterPlacement(c, emitter);
  // The range is held to at least 1 inch to keep the division finite: a range of 0 gives 0.0254 m,
  // an inverse of about 39.4 and a square of about 1550.
  const float metres = std::max(emitter.range, 1.0f) * 25.4f / 1000.0f;
  c.inverseRange = 1.0f / metres;
  c.inverseRangeSquared = c.inverseRange * c.inverseRange;
  std::copy(emitter.colour, emitter.colour + 3, c.colour);
  c.hasProfile = emitter.profile ? 1 : 0;
  item->emitter = &emitter;
  Append(item);
}

// The remembered profile holds for one Draw only, as Draw unbinds the unit at its end and the spot
// lights use the same unit for shadow maps.
void PointLightShaderBase::BeginDraw() {
  profileBinds = 0;
  anyBound_ = false;
  bound_ = nullptr;
}

bool PointLightShaderBase::PrepareItem(ShaderItem& entry) {
  auto& item = static_cast<PointLightItem&>(entry);
  BindStreamedBlock(2, &item.constants, sizeof(item.constants));
  // Consecutive lights with the same profile share one bind: profiles A, A, B cost two. A light
  // without one leaves the memory alone, so A, none, A costs one.
  const gpu::View* profile = item.emitter ? item.emitter->profile : nullptr;
  // Without a profile the program does not sample; the unit keeps whatever it held.
  if (profile && (!anyBound_ || profile != bound_)) {
    gpu::BindTexture(kProfileUnit, profile);
    BindDeviceSampler(kProfileUnit, SamplerKind::kLinearClamp);
    bound_ = profile;
    anyBound_ = true;
    ++profileBinds;
  }
  return true;
}

const RenderGeom& PointLightShaderBase::VolumeOf(const ShaderItem&) const {
  return Device()->Box();
}

std::unique_ptr<Shader> MakeLightShader(int index) {
  switch (index) {
    case 34:
    case 35:
    case 36:
    case 37:
      // From 36 on the quad form is made, and odd indices take shadows: 34 is a plain volume, 35 a
      // volume with shadow, 36 a plain quad and 37 a quad with shadow.
      return std::make_unique<SpotLightShaderBase>(index, index >= 36, index % 2 != 0);
    case 38:
    case 39:
      return std::make_unique<StripLightShaderBase>(index, index == 39);
    case 40:
    case 41:
      return std::make_unique<PointLightShaderBase>(index, index == 41);
    default:
      return nullptr;
  }
}

}  // namespace caldrix
