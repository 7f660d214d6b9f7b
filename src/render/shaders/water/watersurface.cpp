/*
 * Draws pools and streams, and builds the water shaders for the shader table. The pool draw also
 * does groundwork for others: it copies the scene, adds caustics to the copy and blurs a pool
 * mask, and it makes the copy even when just streams are queued. It therefore has to run before
 * the stream draw, which reads that copy. To save work, the pools' boxes are projected to a screen
 * rectangle that limits these steps. Queued items become parameter blocks through the Make
 * functions, and both kinds of surface are issued by DrawSurface.
 */
#include "render/shaders/water/watersurface.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/math/box3.h"
#include "foundation/math/float4.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/sky/backdropshaders.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/shaders/water/causticsshader.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/shaders/water/watercurtainshader.h"
#include "render/shaders/water/waterdecalshader.h"
#include "render/shaders/water/waterlayouts.h"
#include "render/shaders/water/watersheetshader.h"
#include "render/shaders/water/waterspashader.h"
#include "render/textures/cubetex.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr int kWaterMaskDown = 145;
constexpr int kWaterMaskBlur = 148;

// Pool program texture units.
constexpr uint32_t kPoolSceneCopy = 0;
constexpr uint32_t kPoolReflection = 1;
constexpr uint32_t kPoolProbe = 2;
constexpr uint32_t kPoolWaves = 3;
constexpr uint32_t kPoolRipples = 4;
constexpr uint32_t kPoolDepth = 5;
constexpr uint32_t kPoolShadowMaps = 6;
constexpr uint32_t kPoolMask = 10;
// One past the mask's unit; the four shadow maps fill 6 to 9 between the depth and the mask.
constexpr uint32_t kPoolUnits = 11;

// Stream program texture units.
constexpr uint32_t kStreamSceneCopy = 0;
constexpr uint32_t kStreamProbe = 1;
constexpr uint32_t kStreamMask = 2;
constexpr uint32_t kStreamWaves = 3;
constexpr uint32_t kStreamRipples = 4;
constexpr uint32_t kStreamDepth = 5;
constexpr uint32_t kStreamShadowMaps = 6;
// The shadow maps come last here, on units 6 to 9, so ten units are cleared.
constexpr uint32_t kStreamUnits = 10;

template <class T>
T* WaterEntry(int index) {
  // The cast gives null both for an empty table entry and for one of another class, so callers
  // test one pointer for either case.
  return dynamic_cast<T*>(GetShader(index));
}

// Turns an empty view into null, so callers bind either a working view or nothing.
const gpu::View* UsableWaterView(const gpu::View* view) { return view && *view ? view : nullptr; }

// The simulation values of a block: neutral without a simulation (the white texture is
// sampled, which has no slope).
void StoreSimulation(const WaterSimRecord* sim, float offset[2], float scale[2], float texel[2]) {
  // A simulation without a size is treated as none, which also keeps the divisions below away from
  // zero.
  if (!sim || sim->width <= 0 || sim->height <= 0) {
    offset[0] = offset[1] = 0.0f;
    scale[0] = scale[1] = 1.0f;
    texel[0] = texel[1] = 0.0f;
    return;
  }
  offset[0] = sim->offset[0];
  offset[1] = sim->offset[1];
  scale[0] = sim->scale[0];
  scale[1] = sim->scale[1];
  // The size of one texel in texture coordinates: a grid 256 wide gives 0.00390625.
  texel[0] = 1.0f / static_cast<float>(sim->width);
  texel[1] = 1.0f / static_cast<float>(sim->height);
}

void BindSimulation(uint32_t unit, const WaterSimRecord* sim) {
  // The view is fetched for each draw, and a simulation that has no view gets the same white
  // texture as a missing one.
  const gpu::View* view = sim ? sim->CurrentView() : nullptr;
  gpu::BindTexture(unit, view ? view : DefaultTextureView(kDefaultWhite));
}

// The pass's environment cube (the default environment when the pass has none).
const gpu::View* ProbeView(const RenderPass& pass) {
  // Just the pointer is tested here; the callers pass the result through UsableWaterView to catch
  // an empty view.
  if (pass.probe && pass.probe->view) return pass.probe->view.get();
  return nullptr;
}

// The sun's shadow block on pixel block 3 and its maps from `first`.
void BindSunShadows(uint32_t first) {
  SunShadowShader* sun = GetSunShadowShader();
  // Without the shadow shader the block and the maps are left as they are and the surfaces are
  // drawn all the same.
  if (!sun) return;
  sun->UploadParms();
  sun->BindShadowMaps(first);
}


// In the wireframe display a surface is drawn once, as lines, with a black colour.
bool WireframeDisplay() { return GetMeshDrawSettings().wireframe && Device(); }

void StoreWireColour(float colour[4]) {
  colour[0] = colour[1] = colour[2] = 0.0f;
  colour[3] = 1.0f;
}

// The stride must agree with the layout passed in: 20 bytes for pools and their masks, 36 for
// streams. An item with a missing or empty buffer, or no indices, draws nothing.
void DrawSurface(const gpu::VertexLayout& layout, const WaterSurfaceItem& item, uint32_t stride) {
  if (!item.vertices || !item.indices || !*item.vertices || !*item.indices ||
      item.indexCount <= 0)
    return;
  gpu::BindVertexBuffer(layout, 0, *item.vertices, 0, stride);
  gpu::BindIndexBuffer(layout, *item.indices);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(item.indexCount), 0, 0);
}

}  // namespace

// Looks up the two values the pool block carries for a state. States 4 and 5 share a pair, and a
// state not listed, such as 0 or 1, gives two zeros.
std::array<float, 2> WaterStatePair(int32_t state) {
  switch (state) {
    case 2:
      return {0.1f, 0.6f};
    case 3:
      return {0.25f, 1.0f};
    case 4:
    case 5:
      return {0.5f, 1.6f};
    default:
      return {0.0f, 0.0f};
  }
}

// Naming the class makes plain that a derived Reset does not run while the base is being built.
WaterSurfaceItem::WaterSurfaceItem() { WaterSurfaceItem::Reset(); }

void WaterSurfaceItem::Reset() {
  vertices.reset();
  indices.reset();
  indexCount = 0;
  simulation = nullptr;
  // The box starts inside out, with its minimum above its maximum. The first point taken in by min
  // and max then sets both ends, and a box left like this counts as empty in PoolReadRect.
  for (int i = 0; i < 3; ++i) {
    boxMin[i] = 9999999.0f;
    boxMax[i] = -9999999.0f;
  }
}

void WaterPoolItem::Reset() {
  // The base part releases the buffers and the simulation before the pool's own values are
  // cleared.
  WaterSurfaceItem::Reset();
  state = 0;
  value = 0.0f;
  mask = 0;
}

WaterPoolParms MakeWaterPoolParms(const WaterPoolItem& item) {
  // Zeroing the block leaves `caustics` at 0; the pool's DrawItem fills it in, because it depends
  // on the frame and not on the item.
  WaterPoolParms p{};
  for (int i = 0; i < 4; ++i) p.colour[i] = item.colour[i];
  StoreSimulation(item.simulation, p.simOffset, p.simScale, p.simTexel);
  const std::array<float, 2> pair = WaterStatePair(item.state);
  p.state[0] = pair[0];
  p.state[1] = pair[1];
  p.value = item.value;
  return p;
}

WaterStreamParms MakeWaterStreamParms(const WaterStreamItem& item) {
  WaterStreamParms p{};
  for (int i = 0; i < 4; ++i) p.colour[i] = item.colour[i];
  StoreSimulation(item.simulation, p.simOffset, p.simScale, p.simTexel);
  p.valueB = item.valueB;
  // The program gets the value both plain and times one and a half: 0.4 is sent as 0.4 and 0.6.
  p.valueA15 = item.valueA * 1.5f;
  p.valueA = item.valueA;
  return p;
}

// Finds the pixels, as left, top, right and bottom, that the pools may read from screen textures.
// It projects the eight corners of each pool's box, takes the bounds of them all and widens these
// by the reach. An empty result means that no limit can be given and the whole picture must be
// drawn, so every doubtful case returns it.
std::optional<std::array<int, 4>> PoolReadRect(const RenderPass& pass, const ShaderItemList& pools,
                                               int reachX, int reachY) {
  const PassViewport& viewport = pass.viewport;
  // The mapping to pixels below holds just for a viewport that covers the whole picture from its
  // corner, so any other viewport gives no rectangle.
  if (pools.Empty() || pass.width < 1 || pass.height < 1 || viewport.x != 0.0f ||
      viewport.y != 0.0f || viewport.width != static_cast<float>(pass.width) ||
      viewport.height != static_cast<float>(pass.height))
    return std::nullopt;
  // The bounds start crossed, each at the opposite edge of the screen, so that any corner on the
  // screen moves them. For a pool wholly off to the right, `left` stays at 1, the right edge, and
  // the rectangle shrinks to a strip there.
  float left = 1.0f;
  float top = 1.0f;
  float right = -1.0f;
  float bottom = -1.0f;
  for (const ShaderItem* entry = pools.Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const WaterPoolItem&>(*entry);
    const Box3 box{item.boxMin[0], item.boxMin[1], item.boxMin[2],
                   item.boxMax[0], item.boxMax[1], item.boxMax[2]};
    // One pool of unknown extent could lie anywhere, so it cancels the limit for all of them.
    if (box.IsEmpty()) return std::nullopt;
    Point3 corners[8];
    box.GetCorners(corners);
    for (const Point3& corner : corners) {
      // With w at 1 the corner counts as a point, so the matrix's translation applies to it.
      Float4 clip{corner.x, corner.y, corner.z, 1.0f};
      pass.viewProjection.TransformFloat4(clip);
      // A corner at or behind the eye has no place on the screen.
      if (!(clip.w > 1e-3f)) return std::nullopt;
      // Dividing by w gives coordinates that run from -1 to 1 across the screen and beyond that
      // range outside it.
      const float x = clip.x / clip.w;
      const float y = -clip.y / clip.w;  // rows run down
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Maps -1..1 to 0..width: at a width of 1920, -0.5 becomes 480 and 0.25 becomes 1200.
  const auto column = [&](float ndc) {
    return (ndc + 1.0f) * 0.5f * static_cast<float>(pass.width);
  };
  const auto row = [&](float ndc) { return (ndc + 1.0f) * 0.5f * static_cast<float>(pass.height); };
  const auto clampTo = [](float value, int limit) {
    // Clamping as a float comes before the conversion, because a corner close to the eye can
    // project to a value too large for an int.
    return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(limit)));
  };
  // The near edges round down and the far ones up, so no touched pixel is lost. With a width of
  // 1920 and a reach of 60, columns 480 to 1200 become 420 to 1260.
  return std::array<int, 4>{
      clampTo(std::floor(column(left)) - static_cast<float>(reachX), pass.width),
      clampTo(std::floor(row(top)) - static_cast<float>(reachY), pass.height),
      clampTo(std::ceil(column(right)) + static_cast<float>(reachX), pass.width),
      clampTo(std::ceil(row(bottom)) + static_cast<float>(reachY), pass.height)};
}

namespace {

// How far a surface refracts the copy, in pixels of a picture `size` pixels across: 3 % of the
// picture (the largest slope), and the filter's neighbour and a rounding on top.
int RefractionReach(int size) {
  // A width of 1920 gives 57.6, rounded up to 58, plus 2: 60 pixels.
  return static_cast<int>(std::ceil(0.03f * static_cast<float>(size))) + 2;
}

// The same part of the picture at half size, widened by the half-size mask blur's reach (its 15
// taps, seven each way) and the filter's neighbour.
std::array<int, 4> HalfSizeRect(const std::array<int, 4>& rect, int halfWidth, int halfHeight) {
  constexpr int kBlurReach = 7 + 2;
  // The near edges halve downwards and the far ones upwards, then both widen by 9: columns 420 to
  // 1261 become 201 to 640. The results are held within the half-size picture.
  return {std::max(rect[0] / 2 - kBlurReach, 0), std::max(rect[1] / 2 - kBlurReach, 0),
          std::min((rect[2] + 1) / 2 + kBlurReach, halfWidth),
          std::min((rect[3] + 1) / 2 + kBlurReach, halfHeight)};
}

// Draws go to one part of the picture for the scope's life, when it is given one.
class DrawLimitScope {
 public:
  // Without a rectangle neither end of the scope touches the draw limit, so passing an empty value
  // means drawing to the whole picture.
  explicit DrawLimitScope(const std::optional<std::array<int, 4>>& rect) : on_(rect.has_value()) {
    if (on_) gpu::LimitDraws(rect);
  }
  ~DrawLimitScope() {
    // Lifting the limit in the destructor ties it to the enclosing block, so it can't leak into
    // the surface draws that follow.
    if (on_) gpu::LimitDraws(std::nullopt);
  }
  // A copy would lift the limit when it died, while the first scope was still meant to hold it.
  DrawLimitScope(const DrawLimitScope&) = delete;
  DrawLimitScope& operator=(const DrawLimitScope&) = delete;

 private:
  bool on_;
};

}  // namespace

// ---- Pool mask.

WaterPoolMaskShader::WaterPoolMaskShader() : Shader("data\\shaders\\waterpoolmask.glsl") {
  // The test against the scene's depth keeps pools hidden behind other things out of the mask;
  // nothing is written to the depth.
  depthState = {true, false, gpu::Compare::kLess};
  // Red and blue are closed to writes, so the pools change just the other two channels of the
  // mask.
  blendState.targets[0].writeMask = gpu::kWriteGreen | gpu::kWriteAlpha;
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> WaterPoolMaskShader::GetInputLayout() const {
  return StillWaterLayout();
}

// The caller passes in its own queue, so the pools are drawn twice from one list: here into the
// mask and later as surfaces.
void WaterPoolMaskShader::DrawMasks(const ShaderItemList& pools) {
  const RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  RenderTargetSet& set = *pass->targetSet;
  CheckReload();
  if (auto* clear = WaterEntry<ClearMaskShader>(kShaderClearMask)) {
    // The two ones stand at green and alpha, the same channels that the blend state opens.
    const float channels[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    clear->Clear(set.Mask().renderTargetView, channels);
  }
  // Bound after the clear, so that this program and its states are the ones in force for the
  // pools.
  BindPipeline(0);
  const gpu::View* targets[] = {&set.Mask().renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  for (const ShaderItem* entry = pools.Head(); entry; entry = entry->next) {
    const auto& item = static_cast<const WaterPoolItem&>(*entry);
    // The byte is scaled to 0..1, so 51 is sent as 0.2; the other three floats just fill the
    // block.
    const float block[4] = {static_cast<float>(item.mask) / 255.0f, 0.0f, 0.0f, 0.0f};
    BindStreamedBlock(1, block, sizeof(block));
    DrawSurface(inputLayout, item, 20);
  }
  gpu::SetRenderTargets({}, nullptr);
}

// ---- Pool surfaces.

WaterPoolShader::WaterPoolShader() : Shader("data\\shaders\\waterpool.glsl") {
  // Depth is tested but not written. Target 0 keeps its default blending, because the scene
  // beneath is read from the copy.
  depthState = {true, false, gpu::Compare::kLess};
  for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
  rasterState = kRasterScreenPass;
}

std::vector<gpu::VertexAttrib> WaterPoolShader::GetInputLayout() const {
  return StillWaterLayout();
}

ShaderItem* WaterPoolShader::NewItem() { return new WaterPoolItem(); }

void WaterPoolShader::Draw() {
  // Both results are cleared before the early returns, so they don't carry over from an earlier
  // draw.
  drawn = 0;
  copiedScene = false;
  if (!IsEnabled()) return;
  CheckReload();
  WaterStreamShader* streams = GetWaterStreamShader();
  const bool pools = !Queue().Empty();
  // Streams alone are reason enough to go on, since they read the scene copy made below.
  if (!pools && (!streams || streams->Queue().Empty())) return;
  RenderPass* pass = CurrentPass();
  RenderDevice* device = Device();
  if (!pass || !pass->targetSet || !device) return;
  RenderTargetSet& set = *pass->targetSet;
  // The scene copy, its caustics (in the alpha) and the blurred pool mask are read under and
  // around the pools alone, so they are drawn there only: the copy whole when streams refract
  // it too, the caustics whole when shells read them.
  const std::optional<std::array<int, 4>> reach =
      pools ? PoolReadRect(*pass, Queue(), RefractionReach(pass->width),
                           RefractionReach(pass->height))
            : std::nullopt;
  const CausticsMeshShader* shells = GetCausticsMeshShader();
  // Queued shells read the caustics outside the pools as well, which rules out the rectangle for
  // both the copy and the caustics.
  const bool shellsReadCaustics = shells && !shells->Queue().Empty();
  const bool streamsReadCopy = streams && !streams->Queue().Empty();
  // The surfaces read the lit scene while they write over it: they refract a copy.
  RenderTarget& copy = set.SecondSceneColour();
  if (CopyShader* copier = GetCopyShader()) {
    // Either other reader lifts the limit. The scope ends with this block, so the caustics choose
    // their own limit below.
    const DrawLimitScope limit(shellsReadCaustics || streamsReadCopy ? std::nullopt : reach);
    copier->Copy(copy.renderTargetView, set.sceneColour.shaderResourceView, pass->width,
                 pass->height);
    copiedScene = true;
  }
  // Cleared first, so that a missing caustics shader counts as no caustics when the items are
  // drawn.
  causticsDrawn_ = false;
  if (CausticsShader* caustics = GetCausticsShader()) {
    const DrawLimitScope limit(shellsReadCaustics ? std::nullopt : reach);
    // The caustics go into the alpha of the copy, so they must follow it; the other order would
    // overwrite them.
    caustics->Draw();
    causticsDrawn_ = caustics->drew;
  }
  // With just streams queued the groundwork is complete here, as the blurred mask is read by the
  // pool program alone.
  if (!pools) return;
  // The mask has to be full before the reduction to half size below reads it.
  if (auto* mask = WaterEntry<WaterPoolMaskShader>(kShaderWaterPoolMask)) mask->DrawMasks(Queue());
  RenderTarget& halfA = set.HalfOutput(0);
  RenderTarget& halfB = set.HalfOutput(1);
  {
    // The rectangle is converted because these targets are half as large, and widened because the
    // blur draws in pixels from around it.
    const DrawLimitScope limit(
        reach ? std::optional(HalfSizeRect(*reach, set.halfWidth, set.halfHeight)) : std::nullopt);
    if (auto* down = WaterEntry<CopyAAShader>(kWaterMaskDown))
      down->Copy(halfA.renderTargetView, set.Mask().shaderResourceView, set.halfWidth,
                 set.halfHeight);
    // The blur reads the reduced mask from the first half-size target and uses the second on the
    // way; the pools then sample the first.
    if (auto* blur = WaterEntry<BlurShader>(kWaterMaskBlur))
      blur->Blur(halfA.renderTargetView, halfA.shaderResourceView, halfA.shaderResourceView,
                 halfB.renderTargetView, halfB.shaderResourceView, set.halfWidth, set.halfHeight,
                 1);
  }
  // The steps above drew to other targets and at half size, so the pass is applied again before
  // the pools' own pipeline is bound.
  RenderPass::Apply(pass);
  BindPipeline(0);
  // Replaces the pipeline's raster state for the mirror pass, hence its place after BindPipeline.
  if (pass->mask == kRenderMirror) gpu::SetRasterState(device->GetCullState(1));
  BindSunShadows(kPoolShadowMaps);
  BindDeviceSampler(kPoolSceneCopy, SamplerKind::kLinearClamp);
  BindDeviceSampler(kPoolReflection, SamplerKind::kLinearClamp);
  BindDeviceSampler(kPoolProbe, SamplerKind::kAnisotropicClamp);
  BindDeviceSampler(kPoolWaves, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(kPoolRipples, SamplerKind::kLinearClamp);
  BindDeviceSampler(kPoolDepth, SamplerKind::kPointClamp);
  BindDeviceSamplers(kPoolShadowMaps, 4, SamplerKind::kShadowComparison);
  BindDeviceSampler(kPoolMask, SamplerKind::kLinearClamp);
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  // The scene's depth is bound as a target for testing, while the program reads distances from the
  // separate linear depth texture.
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  gpu::BindTexture(kPoolSceneCopy, &copy.shaderResourceView);
  gpu::BindTexture(kPoolReflection, &set.Reflection().shaderResourceView);
  gpu::BindTexture(kPoolProbe, UsableWaterView(ProbeView(*pass)));
  gpu::BindTexture(kPoolWaves, DefaultTextureView(kDefaultWaterWaves));
  gpu::BindTexture(kPoolDepth, &set.LinearDepth().shaderResourceView);
  gpu::BindTexture(kPoolMask, &halfA.shaderResourceView);
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    DrawItem(static_cast<const WaterPoolItem&>(*entry));
  // Clears all eleven units, so the copy, the masks and the shadow maps can be rendered to again
  // by later passes.
  UnbindTextureUnits(0, kPoolUnits);
  gpu::SetRenderTargets({}, nullptr);
}

void WaterPoolShader::DrawItem(const WaterPoolItem& item) {
  WaterPoolParms parms = MakeWaterPoolParms(item);
  // Tells the program whether the alpha of the scene copy holds caustics in this draw.
  parms.caustics = causticsDrawn_ ? 1.0f : 0.0f;
  BindSimulation(kPoolRipples, item.simulation);
  if (WireframeDisplay()) {
    // WireframeDisplay has already made sure of the device, so it is used here without a further
    // test.
    gpu::SetRasterState(Device()->GetRasterState(kRasterWireframe));
    StoreWireColour(parms.colour);
  }
  // The block is sent after the wireframe colour has been stored; block 3 is left alone, as it
  // holds the sun's shadow values for all items.
  BindStreamedBlock(2, &parms, sizeof(parms));
  DrawSurface(inputLayout, item, 20);
  ++drawn;
}

// ---- Stream surfaces.

WaterStreamShader::WaterStreamShader() : Shader("data\\shaders\\waterstream.glsl") {
  // Streams blend over the scene, unlike pools, and pass false so that their alpha channel is not
  // blended the same way as their colour.
  SetBlendedWaterStates(*this, false);
}

std::vector<gpu::VertexAttrib> WaterStreamShader::GetInputLayout() const {
  return FlowingWaterLayout();
}

ShaderItem* WaterStreamShader::NewItem() { return new WaterStreamItem(); }

void WaterStreamShader::Draw() {
  drawn = 0;
  // A null pass ends the draw with the counter at 0.
  RenderPass* pass = BeginTargetDraw();
  if (!pass) return;
  RenderTargetSet& set = *pass->targetSet;
  BindPipeline(0);
  BindSunShadows(kStreamShadowMaps);
  BindDeviceSampler(kStreamSceneCopy, SamplerKind::kLinearClamp);
  BindDeviceSampler(kStreamProbe, SamplerKind::kAnisotropicClamp);
  BindDeviceSampler(kStreamMask, SamplerKind::kLinearClamp);
  BindDeviceSampler(kStreamWaves, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(kStreamRipples, SamplerKind::kLinearClamp);
  BindDeviceSampler(kStreamDepth, SamplerKind::kPointClamp);
  BindDeviceSamplers(kStreamShadowMaps, 4, SamplerKind::kShadowComparison);
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  // This copy is not made here: it is the one the pool draw leaves in the second scene colour, so
  // that draw has to come first.
  gpu::BindTexture(kStreamSceneCopy, &set.SecondSceneColour().shaderResourceView);
  gpu::BindTexture(kStreamProbe, UsableWaterView(ProbeView(*pass)));
  // Streams read the pool mask at full size and unblurred, where the pool program samples the
  // blurred half-size one.
  gpu::BindTexture(kStreamMask, &set.Mask().shaderResourceView);
  gpu::BindTexture(kStreamWaves, DefaultTextureView(kDefaultWaterWaves));
  gpu::BindTexture(kStreamDepth, &set.LinearDepth().shaderResourceView);
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next)
    DrawItem(static_cast<const WaterStreamItem&>(*entry));
  UnbindTextureUnits(0, kStreamUnits);
  gpu::SetRenderTargets({}, nullptr);
}

void WaterStreamShader::DrawItem(const WaterStreamItem& item) {
  WaterStreamParms parms = MakeWaterStreamParms(item);
  BindSimulation(kStreamRipples, item.simulation);
  // The wireframe setting holds for the whole display, so the raster state and the black texture
  // set here may stay in place for the items that follow.
  if (WireframeDisplay()) {
    gpu::SetRasterState(Device()->GetRasterState(kRasterWireframe));
    // Nothing of the scene shows through the lines.
    gpu::BindTexture(kStreamSceneCopy, DefaultTextureView(kDefaultBlack));
    StoreWireColour(parms.colour);
  }
  // `parms` is a copy, so the wire colour reaches the program without changing the queued item.
  BindStreamedBlock(2, &parms, sizeof(parms));
  DrawSurface(inputLayout, item, 36);
  ++drawn;
}

WaterPoolShader* GetWaterPoolShader() { return WaterEntry<WaterPoolShader>(kShaderWaterPool); }

WaterStreamShader* GetWaterStreamShader() {
  return WaterEntry<WaterStreamShader>(kShaderWaterStream);
}

// Makes a new shader for a table index and passes its ownership to the caller. The indices covered
// include ripples, simulation and caustics as well as the surfaces drawn here.
std::unique_ptr<Shader> MakeWaterShader(int index) {
  switch (index) {
    case kShaderWaterRipple:
      return std::make_unique<WaterRippleShader>();
    case kShaderWaterSim:
      return std::make_unique<WaterSimShader>();
    case kShaderWaterPool:
      return std::make_unique<WaterPoolShader>();
    case kShaderWaterStream:
      return std::make_unique<WaterStreamShader>();
    case kShaderWaterPoolMask:
      return std::make_unique<WaterPoolMaskShader>();
    case kShaderWaterSheet:
      return std::make_unique<WaterSheetShader>();
    case kShaderWaterDecal:
      return std::make_unique<WaterDecalShader>();
    case kShaderWaterSpa:
      return std::make_unique<WaterSpaShader>();
    case kShaderWaterCurtain:
      return std::make_unique<WaterCurtainShader>();
    case kShaderCaustics:
      return std::make_unique<CausticsShader>();
    default:
      // An index that is not a water shader gives null, so the caller can tell that it has to look
      // elsewhere.
      return nullptr;
  }
}

}  // namespace caldrix
