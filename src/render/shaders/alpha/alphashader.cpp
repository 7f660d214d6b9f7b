/*
 * Draws the see-through items of a pass as one list over the lit scene colour, farthest first.
 * Children fill items and queue them on the parent, whose Append only notes when one arrives out
 * of order; Draw or Items then sorts the queue once. Draw binds the inputs the children share,
 * walks the queue and hands each item to the child that made it, switching state only where
 * neighbours differ. Items of different children interleave, so a child must expect, when
 * BindState is called, that texture slots 0 and 1 and block 1 hold another child's data.
 */
#include "render/shaders/alpha/alphashader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/rendertarget.h"
#include "render/shaders/alpha/fireshader.h"
#include "render/shaders/alpha/particleshader.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/post/posteffects.h"
#include "render/textures/cubetex.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Pixel slots the parent fills for every child: 0 and 1 are the children's own.
constexpr uint32_t kAlphaProbeSlot = 2;
constexpr uint32_t kAlphaBrdfSlot = 3;
constexpr uint32_t kAlphaIrradianceSlot = 4;
constexpr uint32_t kAlphaShadowMapSlot = 5;  // four maps
// First slot after the four shadow maps: 5 + 4 = 9. Another map there would collide with it.
constexpr uint32_t kAlphaSceneDepthSlot = 9;
// How many slots, counted from 0, Draw unbinds at its end; it must stay above the highest slot
// bound, 9 here.
constexpr uint32_t kAlphaBoundSlots = 12;

// A depth that is not a number compares false with everything, which would break the strict
// ordering std::stable_sort needs, so it is caught here and treated like the "last" marker.
bool DrawsLast(const ShaderItem* item) {
  return item->sortDepth == kUnsortedInstanceable || std::isnan(item->sortDepth);
}

// Drawing order: decreasing depth; the "last" items after every other.
bool AlphaDrawsBefore(const ShaderItem* a, const ShaderItem* b) {
  // Two "last" items count as equal, so the stable sort keeps their queue order: depths 5, NaN, 9
  // are drawn as 9, 5, NaN.
  if (DrawsLast(a) || DrawsLast(b)) return !DrawsLast(a) && DrawsLast(b);
  return a->sortDepth > b->sortDepth;
}

gpu::BlendState AlphaBlend(int mode) {
  using F = gpu::BlendFactor;
  gpu::BlendState state;
  gpu::TargetBlend& target = state.targets[0];
  switch (mode) {
    case kAlphaBlendAlpha:
      target = AlphaBlending();
      break;
    case kAlphaBlendAdditive:
      target = Blending(F::kOne, F::kOne, F::kZero, F::kZero);
      break;
    case kAlphaBlendMultiply:
      // The source only scales what is there: 0.5 over 0.8 leaves 0.4.
      target = Blending(F::kZero, F::kSrcColour, F::kZero, F::kOne);
      break;
    // With source 0.3, alpha 0.25 and destination 0.8 the result is 0.3 + 0.75 x 0.8 = 0.9; with
    // alpha 0 the source is simply added. Both mode numbers give the same factors, yet Draw
    // compares the numbers, so going from one to the other still counts as a blend change.
    case kAlphaBlendPremultiplied:
    case kAlphaBlendPremultiplied2:
      target = Blending(F::kOne, F::kInvSrcAlpha, F::kZero, F::kZero);
      break;
    default:
      break;
  }
  return state;
}

// Turns a view that exists but holds nothing into null, so that callers can bind the result or
// test it for a fallback with one check.
const gpu::View* UsableView(const gpu::View* view) { return view && *view ? view : nullptr; }

float AlphaDimAmount() {
  const RenderDevice* device = Device();
  return device && device->dimDepth > 0 ? 8.0f / 255.0f : 0.0f;
}

// The sun's shadow block for the see-through programs (pixel block 3): the cascades when the
// frame has them and the pass shows sun shadows, else a block of size 0, which the programs
// read as "lit everywhere".
void BindAlphaSunShadows(const RenderPass& pass) {
  auto* shadows = dynamic_cast<SunShadowShader*>(GetShader(kShaderSunShadow));
  if (shadows && shadows->shadowReady && (pass.options.passSwitches & kEffectSunShadows)) {
    shadows->UploadParms();
    shadows->BindShadowMaps(kAlphaShadowMapSlot);
    return;
  }
  const SunShadowParms none{};
  BindStreamedBlock(3, &none, sizeof(none));
  // Empties slots 5 to 8 as well, so that no map from an earlier pass stays bound beside the zero
  // block.
  for (uint32_t i = 0; i < 4; ++i) gpu::BindTexture(kAlphaShadowMapSlot + i, nullptr);
}

// Whether the fog pass, drawn before the see-through items, fogged this pass's scene (pixel
// block 2): the see-through programs then fog their surfaces alike.
void BindAlphaFog() {
  const Shader* fog = GetShader(kShaderFog);
  const float block[4] = {fog && fog->IsEnabled() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
  BindStreamedBlock(2, block, sizeof(block));
}

}  // namespace

// ---- Parent.

AlphaShader::AlphaShader()
    : ParentShader(kShaderAlphaParent, "[AlphaParent]", "alpha", kAlphaFirstChild,
                   kAlphaLastChild) {
  depthStates_[kAlphaDepthOff] = {false, false, gpu::Compare::kAlways};
  depthStates_[kAlphaDepthTest] = {true, false, gpu::Compare::kLessEqual};
  depthStates_[kAlphaDepthTestWrite] = {true, true, gpu::Compare::kLessEqual};
  // The stencil test here only marks: with compare "always" it rejects nothing, and the reference
  // value 1 that Draw passes replaces the stored value where a pixel also passes the depth test.
  gpu::StencilState mark;
  mark.enabled = true;
  mark.readMask = 0x00;
  mark.writeMask = 0xFF;
  mark.compare = gpu::Compare::kAlways;
  mark.passOp = gpu::StencilOp::kReplace;
  stencilStates_[kAlphaDepthOff] = {};
  stencilStates_[kAlphaDepthTest] = mark;
  stencilStates_[kAlphaDepthTestWrite] = mark;
  for (int mode = 0; mode < kAlphaBlendModes; ++mode)
    blendStates_[static_cast<size_t>(mode)] = AlphaBlend(mode);
}

// Comparing with the tail alone is enough: while the flag is clear the queue is in order, so an
// item that need not precede the tail belongs at the end. Depths 9, 5, 7 set the flag at 7; an
// equal depth does not, and stays behind the earlier item.
void AlphaShader::Append(ShaderItem* item) {
  ShaderItemList& queue = MutableQueue();
  const ShaderItem* tail = queue.Tail();
  // In order as long as items come farthest first; anything else waits for one stable sort,
  // so a frame of n items costs n log n.
  if (tail && AlphaDrawsBefore(item, tail)) unsorted_ = true;
  queue.PushBack(item);
}

// Const so that Items can order the queue on demand, hence the mutable flag and the cast. The
// queue is emptied into an array, sorted and refilled with the same items.
void AlphaShader::Sort() const {
  if (!unsorted_) return;
  unsorted_ = false;
  auto& queue = const_cast<AlphaShader*>(this)->MutableQueue();
  std::vector<ShaderItem*> items;
  items.reserve(queue.Count());
  while (ShaderItem* item = queue.PopFront()) items.push_back(item);
  std::stable_sort(items.begin(), items.end(), AlphaDrawsBefore);
  for (ShaderItem* item : items) queue.PushBack(item);
}

const ShaderItemList& AlphaShader::Items() const {
  Sort();
  return Queue();
}

AlphaChildShader* AlphaShader::Child(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(children.size())) return nullptr;
  // The cast also gives null for an empty entry or a shader of another class; Draw skips items of
  // such a slot without counting them.
  return dynamic_cast<AlphaChildShader*>(children[static_cast<size_t>(slot)]);
}

void AlphaShader::Draw() {
  // Cleared before the early returns, so a draw that is skipped reports zeros rather than the
  // previous numbers.
  lastDraw = {};
  if (Queue().Empty() || !IsEnabled()) return;
  RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (!device || !pass || !pass->targetSet) return;
  // Items may still be in arrival order here; the loop below reads the queue directly and relies
  // on this sort.
  Sort();
  CheckReload();
  const RenderTargetSet& set = *pass->targetSet;
  const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);

  BindDeviceSampler(0, SamplerKind::kAnisotropicWrap);
  BindDeviceSampler(1, SamplerKind::kAnisotropicClamp);
  BindDeviceSampler(kAlphaProbeSlot, SamplerKind::kAnisotropicClamp);
  BindDeviceSampler(kAlphaBrdfSlot, SamplerKind::kLinearClamp);
  BindDeviceSampler(kAlphaIrradianceSlot, SamplerKind::kLinearClamp);
  for (uint32_t i = 0; i < 4; ++i)
    BindDeviceSampler(kAlphaShadowMapSlot + i, SamplerKind::kShadowComparison);
  BindDeviceSampler(kAlphaSceneDepthSlot, SamplerKind::kPointClamp);
  const LightingInputs& lighting = GetLightingInputs();
  gpu::BindTexture(
      kAlphaProbeSlot,
      UsableView(pass->probe && pass->probe->view ? pass->probe->view.get() : nullptr));
  gpu::BindTexture(kAlphaBrdfSlot, DefaultTextureView(kDefaultBrdf));
  gpu::BindTexture(kAlphaIrradianceSlot, UsableView(lighting.irradiance));
  // The scene's linear depth: the depth-stencil view itself stays bound as the target.
  gpu::BindTexture(kAlphaSceneDepthSlot, UsableView(&set.LinearDepth().shaderResourceView));
  BindAlphaSunShadows(*pass);
  BindAlphaFog();

  // Child and cull start at -1 so that the first item sets them; blend and depth start at real
  // modes, which are set below without being counted. A first symbol, alpha blended and
  // depth-tested, therefore gives one child change, no blend change and one depth change.
  int child = -1;
  int blend = kAlphaBlendAlpha;
  int depth = kAlphaDepthOff;
  int cull = -1;
  gpu::SetBlendState(blendStates_[static_cast<size_t>(blend)]);
  gpu::SetDepthState(depthStates_[static_cast<size_t>(depth)]);
  gpu::SetStencilState(stencilStates_[static_cast<size_t>(depth)], 1);
  for (ShaderItem* item = Queue().Head(); item; item = item->next) {
    AlphaChildShader* drawer = Child(item->childSlot);
    if (!drawer) continue;
    ++lastDraw.items;
    if (drawer->GetKind() != child) {
      child = drawer->GetKind();
      // Needed at every change of child, even back to one used before, since the child between has
      // replaced the program, the layout and block 1.
      drawer->BindState();
      ++lastDraw.childChanges;
    }
    // The mode indexes a fixed array, so an out-of-range value is pulled to the nearest end: 9
    // becomes 5 and -1 becomes 0. The depth mode is treated likewise.
    const int itemBlend = std::clamp(item->blendMode, 0, kAlphaBlendModes - 1);
    if (itemBlend != blend) {
      blend = itemBlend;
      gpu::SetBlendState(blendStates_[static_cast<size_t>(blend)]);
      ++lastDraw.blendChanges;
    }
    const int itemDepth = std::clamp(item->depthMode, 0, kAlphaDepthModes - 1);
    if (itemDepth != depth) {
      depth = itemDepth;
      gpu::SetDepthState(depthStates_[static_cast<size_t>(depth)]);
      // The stencil state follows the depth mode; changing one without the other would leave marks
      // missing or drawn by items of mode 0.
      gpu::SetStencilState(stencilStates_[static_cast<size_t>(depth)], 1);
      ++lastDraw.depthChanges;
    }
    if (item->cullMode != cull) {
      cull = item->cullMode;
      gpu::SetRasterState(device->GetCullState(cull));
      ++lastDraw.cullChanges;
    }
    drawer->DrawItem(*item);
  }
  // The shadow maps and the linear depth are render targets of other passes and must not stay
  // bound as inputs. Blend and stencil are put back too, but depth and raster state remain as last
  // set, so the next pass has to set its own.
  UnbindTextureUnits(0, kAlphaBoundSlots);
  gpu::SetBlendState(gpu::OpaqueBlend());
  gpu::SetStencilState({}, 0);
}

void AlphaShader::Flush() {
  // An emptied queue is in order, so the flag goes with the items.
  unsorted_ = false;
  Shader::Flush();
}

AlphaShader* GetAlphaShader() { return dynamic_cast<AlphaShader*>(GetShader(kShaderAlphaParent)); }

// ---- Meshes.

AlphaMeshShader::AlphaMeshShader(int index, std::string title, int depthMode, int blendMode,
                                 bool fadeHides)
    : AlphaChildShader("data\\shaders\\" + title + ".glsl"),
      depthMode_(depthMode),
      blendMode_(blendMode),
      index_(index),
      fadeHides_(fadeHides) {
  AddInclude("data\\shaders\\alphameshinc.glsl");
}

std::vector<gpu::VertexAttrib> AlphaMeshShader::GetInputLayout() const { return MeshInputLayout(); }

void AlphaMeshShader::Append(ShaderItem* entry) {
  auto& item = static_cast<MeshItem&>(*entry);
  // The fourth material value is the level-of-detail fade: a see-through part that is fading
  // keeps only its reflections, so the two levels do not stack their tints.
  if (fadeHides_ && item.constants.scale < 1.0f) item.constants.colour[3] = 0.0f;
  // These replace whatever modes the caller stored. The item must come from this class's NewItem,
  // as the cast above does not check it.
  item.blendMode = blendMode_;
  item.depthMode = depthMode_;
  ChildShader::Append(entry);
}

void AlphaMeshShader::BindState() {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  // Other children stream their own block 1 and bind their own texture 0. Without forgetting the
  // remembered values, DrawItem could find them unchanged and draw with another child's data.
  parms.Reset();
}

const gpu::View* AlphaMeshShader::SecondView(const MeshItem& item) const {
  return item.textures[2] ? item.textures[2].get() : &DefaultWhiteTexture();
}

void AlphaMeshShader::DrawItem(ShaderItem& entry) {
  const auto& item = static_cast<const MeshItem&>(entry);
  // Neighbouring items with equal constants share one upload; Take also remembers the new values
  // for the next comparison.
  if (parms.Take(item.constants)) {
    BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
    ++constantUploads;
  }
  const gpu::View* views[3] = {item.textures[0] ? item.textures[0].get() : &DefaultWhiteTexture(),
                               item.textures[1] ? item.textures[1].get() : &DefaultBumpTexture(),
                               SecondView(item)};
  // Views are compared by address, so the defaults must be the same objects on each call for the
  // rebind to be skipped. Slot 1 receives views[2], the choice of SecondView.
  if (views[0] != parms.textures[0] || views[1] != parms.textures[1] ||
      views[2] != parms.textures[2]) {
    ++textureRebinds;
    gpu::BindTexture(0, views[0]);
    gpu::BindTexture(1, views[2]);
    for (int i = 0; i < 3; ++i) parms.textures[i] = views[i];
  }
  DrawMeshInstances(inputLayout, item);
}

AlphaMirrorShader::AlphaMirrorShader()
    : AlphaMeshShader(kShaderAlphaMirror, "alphamirror", kAlphaDepthTest, kAlphaBlendAlpha, false) {
}

void AlphaMirrorShader::Append(ShaderItem* entry) {
  auto& item = static_cast<MeshItem&>(*entry);
  item.blendMode = kAlphaBlendAlpha;
  // Alpha 0.75 only tests depth, while 0.8 also writes it, so that a nearly opaque mirror hides
  // parts of later items that lie behind it. The base class's Append is bypassed, because it would
  // put the fixed mode back.
  item.depthMode = item.constants.colour[3] < 0.8f ? kAlphaDepthTest : kAlphaDepthTestWrite;
  ChildShader::Append(entry);
}

// The picture belongs to the pass, not to the item, so all mirrors of a pass share it; white
// stands in when there is no pass, target set or reflection.
const gpu::View* AlphaMirrorShader::SecondView(const MeshItem&) const {
  const RenderPass* pass = CurrentPass();
  const gpu::View* reflection = pass && pass->targetSet
                                    ? UsableView(&pass->targetSet->Reflection().shaderResourceView)
                                    : nullptr;
  return reflection ? reflection : &DefaultWhiteTexture();
}

// ---- Symbols.

void AlphaSymbolItem::Reset() { texture.reset(); }

AlphaSymbolShader::AlphaSymbolShader() : AlphaChildShader("data\\shaders\\alphasymbol.glsl") {}

std::vector<gpu::VertexAttrib> AlphaSymbolShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void AlphaSymbolShader::BindState() {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  if (const RenderDevice* device = Device())
    gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
}

void AlphaSymbolShader::AddItem(const Matrix& placement, const Float4& colour,
                                const Texture& symbol, const PassRect& pixelRect, float height,
                                float sortDepth) {
  auto* item = static_cast<AlphaSymbolItem*>(TakeItem());
  // Without an item the symbol is dropped silently.
  if (!item) return;
  AlphaSymbolConstants& c = item->constants;
  StoreTransposed(c.placement, placement);
  // Lighting and blending work on linear values, so the three colour channels are converted; alpha
  // is a coverage and stays as given.
  c.colour[0] = LinearChannel(colour.x);
  c.colour[1] = LinearChannel(colour.y);
  c.colour[2] = LinearChannel(colour.z);
  c.colour[3] = colour.w;
  c.dim = AlphaDimAmount();
  c.unused[0] = c.unused[1] = c.unused[2] = 0.0f;
  item->texture = symbol.view;
  item->pixelRect = pixelRect;
  item->height = height;
  AppendSorted(item, kAlphaBlendAlpha, kAlphaDepthTest, sortDepth);
}

void AlphaSymbolShader::DrawItem(ShaderItem& entry) {
  const auto& item = static_cast<const AlphaSymbolItem&>(entry);
  // Uploaded for each symbol without comparing, so BindState has no remembered values to reset.
  BindStreamedBlock(1, &item.constants, sizeof(item.constants));
  gpu::BindTexture(0, item.texture ? item.texture.get() : &DefaultWhiteTexture());
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
}

std::unique_ptr<Shader> MakeAlphaShader(int index) {
  switch (index) {
    case kShaderAlphaParent:
      return std::make_unique<AlphaShader>();
    case kShaderAlphaMesh:
      return std::make_unique<AlphaMeshShader>(index, "alphamesh", kAlphaDepthTest,
                                               kAlphaBlendPremultiplied2, true);
    case kShaderAlphaMirror:
      return std::make_unique<AlphaMirrorShader>();
    case kShaderAlphaMeshMod:
      return std::make_unique<AlphaMeshShader>(index, "alphameshmod", kAlphaDepthTest,
                                               kAlphaBlendMultiply, false);
    case kShaderAlphaMeshUI:
      // The only mesh child with depth off: its items ignore the scene's depth and leave the
      // stencil unmarked, though they still take their place in the sorted list.
      return std::make_unique<AlphaMeshShader>(index, "alphameshui", kAlphaDepthOff,
                                               kAlphaBlendAlpha, false);
    case kShaderAlphaSymbol:
      return std::make_unique<AlphaSymbolShader>();
    case kShaderParticle:
      return std::make_unique<ParticleShader>();
    case kShaderFire:
      return std::make_unique<FireShader>();
    default:
      return nullptr;
  }
}

}  // namespace caldrix
