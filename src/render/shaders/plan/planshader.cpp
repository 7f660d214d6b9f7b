/*
 * Collects the items of the 2D plan in six lists, orders them and draws them through child shaders
 * with as few state changes and draws as their order allows. A child's AddItem takes an item from
 * its pool and files it with the parent's Append; Draw sorts, assigns the plant mass ids, then
 * walks the lists, setting state when it differs and calling Begin and DrawItem. Children may hold
 * items back in a run, which FlushRun must draw before state changes. Shapes, wide lines and
 * gradients share the parent's geomRun, while symbols, sprites and text gather their own. Flush
 * returns the items to their pools.
 */
#include "render/shaders/plan/planshader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <typeinfo>

#include "foundation/hash64.h"
#include "foundation/log.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/gpupipeline.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/rendertarget.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

// Read when an item is filled, not when it is drawn: 8 / 255 (about 0.031) while the device's dim
// depth is above 0. A later change of the depth leaves queued items as they are.
float PlanDimAmount() {
  const RenderDevice* device = Device();
  return device && device->dimDepth > 0 ? 8.0f / 255.0f : 0.0f;
}

namespace {

void StoreLinearColour(const Float4& colour, float out[4]) {
  out[0] = LinearChannel(colour.x);
  out[1] = LinearChannel(colour.y);
  out[2] = LinearChannel(colour.z);
  out[3] = colour.w;
}

// Bound once per Draw for the children, which do not need to set samplers 0 and 1 themselves. The
// device's quality mode picks the bank.
void BindAnisotropicSamplers() {
  const RenderDevice* device = Device();
  if (!device) return;
  const bool bank = device->highQualityMode;
  gpu::BindSampler(0, &device->GetSampler(bank, SamplerKind::kAnisotropicWrap));
  gpu::BindSampler(1, &device->GetSampler(bank, SamplerKind::kAnisotropicClamp));
}

void BindScreenQuad(const gpu::VertexLayout& layout) {
  if (const RenderDevice* device = Device())
    gpu::BindVertexBuffer(layout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
}

template <class T>
T* TakeTyped(Shader* shader) {
  // The cast is unchecked, so T must be the item type this shader makes. A null item passes
  // through, and the callers then drop the draw.
  return static_cast<T*>(shader->TakeItem());
}

// Drawing order of the sorted lists: descending depth, NaN last.
bool DepthDrawsBefore(float a, float b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

bool DrawsBefore(const ShaderItem* a, const ShaderItem* b) {
  return DepthDrawsBefore(a->sortDepth, b->sortDepth);
}

gpu::BlendState PlanBlend(int mode) {
  using F = gpu::BlendFactor;
  gpu::BlendState state;
  gpu::TargetBlend& target = state.targets[0];
  switch (mode) {
    case kPlanBlendAlpha:
      target = AlphaBlending();
      break;
    case kPlanBlendAdditive:
      target = Blending(F::kOne, F::kOne, F::kOne, F::kOne);
      break;
    case kPlanBlendPremultiplied:
      target = Blending(F::kOne, F::kInvSrcAlpha, F::kZero, F::kZero);
      break;
    case kPlanBlendBrighten:
      // Adds source times target to the target, so it can only brighten for colours from 0 up: a
      // source of 0.5 over 0.4 gives 0.4 + 0.2 = 0.6.
      target = Blending(F::kDestColour, F::kOne, F::kOne, F::kOne);
      break;
    default:  // 0, and the empty slots 3 and 4
      break;
  }
  return state;
}

}  // namespace

// ---- Children.

PlanChildShader::PlanChildShader(int index, std::string name, std::string sourceFile)
    : ChildShader(std::move(sourceFile)), index_(index), name_(std::move(name)) {}

void PlanChildShader::Begin() { BindProgram(); }

void PlanChildShader::BindProgram() const {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
}

// ---- Parent.

namespace {

// A plant symbol that draws nothing in the part of a frame drawn again: leaving it out leaves
// every pixel of the part as it is (the ids it would write lie outside it; the symbols after it
// that share its mass read them only where it drew).
bool OutsidePart(const ShaderItem& item, const RenderPass& pass,
                 const std::optional<PassRect>& part) {
  if (!part || item.childSlot != kPlantSymbolSlot) return false;
  PassRect rect;
  // An item that cannot tell its rectangle is kept. Right and bottom are exclusive, so rectangles
  // that merely share an edge count as apart.
  if (!item.DrawnRect(pass, rect)) return false;
  return rect.right <= part->left || rect.left >= part->right || rect.bottom <= part->top ||
         rect.top >= part->bottom;
}

}  // namespace

PlanShader::PlanShader()
    : ParentShader(kShaderPlanParent, "[PlanParent]", "Plan", kPlanFirstChild, kPlanLastChild) {
  // Indexed by an item's depthMode: no test, a test without writes, and a test that writes. The
  // middle one accepts equal depth, the last one does not.
  depthStates_[0] = {false, false, gpu::Compare::kAlways};
  depthStates_[1] = {true, false, gpu::Compare::kLessEqual};
  depthStates_[2] = {true, true, gpu::Compare::kLess};
  for (int mode = 0; mode < kPlanBlendModes; ++mode)
    blendStates_[static_cast<size_t>(mode)] = PlanBlend(mode);
}

// Files by exact comparison with the four marker depths: lists 0 and 1 are drawn first, 4 and 5
// last and without depth, each in queue order. Other depths go to list 3 for plant symbols and to
// list 2 for the rest, and those two are sorted.
void PlanShader::Append(ShaderItem* item) {
  massIdsAssigned_ = false;
  const float depth = item->sortDepth;
  if (depth == kPlanFirst) {
    lists_[0].PushBack(item);
  } else if (depth == kPlanSecond) {
    lists_[1].PushBack(item);
  } else if (depth == kPlanLast) {
    item->depthMode = kPlanDepthOff;
    lists_[4].PushBack(item);
  } else if (depth == kPlanVeryLast) {
    item->depthMode = kPlanDepthOff;
    lists_[5].PushBack(item);
  } else {
    const size_t list = item->childSlot == kPlantSymbolSlot ? 3 : 2;
    ShaderItem* tail = lists_[list].Tail();
    if (tail && DrawsBefore(tail, item)) {
      // Keeps the list in order; anything else waits for the sort.
    } else if (tail && !(std::isnan(item->sortDepth) || item->sortDepth == tail->sortDepth)) {
      // Depths 5, 3 keep the order, and a following 4 marks the list for sorting. A NaN is always
      // in order at the end, because NaN draws last.
      unsorted_[list] = true;
    }
    lists_[list].PushBack(item);
    FiledItems& filed = filed_[list - 2];
    // `filed` mirrors the list, item by item, so that the sort need not walk the chain. A sort
    // depth changed after this point would go unnoticed.
    if (filed.known) {
      filed.items.push_back(item);
      filed.depths.push_back(item->sortDepth);
    }
  }
}

// Const because it changes mutable caches only; it can therefore run on each read. A list that was
// filed in order costs one test.
void PlanShader::SortLists() const {
  for (int index : {2, 3}) {
    if (!unsorted_[index]) continue;
    unsorted_[index] = false;
    ShaderItemList& list = lists_[static_cast<size_t>(index)];
    SortOrder& order = sortOrders_[static_cast<size_t>(index - 2)];
    FiledItems& filed = filed_[static_cast<size_t>(index - 2)];
    if (!filed.known) {
      filed.items.clear();
      filed.depths.clear();
      for (ShaderItem* item = list.Head(); item; item = item->next) {
        filed.items.push_back(item);
        filed.depths.push_back(item->sortDepth);
      }
      filed.known = true;
    }
    // A still plan queues its items in the same order at the same depths frame after frame:
    // the same depths, bit for bit, sort into the same order.
    const std::vector<float>& depths = filed.depths;
    // Comparing bytes makes equal NaN patterns match, which a float comparison would not. A 0
    // against a -0 differs here, which costs one needless sort and nothing else.
    const bool same = order.depths.size() == depths.size() &&
                      (depths.empty() || std::memcmp(order.depths.data(), depths.data(),
                                                     depths.size() * sizeof(float)) == 0);
    if (!same) {
      // Kept in filing order, not in sorted order, since the next frame's depths are compared in
      // that order.
      order.depths = depths;
      order.indices.resize(depths.size());
      std::iota(order.indices.begin(), order.indices.end(), uint32_t{0});
      // Stable, so items of equal depth are drawn as they were queued. Depths 3, 9, 5 give the
      // indices 1, 2, 0.
      std::stable_sort(order.indices.begin(), order.indices.end(), [&](uint32_t a, uint32_t b) {
        return DepthDrawsBefore(depths[a], depths[b]);
      });
    }
    sortedScratch_.clear();
    sortedDepths_.clear();
    for (uint32_t at : order.indices) {
      sortedScratch_.push_back(filed.items[at]);
      sortedDepths_.push_back(order.depths[at]);
    }
    list.Assign(sortedScratch_);
    // The list is in drawing order now; items filed later follow it.
    filed.items.swap(sortedScratch_);
    // Items and depths must be swapped together, as position i of one belongs to position i of the
    // other. `order.depths` is left alone for the next comparison.
    filed.depths.swap(sortedDepths_);
  }
}

const ShaderItemList& PlanShader::List(int index) const {
  SortLists();
  return lists_[static_cast<size_t>(index)];
}

ShaderItemList& PlanShader::MutableList(int index) {
  // The caller may add, remove or change symbols, so the ids are worked out anew. The order is not
  // checked again: items put out of order are drawn that way until an Append marks the list.
  massIdsAssigned_ = false;
  SortLists();
  // The caller may change the list: the sort walks it again.
  if (index == 2 || index == 3) filed_[static_cast<size_t>(index - 2)].known = false;
  return lists_[static_cast<size_t>(index)];
}

const std::vector<PlanChildShader*>& PlanShader::Drawers() const {
  // The children join as the parent loads and never leave.
  if (drawers_.size() != children.size()) {
    drawers_.clear();
    // A child of another class is kept as null instead of being left out, so that positions stay
    // equal to the items' childSlot.
    for (Shader* child : children) drawers_.push_back(dynamic_cast<PlanChildShader*>(child));
    symbolChild_ = drawers_.size() > static_cast<size_t>(kPlantSymbolSlot)
                       ? dynamic_cast<PlantSymbolShader*>(drawers_[kPlantSymbolSlot])
                       : nullptr;
  }
  return drawers_;
}

// Null for a slot out of range and for a child that is no PlanChildShader; Draw and
// AssignQueuedMassIds skip such items.
PlanChildShader* PlanShader::Child(int slot) const {
  const std::vector<PlanChildShader*>& drawers = Drawers();
  if (slot < 0 || slot >= static_cast<int>(drawers.size())) return nullptr;
  return drawers[static_cast<size_t>(slot)];
}

PlantSymbolShader* PlanShader::SymbolChild() const {
  // Called for its effect: it fills symbolChild_ when the children have changed.
  Drawers();
  return symbolChild_;
}

// The logo stamp pass draws to the scene colour without a depth buffer, the others to the set's
// colour target with depth. The symbol shader calls this again after it has drawn to its own
// targets.
void PlanShader::BindPlanTarget() const {
  const RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  const RenderTargetSet& set = *pass->targetSet;
  if (pass->mask == kRenderLogoStamp) {
    const gpu::View* targets[] = {&set.sceneColour.renderTargetView};
    CheckGpuResult(gpu::SetRenderTargets(targets, nullptr), "shader", __LINE__);
  } else {
    const gpu::View* targets[] = {&set.colour.renderTargetView};
    CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  }
}

void PlanShader::SetBlend(int mode) const {
  // Clamped, so a mode out of range picks the nearest table entry instead of reading past the
  // array.
  gpu::SetBlendState(blendStates_[static_cast<size_t>(std::clamp(mode, 0, kPlanBlendModes - 1))]);
}

int PlantMassBlendMode() {
  const Settings* settings = Settings::Global();
  return settings ? std::clamp(static_cast<int>(settings->PlantMassBlend), 0, 3) : 0;
}

// Spreads the id over four channels, highest byte first, each as n / 255. Id 258 is 0x0102 and
// becomes (0, 0, 1/255, 2/255).
Float4 PlantMassIdColour(uint32_t id) {
  return {static_cast<float>(id >> 24) / 255.0f, static_cast<float>((id >> 16) & 255) / 255.0f,
          static_cast<float>((id >> 8) & 255) / 255.0f, static_cast<float>(id & 255) / 255.0f};
}

// Numbers the symbols from `first` to the end of the list, in drawing order, and collects them in
// `symbols` for the search for read ids. Symbols with the same id belong to one mass.
void PlanShader::AssignMassIds(ShaderItem* first, std::vector<PlantSymbolItem*>& symbols) const {
  const int mode = PlantMassBlendMode();
  uint32_t counter = 0;
  float groupHeight = 0.0f;
  symbols.clear();
  for (ShaderItem* entry = first; entry; entry = entry->next) {
    if (entry->childSlot != kPlantSymbolSlot) continue;
    PlantSymbolItem& item = *static_cast<PlantSymbolItem*>(entry);
    symbols.push_back(&item);
    uint32_t id = 0;
    switch (mode) {
      case 1:
        id = 1;
        break;
      case 2:
        // A group opens at its first symbol's height and lasts until one stands more than 48 above
        // that. Heights 10, 50, 60, 20 give ids 1, 1, 2, 2: 60 is 50 above 10, and a lower symbol
        // never opens a group.
        if (counter == 0 || item.height - groupHeight > 48.0f) {
          ++counter;
          groupHeight = item.height;
        }
        id = counter;
        break;
      case 3:
        id = static_cast<uint32_t>(item.textureSerial);
        break;
      default:
        id = ++counter;
        break;
    }
    item.massId = id;
    const Float4 colour = PlantMassIdColour(id);
    item.constants.massId[0] = colour.x;
    item.constants.massId[1] = colour.y;
    item.constants.massId[2] = colour.z;
    item.constants.massId[3] = colour.w;
  }
}

void PlanShader::AssignQueuedMassIds() {
  // Append, MutableList and Flush clear the flag, so an unchanged queue is numbered once however
  // often this is called.
  if (massIdsAssigned_) return;
  massIdsAssigned_ = true;
  int child = -1;
  for (int list = 0; list < kPlanListCount; ++list) {
    for (ShaderItem* item = lists_[static_cast<size_t>(list)].Head(); item; item = item->next) {
      const PlanChildShader* drawer = Child(item->childSlot);
      if (!drawer || drawer->GetKind() == child) continue;
      child = drawer->GetKind();
      // Where the kind of child changes inside list 3, the rest of that list is numbered from this
      // item on. FindReadIds needs the ids finished, since whether a symbol must write its id
      // depends on the symbols after it. The frame key holds massId and idRead too, so it changes
      // with them.
      if (list == 3) {
        AssignMassIds(item, symbolItems_);
        PlantSymbolShader::FindReadIds(symbolItems_);
      }
    }
  }
}

// Returns before touching the device when there is nothing to draw. The lists keep their items
// afterwards; Flush is what empties them.
void PlanShader::Draw() {
  if (!IsEnabled()) return;
  bool any = false;
  for (const ShaderItemList& list : lists_) any = any || !list.Empty();
  if (!any) return;
  RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (!device || !pass) return;
  SortLists();
  AssignQueuedMassIds();
  CheckReload();
  BindAnisotropicSamplers();
  BindPlanTarget();
  // Drops what an earlier walk may have left in the shared run. The -1 values below match no mode,
  // so the first item sets its child, blend, depth and raster state.
  geomRun.Clear();
  lastDraw = {};
  int child = -1;
  int blend = -1;
  int depth = -1;
  int cull = -1;
  bool scissor = false;
  bool rasterSet = false;
  PlanChildShader* running = nullptr;
  for (int list = 0; list < kPlanListCount; ++list) {
    for (ShaderItem* item = lists_[static_cast<size_t>(list)].Head(); item; item = item->next) {
      PlanChildShader* drawer = Child(item->childSlot);
      // An item that draws nothing in the part drawn again changes no state either.
      if (!drawer || OutsidePart(*item, *pass, device->drawingPart)) continue;
      ++lastDraw.items;
      // What a child held back is drawn in the state it was given.
      if (running && (!running->SharesRunWith(*drawer) || item->blendMode != blend ||
                      item->depthMode != depth || item->cullMode != cull ||
                      drawer->UsesScissor() != scissor)) {
        // Must come before the changes below: the held items need the old blend, depth and raster
        // state, and the Begin of symbols and sprites clears their run. Children that share a run
        // pass it on instead, so a line after a shape does not end it.
        running->FlushRun();
      }
      running = drawer;
      // Compared by kind, not by item: a row of items of one child gets a single Begin, and
      // children may cache bindings from one item to the next.
      if (drawer->GetKind() != child) {
        child = drawer->GetKind();
        drawer->Begin();
        ++lastDraw.childChanges;
      }
      if (item->blendMode != blend) {
        blend = item->blendMode;
        SetBlend(blend);
        ++lastDraw.blendChanges;
      }
      if (item->depthMode != depth) {
        depth = item->depthMode;
        gpu::SetDepthState(depthStates_[static_cast<size_t>(std::clamp(depth, 0, 2))]);
        gpu::SetStencilState({}, 1);
        ++lastDraw.depthChanges;
      }
      const bool scissored = drawer->UsesScissor();
      if (!rasterSet || item->cullMode != cull || scissored != scissor) {
        rasterSet = true;
        cull = item->cullMode;
        scissor = scissored;
        int mode = cull;
        // A mirrored pass turns the winding around, so modes 1 and 2 change places (3 - 1 = 2).
        // `cull` keeps the item's own mode, because that is what later items are compared with.
        if (pass->mirrored && (mode == 1 || mode == 2)) mode = 3 - mode;
        static constexpr int kPlain[3] = {1, 0, 2};
        static constexpr int kScissored[3] = {4, 3, 5};
        // The tables give raster state numbers by mode, the scissored ones three above the plain
        // ones. Mode 1 in a mirrored pass becomes 2 and picks state 2, or 5 with a scissor.
        const int index = std::clamp(mode, 0, 2);
        gpu::SetRasterState(device->GetRasterState(scissor ? kScissored[index] : kPlain[index]));
        ++lastDraw.rasterChanges;
      }
      drawer->DrawItem(*item);
    }
  }
  // The last run has no following item to end it.
  if (running) running->FlushRun();
  // The symbol, water and text children leave targets and pictures bound as textures. A view still
  // bound for reading would be in the way when a later step draws to it.
  for (uint32_t unit = 0; unit < 10; ++unit) gpu::BindTexture(unit, nullptr);
  gpu::SetBlendState(gpu::OpaqueBlend());
  total.items += lastDraw.items;
  total.childChanges += lastDraw.childChanges;
  total.blendChanges += lastDraw.blendChanges;
  total.depthChanges += lastDraw.depthChanges;
  total.rasterChanges += lastDraw.rasterChanges;
}

void PlanShader::Flush() {
  massIdsAssigned_ = false;
  for (bool& unsorted : unsorted_) unsorted = false;
  for (FiledItems& filed : filed_) {
    filed.items.clear();
    filed.depths.clear();
    // The lists end up empty, so empty arrays describe them correctly and Append can go on filing.
    // The sort orders are kept on purpose: the next frame may match them.
    filed.known = true;
  }
  for (ShaderItemList& list : lists_) {
    while (ShaderItem* item = list.PopFront()) {
      const int slot = item->childSlot;
      // An item goes back to the pool of the child it belongs to; one with a slot outside the
      // children falls to the parent's pool.
      if (slot >= 0 && slot < static_cast<int>(children.size())) {
        children[static_cast<size_t>(slot)]->ReturnItem(item);
      } else {
        ReturnItem(item);
      }
    }
  }
  Shader::Flush();
}

PlanShader* GetPlanShader() { return dynamic_cast<PlanShader*>(GetShader(kShaderPlanParent)); }

// ---- Shapes, wide lines, gradients.

void PlanShapeItem::Reset() {
  // Lets go of the shared geometry and texture, which an idle item would otherwise keep alive.
  geom.reset();
  texture.reset();
}

namespace {

// Each item names its geometry and texture: their contents are what GPU memory holds, which the
// frame key follows as a whole. A new field of an item changes its size: add it to the key.
void AddTextureToKey(Hash64& key, const TextureRef& texture) { key.AddPointer(texture.get()); }

}  // namespace

bool PlanShapeItem::AddToFrameKey(Hash64& key) const {
  // A derived item may hold fields this key does not know. The type test makes it answer false
  // unless it overrides the method.
  return typeid(*this) == typeid(PlanShapeItem) && AddShapeToKey(key);
}

bool PlanShapeItem::AddToPanKey(Hash64& key, const RenderPass&, PassPoint&) const {
  // The fields of the key do not depend on where the camera stands, so the plain frame key serves
  // and `place` is left untouched.
  return AddToFrameKey(key);
}

bool PlanShapeItem::AddShapeToKey(Hash64& key) const {
  static_assert(sizeof(PlanShapeItem) == 160, "a new field: add it to the frame key");
  key.Add(constants);
  key.AddPointer(geom.get());
  if (geom) {
    key.Add(geom->vertexCount);
    key.Add(geom->indexCount);
  }
  key.Add(vertexCount);
  key.Add(indexCount);
  AddTextureToKey(key, texture);
  return true;
}

void PlanShapeParms::Reset() {
  // With no texture recorded, the next BindRunTexture binds even if the view is the one used last.
  valid = false;
  texture = nullptr;
}

PlanGeomShader::PlanGeomShader(int index, std::string name, std::string sourceFile,
                               gpu::Topology topology, bool indexed)
    : PlanChildShader(index, std::move(name), std::move(sourceFile)),
      topology_(topology),
      indexed_(indexed) {}

std::vector<gpu::VertexAttrib> PlanGeomShader::GetInputLayout() const {
  std::vector<gpu::VertexAttrib> layout = ScreenQuadLayout();
  // The item's values: texture-coordinate rows, colour, then dim and gradient.
  layout.push_back({2, 1, 4, gpu::AttribType::kFloat, 0});
  // Offsets are bytes and follow StorePlanGeomValues: three groups of four floats and one of two,
  // 56 bytes a vertex.
  layout.push_back({3, 1, 4, gpu::AttribType::kFloat, 16});
  layout.push_back({4, 1, 4, gpu::AttribType::kFloat, 32});
  layout.push_back({5, 1, 2, gpu::AttribType::kFloat, 48});
  return layout;
}

void PlanGeomShader::Begin() {
  BindProgram();
  // Leaves the shared geomRun alone, since it may still hold items of the sibling that drew
  // before.
  parms.Reset();
}

bool PlanGeomShader::Load(ShaderLoadMode mode) {
  if (!Shader::Load(mode)) return false;
  // Three programs come from one source: the plain one, one for runs that mix gradients with other
  // items, and one that reads no texture. Loading fails when one of them does.
  std::vector<ShaderDefine> mixed = Defines();
  std::vector<ShaderDefine> untextured = mixed;
  mixed.push_back({"kMixedRun", "1"});
  untextured.push_back({"kUntextured", "1"});
  return CompileProgram(mode, mixed, mixedProgram) &&
         CompileProgram(mode, untextured, untexturedProgram);
}

void PlanGeomShader::DrawRun(PlanGeomRun& run) {
  // Each child's own program draws a run of its kind only (gradients or not); the mixed one
  // draws any run. With the white texture bound, every item reads white (a ramp of one white
  // texel too), so the untextured program draws any run.
  const bool white = parms.texture == &DefaultWhiteTexture();
  const bool own = !white && !run.Mixed() && run.HasGradients() == gradient_;
  if (white) {
    gpu::UseProgram(untexturedProgram);
    ++untexturedRuns;
  } else if (!own) {
    gpu::UseProgram(mixedProgram);
  }
  run.Draw(inputLayout);
  if (!own) gpu::UseProgram(program);
}

bool PlanGeomShader::SharesRunWith(const PlanChildShader& next) const {
  // Shapes, wide lines and gradients fill the same geomRun, so a change among them need not draw
  // it. Whichever is current when the run ends draws it.
  return dynamic_cast<const PlanGeomShader*>(&next) != nullptr;
}

void PlanGeomShader::BindRunTexture(const gpu::View* texture) {
  if (texture == parms.texture) return;
  gpu::BindTexture(0, texture);
  parms.texture = texture;
}

void FillPlanGeomItem(PlanShapeItem& item, std::shared_ptr<const RenderGeom> geom,
                      TextureRef texture, const Float4& colour, const Matrix& textureMatrix) {
  PlanShapeConstants& c = item.constants;
  for (int row = 0; row < 4; ++row) {
    // Columns 0 and 1 of the matrix become two rows, so that each texture coordinate is one dot
    // product.
    c.uRow[row] = textureMatrix.m[row][0];
    c.vRow[row] = textureMatrix.m[row][1];
  }
  StoreLinearColour(colour, c.colour);
  c.dim = PlanDimAmount();
  // The frame key hashes the whole block, so leftover values from an item's earlier use would make
  // equal items differ.
  c.unused[0] = c.unused[1] = c.unused[2] = 0.0f;
  // Read before the geometry is moved away on the lines below. Null geometry gives counts of 0,
  // and DrawItem skips such an item.
  item.vertexCount = geom ? geom->vertexCount : 0;
  item.indexCount = geom ? geom->indexCount : 0;
  item.geom = std::move(geom);
  item.texture = std::move(texture);
}

void PlanGeomShader::AddItem(std::shared_ptr<const RenderGeom> geom, TextureRef texture,
                             const Float4& colour, const Matrix& textureMatrix, int depthMode,
                             float sortDepth) {
  auto* item = TakeTyped<PlanShapeItem>(this);
  if (!item) return;
  FillPlanGeomItem(*item, std::move(geom), std::move(texture), colour, textureMatrix);
  AppendSorted(item, kPlanBlendAlpha, depthMode, sortDepth);
}

// Adds the item to the shared run, after drawing what is held when the texture differs or the run
// would grow too full. With 16000 vertices held, an item of 500 passes the limit of 16384 and
// starts a new run. An item larger than the limit still goes into an empty run whole.
void PlanGeomShader::DrawItem(ShaderItem& entry) {
  PlanShapeItem& item = static_cast<PlanShapeItem&>(entry);
  PlanShader* plan = GetPlanShader();
  if (!plan || !item.geom || !item.geom->vertexBuffer) return;
  PlanGeomRun& run = plan->geomRun;
  const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
  const auto vertices = static_cast<size_t>(std::max(item.vertexCount, 0));
  if (!run.Empty() &&
      (texture != run.texture || run.Vertices() + vertices > PlanGeomRun::kVertexLimit)) {
    FlushRun();
  }
  run.texture = texture;
  const bool wireframe = GetMeshDrawSettings().wireframe && Device();
  if (!run.Add(item, !indexed_, gradient_)) {
    // The held items come earlier in the plan, so they are drawn before the item that could not
    // join them.
    FlushRun();
    BindRunTexture(texture);
    PlanGeomRun::DrawAlone(inputLayout, item, !indexed_, gradient_, false);
    ++constantUploads;
  } else if (wireframe) {
    // The fill has to be on the target before its outline, and DrawWireframe needs the run empty
    // for the outline's own use.
    FlushRun();
  }
  if (wireframe) DrawWireframe(item);
}

void PlanGeomShader::FlushRun() {
  PlanShader* plan = GetPlanShader();
  if (!plan) return;
  PlanGeomRun& run = plan->geomRun;
  // Empty means no indices. An item with vertices but no indices leaves its vertices and its count
  // in the run, and clearing here keeps them out of the next one.
  if (run.Empty()) {
    run.Clear();
    return;
  }
  BindRunTexture(run.texture);
  DrawRun(run);
  ++constantUploads;
}

// The item's outline drawn over it with a white texture (a wide line's in white), each item
// right after its fill; the wireframe state stays for what follows, until the plan changes it.
void PlanGeomShader::DrawWireframe(const PlanShapeItem& item) {
  PlanShader* plan = GetPlanShader();
  gpu::SetRasterState(Device()->GetRasterState(6));
  // Bound before drawing because DrawRun picks the untextured program from the recorded texture.
  BindRunTexture(&DefaultWhiteTexture());
  PlanGeomRun& run = plan->geomRun;
  if (run.Add(item, !indexed_, gradient_)) {
    if (!indexed_) run.Whiten();
    DrawRun(run);
  } else {
    PlanGeomRun::DrawAlone(inputLayout, item, !indexed_, gradient_, !indexed_);
  }
  // Binds the program and layout again and forgets the texture, so the next fill binds its own.
  Begin();
}

PlanShapeShader::PlanShapeShader()
    : PlanGeomShader(95, "PlanShape", "data\\shaders\\planshape.glsl", gpu::Topology::kTriangleList,
                     true) {}

PlanWideLineShader::PlanWideLineShader()
    : PlanGeomShader(96, "PlanWideLine", "data\\shaders\\planwideline.glsl",
                     gpu::Topology::kTriangleStrip, false) {}

PlanGradientShader::PlanGradientShader()
    : PlanGeomShader(97, "PlanGradient", "data\\shaders\\plangradient.glsl",
                     gpu::Topology::kTriangleList, true) {
  // Marks the values of each vertex as a gradient's, and tells DrawRun which runs the plain
  // program may draw.
  gradient_ = true;
}

// ---- Plant symbols.

void PlantSymbolItem::Reset() { texture.reset(); }

bool PlantSymbolItem::AddToFrameKey(Hash64& key) const {
  // The bounds follow from the constants.
  static_assert(sizeof(PlantSymbolItem) == 240, "a new field: add it to the frame key");
  key.Add(constants);
  AddTextureToKey(key, texture);
  key.Add(textureSerial);
  key.Add(pixelRect);
  key.Add(height);
  key.Add(massId);
  key.Add(static_cast<int>(idRead));
  return true;
}

// The key leaves out the symbol's position and pixel rectangle and returns the position in
// `place`, so a plan that was only panned can give the same key.
bool PlantSymbolItem::AddToPanKey(Hash64& key, const RenderPass& pass, PassPoint& place) const {
  PassPoint origin;
  const float* p = constants.placement;
  // Written as a negated comparison so that a NaN is refused as well as 0 and negative values,
  // before the divisions by p[15].
  if (!PanOriginOf(pass, origin) || !(p[15] > 0.0f)) return false;
  // The quad's centre moves with the camera; its sides, turn, depth and pixels do not.
  PlantSymbolConstants fixed = constants;
  // The placement is stored transposed, so the quad's centre lies in elements 3 and 7.
  fixed.placement[3] = fixed.placement[7] = 0.0f;
  key.Add(fixed);
  AddTextureToKey(key, texture);
  key.Add(textureSerial);
  key.Add(height);
  key.Add(massId);
  key.Add(static_cast<int>(idRead));
  const PassViewport& view = pass.viewport;
  // From device coordinates (-1 to 1) to pixels, relative to the pan origin. With p[3] = 0.5,
  // p[15] = 1 and a view 800 wide at x = 0, the centre is at (0.5 + 1) * 0.5 * 800 = 600. Doubles
  // keep small fractions of a pixel.
  place.x = view.x + (p[3] / double{p[15]} + 1.0) * 0.5 * view.width - origin.x;
  place.y = view.y + (1.0 - p[7] / double{p[15]}) * 0.5 * view.height - origin.y;
  return true;
}

bool PlantSymbolBounds::Overlaps(const PlantSymbolBounds& other) const {
  // Unknown bounds count as overlapping, which costs an extra flush at worst. Edges that only
  // touch do not overlap here; the margin of ScreenQuadBoundsOf covers pixels on the edge.
  if (!bounded || !other.bounded) return true;
  return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
}

void PlantSymbolBounds::Grow(const PlantSymbolBounds& other) {
  if (!other.bounded) {
    // Once unbounded, the union stays so whatever is added later.
    bounded = false;
    return;
  }
  left = std::min(left, other.left);
  bottom = std::min(bottom, other.bottom);
  right = std::max(right, other.right);
  top = std::max(top, other.top);
}

PlantSymbolBounds PlantSymbolBoundsOf(const PlantSymbolConstants& constants) {
  return ScreenQuadBoundsOf(constants.placement);
}

PlantSymbolBounds ScreenQuadBoundsOf(const float (&placement)[16]) {
  // The program multiplies the quad's corner (x, y, 0, 1) as a row by the matrix whose
  // columns are the block's groups of four.
  const float* p = placement;
  PlantSymbolBounds bounds;
  // Starts inside out, so the first corner sets all four sides.
  bounds.left = bounds.bottom = std::numeric_limits<float>::max();
  bounds.right = bounds.top = -std::numeric_limits<float>::max();
  for (const float x : {-1.0f, 1.0f}) {
    for (const float y : {-1.0f, 1.0f}) {
      const float w = x * p[12] + y * p[13] + p[15];
      // A corner near or behind the eye: the symbol may reach anywhere.
      if (!(w > 1e-4f)) return {};
      const float nx = (x * p[0] + y * p[1] + p[3]) / w;
      const float ny = (x * p[4] + y * p[5] + p[7]) / w;
      // Catches a NaN or an overflow in the placement; the symbol then counts as unbounded. With
      // scale 0.1 in x, centre 0.5 and w = 1, the sides are 0.4 and 0.6 before the margin.
      if (!std::isfinite(nx) || !std::isfinite(ny)) return {};
      bounds.left = std::min(bounds.left, nx);
      bounds.right = std::max(bounds.right, nx);
      bounds.bottom = std::min(bounds.bottom, ny);
      bounds.top = std::max(bounds.top, ny);
    }
  }
  // Far more than the rounding of the device's own transform: pixels that touch the edges
  // count as covered.
  constexpr float kMargin = 1e-3f;
  bounds.left -= kMargin;
  bounds.bottom -= kMargin;
  bounds.right += kMargin;
  bounds.top += kMargin;
  bounds.bounded = true;
  return bounds;
}

bool PixelRectOf(const PlantSymbolBounds& bounds, const RenderPass& pass, PassRect& rect) {
  // `rect` stays unset when this fails. For a view 800 wide at x = 0, bounds from -0.5 to 0.5 give
  // left 200 and right 601, the right side being exclusive. The result is not cut to the view.
  if (!bounds.bounded) return false;
  const PassViewport& view = pass.viewport;
  // Device y is up, pixel rows go down; a pixel touched at all counts.
  rect.left = static_cast<int>(std::floor(view.x + (bounds.left + 1.0f) * 0.5f * view.width));
  rect.right = static_cast<int>(std::ceil(view.x + (bounds.right + 1.0f) * 0.5f * view.width)) + 1;
  rect.top = static_cast<int>(std::floor(view.y + (1.0f - bounds.top) * 0.5f * view.height));
  rect.bottom =
      static_cast<int>(std::ceil(view.y + (1.0f - bounds.bottom) * 0.5f * view.height)) + 1;
  return true;
}

bool PlantSymbolItem::DrawnRect(const RenderPass& pass, PassRect& rect) const {
  // Mass mode 2 groups symbols by the heights of those before them: one symbol changed may
  // regroup symbols anywhere after it.
  if (PlantMassBlendMode() == 2) return false;
  return PixelRectOf(bounds, pass, rect);
}

PlantSymbolShader::PlantSymbolShader()
    : PlanChildShader(115, "PlantSymbol", "data\\shaders\\plantsymbol.glsl") {
  // The id pass writes the id as it is.
  massBlend = gpu::OpaqueBlend();
  coverBlend = gpu::OpaqueBlend();
  // With the minimum as blend operation, the cover target ends up with the least value written at
  // each pixel, whatever order the symbols are drawn in.
  gpu::TargetBlend& least = coverBlend.targets[0];
  least.enabled = true;
  least.colourOp = least.alphaOp = gpu::BlendOp::kMin;
}

bool PlantSymbolShader::Load(ShaderLoadMode mode) {
  if (!Shader::Load(mode)) return false;
  std::vector<ShaderDefine> defines = Defines();
  // Copied before the mass define goes in, so neither program is compiled with both.
  std::vector<ShaderDefine> cover = defines;
  defines.push_back({"kMassPass", "1"});
  cover.push_back({"kCoverPass", "1"});
  return CompileProgram(mode, defines, massProgram) && CompileProgram(mode, cover, coverProgram);
}

std::vector<gpu::VertexAttrib> PlantSymbolShader::GetInputLayout() const {
  std::vector<gpu::VertexAttrib> layout = ScreenQuadLayout();
  // The block per vertex: placement columns, colour, mass id, dim, extra, merge and number.
  for (uint32_t group = 0; group < 7; ++group)
    layout.push_back({2 + group, 1, 4, gpu::AttribType::kFloat, 16 * group});
  return layout;
}

void PlantSymbolShader::Begin() {
  BindProgram();
  run_.clear();
  runBounds_.clear();
  runIds_.clear();
  runIdWriters_.clear();
  runMerges_ = false;
  // Goes together with clearing the id target: drawnIds_ lists what that target may hold. One
  // without the other would let symbols read ids that are not there, or miss some that are.
  drawnIds_.clear();
  const RenderPass* pass = CurrentPass();
  if (pass && pass->targetSet) pass->targetSet->ClearGBuffer2();
}

PlantSymbolValues PlantSymbolShader::MakeValues(const Matrix& placement, const Float4& colour,
                                                const PassRect& pixelRect, float height,
                                                float extra) {
  PlantSymbolValues values;
  PlantSymbolConstants& c = values.constants;
  StoreTransposed(c.placement, placement);
  StoreLinearColour(colour, c.colour);
  // The mass id is filled in by AssignMassIds, and merge and number only in the run's copy of the
  // block.
  for (float& v : c.massId) v = 0.0f;
  c.dim = PlanDimAmount();
  c.extra = extra;
  c.coverMerge = 0.0f;
  c.number = 0.0f;
  values.pixelRect = pixelRect;
  values.height = height;
  values.bounds = PlantSymbolBoundsOf(c);
  return values;
}

void PlantSymbolShader::AddItem(const Matrix& placement, const Float4& colour,
                                const Texture& symbol, const PassRect& pixelRect, float height,
                                float sortDepth, float extra) {
  AddItem(MakeValues(placement, colour, pixelRect, height, extra), symbol, sortDepth);
}

void PlantSymbolShader::AddItem(const PlantSymbolValues& values, const Texture& symbol,
                                float sortDepth) {
  auto* item = TakeTyped<PlantSymbolItem>(this);
  if (!item) return;
  item->constants = values.constants;
  item->texture = symbol.view;
  item->textureSerial = symbol.serial;
  item->pixelRect = values.pixelRect;
  item->height = values.height;
  item->massId = 0;
  // Until FindReadIds has looked at the later symbols, the id counts as read, so it is written to
  // be on the safe side.
  item->idRead = true;
  item->bounds = values.bounds;
  AppendSorted(item, kPlanBlendAlpha, kPlanDepthTest, sortDepth);
}

// Holds the symbol back in the run unless it has to see ids that the run has not written yet. Ids
// are written after a run's colours, so an overlap with a held symbol of another mass ends the run
// first.
void PlantSymbolShader::DrawItem(ShaderItem& entry) {
  PlantSymbolItem& item = static_cast<PlantSymbolItem&>(entry);
  const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
  const PlantSymbolBounds& bounds = item.bounds;
  // Id 0 is what the target is cleared to.
  const bool readsIds = item.massId == 0 || drawnIds_.count(item.massId) != 0;
  bool merges = false;
  if (!run_.empty()) {
    bool flush = texture != runTexture_ || run_.size() >= runLimit;
    // Without reading, or outside the union of the held bounds, the symbol cannot depend on the
    // run and the search is skipped.
    if (!flush && readsIds && runUnion_.Overlaps(bounds)) {
      // When every symbol of the run is of this one's mass nothing can stop the run: the first
      // overlap (most likely a recent symbol, a neighbour) answers.
      const bool oneMass = item.massId != 0 && runOneMass_ && runIds_.front() == item.massId;
      // Newest first. With masses 1 and 2 held, a new symbol of mass 1 that overlaps only the
      // first sets `merges` and joins; one that overlaps the second forces a flush.
      for (size_t held = run_.size(); held-- > 0 && !flush;) {
        if (!runBounds_[held].Overlaps(bounds)) continue;
        // A symbol of another mass may have written over the ids it reads.
        if (runIds_[held] != item.massId || item.massId == 0) flush = true;
        merges = true;
        if (oneMass) break;
      }
    }
    if (flush) {
      FlushRun();
      // The overlap found was with symbols that are now drawn, so the new run starts without one.
      merges = false;
    }
  }
  if (run_.empty()) {
    runUnion_ = bounds;
    runOneMass_ = true;
  }
  // Compared with the first held id, which stands for the run as long as the flag is true. An
  // empty run accepts the symbol's own id.
  runOneMass_ = runOneMass_ && (runIds_.empty() || runIds_.front() == item.massId);
  runUnion_.Grow(bounds);
  runTexture_ = texture;
  run_.push_back(item.constants);
  // Set in the run's copy, so the queued item and its frame key do not change by being drawn.
  run_.back().coverMerge = readsIds ? 1.0f : 0.0f;
  runBounds_.push_back(bounds);
  runIds_.push_back(item.massId);
  if (item.idRead) runIdWriters_.push_back(static_cast<uint32_t>(run_.size() - 1));
  runMerges_ = runMerges_ || merges;
  // Inserted last: `readsIds` above asks about the symbols before this one.
  drawnIds_.insert(item.massId);
}

void PlantSymbolShader::DrawCover(const RenderTargetSet& set, uint32_t indices,
                                  uint32_t firstIndex) {
  // Made on first use and again when the target set changes its size, so it always matches the
  // depth view it is used with.
  if (!cover_.renderTargetView || coverWidth_ != set.width || coverHeight_ != set.height) {
    cover_ = {};
    coverWidth_ = set.width;
    coverHeight_ = set.height;
    CheckGpuResult(CreateRenderTarget(gpu::Format::kR32Float, set.width, set.height, &cover_),
                   "shader", __LINE__);
  }
  // Larger than any number a run can give a symbol, so untouched pixels read as covered by none.
  // This draw leaves its own program, target and blend set, and FlushRun has to restore them.
  const float none[4] = {1e9f, 1e9f, 1e9f, 1e9f};
  gpu::ClearRenderTarget(cover_.renderTargetView, none);
  gpu::UseProgram(coverProgram);
  const gpu::View* targets[] = {&cover_.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(targets, &set.depthView), "shader", __LINE__);
  gpu::SetBlendState(coverBlend);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, indices, firstIndex, 0);
}

// Draws the held symbols in up to three passes over one upload: the cover when same-mass symbols
// overlap, the colours, then the ids of symbols that later ones may read. The ids come last, so
// the run itself sees the ids from before it.
void PlantSymbolShader::FlushRun() {
  if (run_.empty()) return;
  const RenderPass* pass = CurrentPass();
  PlanShader* plan = GetPlanShader();
  RenderDevice* device = Device();
  const auto count = static_cast<uint32_t>(run_.size());
  const bool merges = runMerges_;
  // Without the first draw nothing is known of symbols before a symbol.
  if (!merges)
    for (PlantSymbolConstants& held : run_) held.coverMerge = 0.0f;
  // Four corners of the screen quad per symbol, the symbol's block at each, and the two
  // triangles the quad's strip draws, in its order and winding.
  static constexpr float kCorners[4][5] = {
      {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
  static constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
  const size_t cornerBytes = size_t{count} * sizeof(kCorners);
  const size_t blockBytes = size_t{count} * 4 * sizeof(PlantSymbolConstants);
  // Then the quads of the symbols whose ids may be read, for the id draw.
  const auto writers = static_cast<uint32_t>(runIdWriters_.size());
  const size_t indexBytes = size_t{count + writers} * sizeof(kQuadIndices);
  // For 2 symbols with 1 writer: 160 bytes of corners, 896 of blocks and 18 indices in 72 bytes.
  // With slice offset 0 the indices start at 1056 / 4 = 264 and those of the id draw at 264 + 12 =
  // 276.
  upload_.resize(cornerBytes + blockBytes + indexBytes);
  std::byte* corners = upload_.data();
  std::byte* blocks = corners + cornerBytes;
  auto* indices = reinterpret_cast<uint32_t*>(blocks + blockBytes);
  for (uint32_t symbol = 0; symbol < count; ++symbol) {
    // The position in the run, from 0 up, is the value symbols are told apart by in the cover
    // pass.
    run_[symbol].number = static_cast<float>(symbol);
    std::memcpy(corners + symbol * sizeof(kCorners), kCorners, sizeof(kCorners));
    for (size_t corner = 0; corner < 4; ++corner)
      std::memcpy(blocks + (symbol * 4 + corner) * sizeof(PlantSymbolConstants), &run_[symbol],
                  sizeof(PlantSymbolConstants));
    for (size_t i = 0; i < 6; ++i) indices[symbol * 6 + i] = symbol * 4 + kQuadIndices[i];
  }
  uint32_t* writerIndices = indices + size_t{count} * 6;
  for (uint32_t writer = 0; writer < writers; ++writer)
    for (size_t i = 0; i < 6; ++i)
      writerIndices[writer * 6 + i] = runIdWriters_[writer] * 4 + kQuadIndices[i];
  const TempBufferSlice slice = device ? device->VertexTemporaries().Append(
                                             upload_.data(), static_cast<uint32_t>(upload_.size()))
                                       : TempBufferSlice{};
  // Cleared before the return below, so a run whose upload failed is dropped and not drawn twice.
  // runTexture_ is still needed for the draw.
  run_.clear();
  runBounds_.clear();
  runIds_.clear();
  runIdWriters_.clear();
  runMerges_ = false;
  if (!pass || !pass->targetSet || !plan || !slice.buffer) return;
  const RenderTargetSet& set = *pass->targetSet;
  ++runs;
  gpu::BindVertexBuffer(inputLayout, 0, *slice.buffer, slice.offset,
                        static_cast<uint32_t>(sizeof(kCorners[0])));
  gpu::BindVertexBuffer(inputLayout, 1, *slice.buffer,
                        slice.offset + static_cast<uint32_t>(cornerBytes),
                        static_cast<uint32_t>(sizeof(PlantSymbolConstants)));
  gpu::BindIndexBuffer(inputLayout, *slice.buffer);
  const auto indexCount = count * 6;
  const auto firstIndex =
      static_cast<uint32_t>((slice.offset + cornerBytes + blockBytes) / sizeof(uint32_t));
  gpu::BindTexture(0, runTexture_);
  // The cover target may still be bound from an earlier run and must not be read while DrawCover
  // writes to it.
  gpu::BindTexture(2, nullptr);
  if (merges) {
    DrawCover(set, indexCount, firstIndex);
    plan->BindPlanTarget();
    plan->SetBlend(kPlanBlendAlpha);
    gpu::UseProgram(program);
    gpu::BindTexture(2, &cover_.shaderResourceView);
  }
  gpu::BindTexture(1, &set.GBuffer2().shaderResourceView);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, indexCount, firstIndex, 0);
  // The id target is about to be drawn to, so it is taken off the texture unit first.
  gpu::BindTexture(1, nullptr);
  gpu::BindTexture(2, nullptr);
  if (writers == 0) {
    ++idDrawsLeftOut;
    return;
  }
  // The ids of these symbols go where they cover, for the symbols after them that read them.
  gpu::UseProgram(massProgram);
  const gpu::View* ids[] = {&set.GBuffer2().renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(ids, &set.depthView), "shader", __LINE__);
  gpu::SetBlendState(massBlend);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, writers * 6, firstIndex + indexCount, 0);
  // PlanShader::Draw remembers the blend mode and would not set it again. AddItem queues symbols
  // with alpha blending, so this restores what it believes to be set.
  plan->BindPlanTarget();
  plan->SetBlend(kPlanBlendAlpha);
  gpu::UseProgram(program);
}

namespace {

// Whether each symbol reads the ids drawn before it: one of its mass came before it, or its id
// is 0, which the target is cleared to.
std::vector<bool> ReadsDrawnIds(std::span<PlantSymbolItem* const> items) {
  std::vector<bool> reads(items.size());
  uint32_t largest = 0;
  for (const PlantSymbolItem* item : items) largest = std::max(largest, item->massId);
  // The ids count up from 1 in most mass modes, or are texture serials: a flag per id then
  // costs far less than a set.
  if (largest <= 4 * items.size() + 4096) {
    // With 100 symbols, ids up to 4496 use the flags; larger ones, as texture serials may be, go
    // to the set. An id is looked up before it is marked, so the first symbol of a mass reads
    // nothing.
    std::vector<uint8_t> drawn(size_t{largest} + 1, 0);
    for (size_t i = 0; i < items.size(); ++i) {
      const uint32_t id = items[i]->massId;
      reads[i] = id == 0 || drawn[id] != 0;
      drawn[id] = 1;
    }
    return reads;
  }
  std::unordered_set<uint32_t> drawn;
  for (size_t i = 0; i < items.size(); ++i)
    reads[i] = !drawn.insert(items[i]->massId).second || items[i]->massId == 0;
  return reads;
}

}  // namespace

void PlantSymbolShader::FindReadIds(ShaderItem* first) {
  std::vector<PlantSymbolItem*> items;
  // Symbols are picked out by their slot, so other items in the chain are passed over.
  for (ShaderItem* entry = first; entry; entry = entry->next)
    if (entry->childSlot == kPlantSymbolSlot) items.push_back(static_cast<PlantSymbolItem*>(entry));
  FindReadIds(items);
}

void PlantSymbolShader::FindReadIds(std::span<PlantSymbolItem* const> items) {
  const std::vector<bool> reads = ReadsDrawnIds(items);
  // Newest first: the cells of a coarse grid over the view that a later reading symbol's bounds
  // touch. Symbols that overlap share a cell, so a symbol touching none is read by none.
  constexpr int kCells = 64;
  std::vector<uint8_t> readCells(kCells * kCells, 0);
  bool readEverywhere = false;
  bool anyRead = false;
  // Maps -1 to cell 0, 0 to cell 32 and 1 to the last cell, 63. Clamping puts what lies outside
  // the view into the edge cells, which may report a read too many but never one too few.
  const auto cell = [](float ndc) {
    const float at = std::floor((ndc + 1.0f) * 0.5f * static_cast<float>(kCells));
    return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(kCells - 1)));
  };
  for (size_t i = items.size(); i-- > 0;) {
    const PlantSymbolBounds& bounds = items[i]->bounds;
    // An unbounded symbol may lie under any reader, so one later reader is enough. Masses are not
    // compared, because a symbol of another mass overwrites ids that a reader looks at.
    bool read = readEverywhere || (!bounds.bounded && anyRead);
    const int x0 = bounds.bounded ? cell(bounds.left) : 0;
    const int x1 = bounds.bounded ? cell(bounds.right) : kCells - 1;
    const int y0 = bounds.bounded ? cell(bounds.bottom) : 0;
    const int y1 = bounds.bounded ? cell(bounds.top) : kCells - 1;
    for (int y = y0; y <= y1 && !read; ++y)
      for (int x = x0; x <= x1 && !read; ++x) read = readCells[static_cast<size_t>(y * kCells + x)];
    // Stored before the symbol marks its own cells: it does not read its own id.
    items[i]->idRead = read;
    if (!reads[i]) continue;
    anyRead = true;
    if (!bounds.bounded) readEverywhere = true;
    for (int y = y0; y <= y1; ++y)
      std::fill_n(readCells.begin() + y * kCells + x0, x1 - x0 + 1, uint8_t{1});
  }
}

// ---- Sprites.

void PlanSpriteUIItem::Reset() { texture.reset(); }

bool PlanSpriteUIItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(PlanSpriteUIItem) == 152, "a new field: add it to the frame key");
  key.Add(constants);
  AddTextureToKey(key, texture);
  return true;
}

PlanSpriteUIShader::PlanSpriteUIShader()
    : PlanChildShader(117, "PlanSpriteUI", "data\\shaders\\planspriteui.glsl") {}

bool PlanSpriteUIShader::Load(ShaderLoadMode mode) {
  if (!Shader::Load(mode)) return false;
  std::vector<ShaderDefine> defines = Defines();
  defines.push_back({"kUntextured", "1"});
  return CompileProgram(mode, defines, untexturedProgram);
}

std::vector<gpu::VertexAttrib> PlanSpriteUIShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void PlanSpriteUIShader::Begin() {
  BindProgram();
  // The quad serves for the whole stretch of sprites; runs change just block 1 and the texture.
  BindScreenQuad(inputLayout);
  cachedTexture_ = nullptr;
  run_.clear();
}

void PlanSpriteUIShader::AddItem(const Matrix& placement, const Float4& colour, TextureRef texture,
                                 float sortDepth) {
  auto* item = TakeTyped<PlanSpriteUIItem>(this);
  if (!item) return;
  StoreTransposed(item->constants, placement);
  // The placement takes floats 0 to 15 of the block, the colour the four after it.
  StoreLinearColour(colour, item->constants + 16);
  item->texture = std::move(texture);
  AppendSorted(item, kPlanBlendAlpha, kPlanDepthOff, sortDepth);
}

void PlanSpriteUIShader::DrawItem(ShaderItem& entry) {
  PlanSpriteUIItem& item = static_cast<PlanSpriteUIItem&>(entry);
  constexpr size_t kFloats = sizeof(PlanSpriteUIItem::constants) / sizeof(float);
  const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
  // A run has one texture and fits the program's block of kRunLimit sprites, so either limit draws
  // what is held first.
  if (!run_.empty() && (texture != runTexture_ || run_.size() == kRunLimit * kFloats)) FlushRun();
  runTexture_ = texture;
  run_.insert(run_.end(), item.constants, item.constants + kFloats);
}

void PlanSpriteUIShader::FlushRun() {
  if (run_.empty()) return;
  constexpr size_t kFloats = sizeof(PlanSpriteUIItem::constants) / sizeof(float);
  // Counted before the padding below, or the unused places would be drawn as sprites.
  const auto count = static_cast<uint32_t>(run_.size() / kFloats);
  // The whole block is bound, as the program declares it.
  run_.resize(kRunLimit * kFloats);
  BindStreamedBlock(1, run_.data(), static_cast<uint32_t>(run_.size() * sizeof(float)));
  if (runTexture_ != cachedTexture_) {
    gpu::BindTexture(0, runTexture_);
    cachedTexture_ = runTexture_;
  }
  const bool white = runTexture_ == &DefaultWhiteTexture();
  if (white) {
    gpu::UseProgram(untexturedProgram);
    ++untexturedRuns;
  }
  // One instance per sprite over the four corners of the quad; the instances keep the queue order.
  gpu::DrawInstanced(gpu::Topology::kTriangleStrip, 4, count);
  if (white) gpu::UseProgram(program);
  run_.clear();
}

// ---- Text.

void PlanTextItem::Reset() { run.text.clear(); }

bool PlanTextItem::AddToFrameKey(Hash64& key) const {
  static_assert(sizeof(PlanTextItem) == 184, "a new field: add it to the frame key");
  static_assert(sizeof(TextRun) == 112 && sizeof(platform::FontDesc) == 48,
                "a new field of the text: add it to the frame key");
  key.Add(run.transform);
  key.AddText(run.text);
  // The lengths keep neighbouring texts apart: "ab" then "c" must not give the key of "a" then
  // "bc".
  key.Add(run.text.size());
  key.AddText(run.font.face);
  key.Add(run.font.face.size());
  key.Add(run.font.pixelHeight);
  key.Add(run.font.weight);
  // One bit per style, so italic with strike-out is 1 + 4 = 5.
  key.Add(static_cast<int>(run.font.italic) | static_cast<int>(run.font.underline) << 1 |
          static_cast<int>(run.font.strikeOut) << 2);
  key.Add(run.colour);
  key.Add(pixelRect);
  return true;
}

PlanTextShader::PlanTextShader()
    : PlanChildShader(118, "PlanText", "data\\shaders\\plantext.glsl") {}

std::vector<gpu::VertexAttrib> PlanTextShader::GetInputLayout() const { return ScreenQuadLayout(); }

void PlanTextShader::Begin() {
  BindProgram();
  open_ = false;
}

void PlanTextShader::AddItem(std::string text, const platform::FontDesc& font, uint32_t colour,
                             const float transform[6], const PassRect& pixelRect, float sortDepth) {
  auto* item = TakeTyped<PlanTextItem>(this);
  if (!item) return;
  item->run.text = std::move(text);
  item->run.font = font;
  item->run.colour = colour;
  std::copy(transform, transform + 6, item->run.transform);
  item->pixelRect = pixelRect;
  // The run's picture is premultiplied and composited over the plan without depth.
  AppendSorted(item, kPlanBlendPremultiplied, kPlanDepthOff, sortDepth);
}

// Consecutive text items share one picture: the first opens it at the size of the whole run, each
// draws into it, and the last uploads and composites it. It depends on Draw visiting the items in
// list order without leaving any out.
void PlanTextShader::DrawItem(ShaderItem& entry) {
  PlanTextItem& item = static_cast<PlanTextItem&>(entry);
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (!open_) {
    // The run: this item and every directly following text item.
    std::vector<PassRect> rects;
    for (ShaderItem* at = &entry; at && at->childSlot == entry.childSlot; at = at->next)
      rects.push_back(static_cast<PlanTextItem*>(at)->pixelRect);
    // The rectangles of the later items are needed now, since the picture gets its size before
    // they are drawn. The first item's colour is passed for the whole run.
    picture_.Begin(TextRunRect(rects, 4, pass->viewportRect), item.run.colour);
    open_ = true;
  }
  picture_.Draw(item.run);
  // More text follows directly, so the picture stays open. The end of a list also ends the run.
  if (entry.next && entry.next->childSlot == entry.childSlot) return;
  // The end of the run: upload the picture and composite it inside the run rectangle.
  open_ = false;
  const PassRect& run = picture_.Rect();
  lastRun = run;
  const gpu::View* view = picture_.Upload(true);
  if (!view) {
    gpu::SetScissor(0, 0, 0, 0);
    return;
  }
  // Block: the run rectangle in pass pixels.
  const float block[4] = {static_cast<float>(run.left), static_cast<float>(run.top),
                          static_cast<float>(picture_.Picture().width()),
                          static_cast<float>(picture_.Picture().height())};
  BindStreamedBlock(1, block, sizeof(block));
  gpu::BindTexture(0, view);
  BindScreenQuad(inputLayout);
  gpu::SetScissor(run.left, run.top, run.right, run.bottom);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
}

// ---- Depth clearing.

PlanClearDepthShader::PlanClearDepthShader() : PlanChildShader(114, "PlanClearDepth", "") {}

void PlanClearDepthShader::AddItem(float sortDepth) {
  ShaderItem* item = TakeItem();
  if (!item) return;
  item->sortDepth = sortDepth;
  Append(item);
}

// The item's place in the order is what counts: items before it keep what they drew, and those
// after it meet an emptied depth buffer. The linear depth is cleared with it so the two stay in
// step.
void PlanClearDepthShader::DrawItem(ShaderItem&) {
  const RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  const RenderTargetSet& set = *pass->targetSet;
  if (set.depthView) gpu::ClearDepthStencil(set.depthView, 1.0f, 0);
  set.ClearLinearDepth();
}

std::unique_ptr<Shader> MakePlanShader(int index) {
  switch (index) {
    case kShaderPlanParent:
      return std::make_unique<PlanShader>();
    case 95:
      return std::make_unique<PlanShapeShader>();
    case 96:
      return std::make_unique<PlanWideLineShader>();
    case 97:
      return std::make_unique<PlanGradientShader>();
    case 114:
      return std::make_unique<PlanClearDepthShader>();
    case 115:
      return std::make_unique<PlantSymbolShader>();
    case 117:
      return std::make_unique<PlanSpriteUIShader>();
    case 118:
      return std::make_unique<PlanTextShader>();
    // Numbers 98 to 113 are made by MakePlanMeshShader; null here means that this factory does not
    // know the number.
    default:
      return nullptr;
  }
}

}  // namespace caldrix
