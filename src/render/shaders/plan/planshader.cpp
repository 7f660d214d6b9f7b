#include "render/shaders/plan/planshader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log.h"
#include "persist/settings.h"
#include "platform/canvas.h"
#include "platform/font.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/rendertarget.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

float DimAmount() {
  const RenderDevice* device = Device();
  return device && device->dimDepth > 0 ? 8.0f / 255.0f : 0.0f;
}

void StoreLinearColour(const Float4& colour, float out[4]) {
  out[0] = LinearChannel(colour.x);
  out[1] = LinearChannel(colour.y);
  out[2] = LinearChannel(colour.z);
  out[3] = colour.w;
}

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
  return static_cast<T*>(shader->TakeItem());
}

// Drawing order of the sorted lists: descending depth, NaN last.
bool DrawsBefore(const ShaderItem* a, const ShaderItem* b) {
  return !std::isnan(a->sortDepth) && (std::isnan(b->sortDepth) || a->sortDepth > b->sortDepth);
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

PlanShader::PlanShader()
    : ParentShader(kShaderPlanParent, "[PlanParent]", "Plan", kPlanFirstChild, kPlanLastChild) {
  depthStates_[0] = {false, false, gpu::Compare::kAlways};
  depthStates_[1] = {true, false, gpu::Compare::kLessEqual};
  depthStates_[2] = {true, true, gpu::Compare::kLess};
  for (int mode = 0; mode < kPlanBlendModes; ++mode)
    blendStates_[static_cast<size_t>(mode)] = PlanBlend(mode);
}

void PlanShader::Append(ShaderItem* item) {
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
      unsorted_[list] = true;
    }
    lists_[list].PushBack(item);
  }
}

void PlanShader::SortLists() const {
  for (int index : {2, 3}) {
    if (!unsorted_[index]) continue;
    unsorted_[index] = false;
    ShaderItemList& list = lists_[static_cast<size_t>(index)];
    std::vector<ShaderItem*> items;
    while (ShaderItem* item = list.PopFront()) items.push_back(item);
    std::stable_sort(items.begin(), items.end(), DrawsBefore);
    for (ShaderItem* item : items) list.PushBack(item);
  }
}

const ShaderItemList& PlanShader::List(int index) const {
  SortLists();
  return lists_[static_cast<size_t>(index)];
}

ShaderItemList& PlanShader::MutableList(int index) {
  SortLists();
  return lists_[static_cast<size_t>(index)];
}

PlanChildShader* PlanShader::Child(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(children.size())) return nullptr;
  return dynamic_cast<PlanChildShader*>(children[static_cast<size_t>(slot)]);
}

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
  gpu::SetBlendState(blendStates_[static_cast<size_t>(std::clamp(mode, 0, kPlanBlendModes - 1))]);
}

int PlantMassBlendMode() {
  const Settings* settings = Settings::Global();
  return settings ? std::clamp(static_cast<int>(settings->PlantMassBlend), 0, 3) : 0;
}

Float4 PlantMassIdColour(uint32_t id) {
  return {static_cast<float>(id >> 24) / 255.0f, static_cast<float>((id >> 16) & 255) / 255.0f,
          static_cast<float>((id >> 8) & 255) / 255.0f, static_cast<float>(id & 255) / 255.0f};
}

void PlanShader::AssignMassIds(ShaderItem* first) const {
  const int mode = PlantMassBlendMode();
  uint32_t counter = 0;
  float groupHeight = 0.0f;
  for (ShaderItem* entry = first; entry; entry = entry->next) {
    if (entry->childSlot != kPlantSymbolSlot) continue;
    PlantSymbolItem& item = *static_cast<PlantSymbolItem*>(entry);
    uint32_t id = 0;
    switch (mode) {
      case 1:
        id = 1;
        break;
      case 2:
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
    const Float4 colour = PlantMassIdColour(id);
    item.constants.massId[0] = colour.x;
    item.constants.massId[1] = colour.y;
    item.constants.massId[2] = colour.z;
    item.constants.massId[3] = colour.w;
  }
}

void PlanShader::Draw() {
  if (!IsEnabled()) return;
  bool any = false;
  for (const ShaderItemList& list : lists_) any = any || !list.Empty();
  if (!any) return;
  RenderDevice* device = Device();
  const RenderPass* pass = CurrentPass();
  if (!device || !pass) return;
  SortLists();
  CheckReload();
  BindAnisotropicSamplers();
  BindPlanTarget();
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
      if (!drawer) continue;
      ++lastDraw.items;
      // What a child held back is drawn in the state it was given.
      if (running && (drawer != running || item->blendMode != blend || item->depthMode != depth ||
                      item->cullMode != cull || drawer->UsesScissor() != scissor)) {
        running->FlushRun();
      }
      running = drawer;
      if (drawer->GetKind() != child) {
        child = drawer->GetKind();
        drawer->Begin();
        ++lastDraw.childChanges;
        if (list == 3) AssignMassIds(item);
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
        if (pass->mirrored && (mode == 1 || mode == 2)) mode = 3 - mode;
        static constexpr int kPlain[3] = {1, 0, 2};
        static constexpr int kScissored[3] = {4, 3, 5};
        const int index = std::clamp(mode, 0, 2);
        gpu::SetRasterState(device->GetRasterState(scissor ? kScissored[index] : kPlain[index]));
        ++lastDraw.rasterChanges;
      }
      drawer->DrawItem(*item);
    }
  }
  if (running) running->FlushRun();
  for (uint32_t unit = 0; unit < 10; ++unit) gpu::BindTexture(unit, nullptr);
  gpu::SetBlendState(gpu::OpaqueBlend());
  total.items += lastDraw.items;
  total.childChanges += lastDraw.childChanges;
  total.blendChanges += lastDraw.blendChanges;
  total.depthChanges += lastDraw.depthChanges;
  total.rasterChanges += lastDraw.rasterChanges;
}

void PlanShader::Flush() {
  for (bool& unsorted : unsorted_) unsorted = false;
  for (ShaderItemList& list : lists_) {
    while (ShaderItem* item = list.PopFront()) {
      const int slot = item->childSlot;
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
  geom.reset();
  texture.reset();
}

void PlanShapeParms::Reset() {
  valid = false;
  texture = nullptr;
}

PlanGeomShader::PlanGeomShader(int index, std::string name, std::string sourceFile,
                               gpu::Topology topology, bool indexed)
    : PlanChildShader(index, std::move(name), std::move(sourceFile)),
      topology_(topology),
      indexed_(indexed) {}

std::vector<gpu::VertexAttrib> PlanGeomShader::GetInputLayout() const { return ScreenQuadLayout(); }

void PlanGeomShader::Begin() {
  BindProgram();
  parms.Reset();
}

void FillPlanGeomItem(PlanShapeItem& item, std::shared_ptr<const RenderGeom> geom,
                      TextureRef texture, const Float4& colour, const Matrix& textureMatrix) {
  PlanShapeConstants& c = item.constants;
  for (int row = 0; row < 4; ++row) {
    c.uRow[row] = textureMatrix.m[row][0];
    c.vRow[row] = textureMatrix.m[row][1];
  }
  StoreLinearColour(colour, c.colour);
  c.dim = DimAmount();
  c.unused[0] = c.unused[1] = c.unused[2] = 0.0f;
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
  item->blendMode = kPlanBlendAlpha;
  item->depthMode = depthMode;
  item->sortDepth = sortDepth;
  Append(item);
}

void PlanGeomShader::DrawItem(ShaderItem& entry) {
  PlanShapeItem& item = static_cast<PlanShapeItem&>(entry);
  const PlanShapeConstants& c = item.constants;
  const PlanShapeConstants& cached = parms.constants;
  const bool same = parms.valid && std::memcmp(c.uRow, cached.uRow, 48) == 0 && c.dim == cached.dim;
  if (!same) {
    parms.constants = c;
    parms.valid = true;
    BindStreamedBlock(1, &c, sizeof(c));
    ++constantUploads;
  }
  const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
  if (texture != parms.texture) {
    gpu::BindTexture(0, texture);
    parms.texture = texture;
  }
  if (!item.geom || !item.geom->vertexBuffer) return;
  gpu::BindVertexBuffer(inputLayout, 0, item.geom->vertexBuffer, 0, 20);
  auto draw = [&] {
    if (indexed_) {
      if (!item.geom->indexBuffer || item.indexCount <= 0) return;
      gpu::BindIndexBuffer(inputLayout, item.geom->indexBuffer);
      gpu::DrawIndexed(topology_, static_cast<uint32_t>(item.indexCount), 0, 0);
    } else if (item.vertexCount > 0) {
      gpu::Draw(topology_, static_cast<uint32_t>(item.vertexCount), 0);
    }
  };
  draw();
  if (GetMeshDrawSettings().wireframe && Device()) {
    gpu::SetRasterState(Device()->GetRasterState(6));
    if (!indexed_) {
      // A wide line's outline shows in white.
      PlanShapeConstants white = c;
      for (float& channel : white.colour) channel = 1.0f;
      BindStreamedBlock(1, &white, sizeof(white));
    }
    gpu::BindTexture(0, &DefaultWhiteTexture());
    draw();
    Begin();
  }
}

PlanShapeShader::PlanShapeShader()
    : PlanGeomShader(95, "PlanShape", "data\\shaders\\planshape.glsl", gpu::Topology::kTriangleList,
                     true) {}

PlanWideLineShader::PlanWideLineShader()
    : PlanGeomShader(96, "PlanWideLine", "data\\shaders\\planwideline.glsl",
                     gpu::Topology::kTriangleStrip, false) {}

PlanGradientShader::PlanGradientShader()
    : PlanGeomShader(97, "PlanGradient", "data\\shaders\\plangradient.glsl",
                     gpu::Topology::kTriangleList, true) {}

// ---- Plant symbols.

void PlantSymbolItem::Reset() { texture.reset(); }

PlantSymbolShader::PlantSymbolShader()
    : PlanChildShader(115, "PlantSymbol", "data\\shaders\\plantsymbol.glsl") {
  // The id pass writes the id as it is.
  massBlend = gpu::OpaqueBlend();
}

bool PlantSymbolShader::Load(ShaderLoadMode mode) {
  if (!Shader::Load(mode)) return false;
  std::vector<ShaderDefine> defines = Defines();
  defines.push_back({"kMassPass", "1"});
  return CompileProgram(mode, defines, massProgram);
}

std::vector<gpu::VertexAttrib> PlantSymbolShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void PlantSymbolShader::Begin() {
  BindProgram();
  BindScreenQuad(inputLayout);
  const RenderPass* pass = CurrentPass();
  if (pass && pass->targetSet && pass->targetSet->gbuffer2.renderTargetView) {
    const float zero[4] = {0, 0, 0, 0};
    gpu::ClearRenderTarget(pass->targetSet->gbuffer2.renderTargetView, zero);
  }
}

void PlantSymbolShader::AddItem(const Matrix& placement, const Float4& colour,
                                const Texture& symbol, const PassRect& pixelRect, float height,
                                float sortDepth, float extra) {
  auto* item = TakeTyped<PlantSymbolItem>(this);
  if (!item) return;
  PlantSymbolConstants& c = item->constants;
  StoreTransposed(c.placement, placement);
  StoreLinearColour(colour, c.colour);
  for (float& v : c.massId) v = 0.0f;
  c.dim = DimAmount();
  c.extra = extra;
  c.unused[0] = c.unused[1] = 0.0f;
  item->texture = symbol.view;
  item->textureSerial = symbol.serial;
  item->pixelRect = pixelRect;
  item->height = height;
  item->blendMode = kPlanBlendAlpha;
  item->depthMode = kPlanDepthTest;
  item->sortDepth = sortDepth;
  Append(item);
}

void PlantSymbolShader::DrawItem(ShaderItem& entry) {
  PlantSymbolItem& item = static_cast<PlantSymbolItem&>(entry);
  const RenderPass* pass = CurrentPass();
  PlanShader* plan = GetPlanShader();
  if (!pass || !pass->targetSet || !plan) return;
  const RenderTargetSet& set = *pass->targetSet;
  BindStreamedBlock(1, &item.constants, sizeof(item.constants));
  gpu::BindTexture(0, item.texture ? item.texture.get() : &DefaultWhiteTexture());
  gpu::BindTexture(1, &set.gbuffer2.shaderResourceView);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  // The id of this symbol goes where it covers, for the symbols after it.
  gpu::UseProgram(massProgram);
  gpu::BindTexture(1, nullptr);
  const gpu::View* ids[] = {&set.gbuffer2.renderTargetView};
  CheckGpuResult(gpu::SetRenderTargets(ids, &set.depthView), "shader", __LINE__);
  gpu::SetBlendState(massBlend);
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
  plan->BindPlanTarget();
  plan->SetBlend(kPlanBlendAlpha);
  gpu::UseProgram(program);
}

// ---- Sprites.

void PlanSpriteUIItem::Reset() { texture.reset(); }

PlanSpriteUIShader::PlanSpriteUIShader()
    : PlanChildShader(117, "PlanSpriteUI", "data\\shaders\\planspriteui.glsl") {}

std::vector<gpu::VertexAttrib> PlanSpriteUIShader::GetInputLayout() const {
  return ScreenQuadLayout();
}

void PlanSpriteUIShader::Begin() {
  BindProgram();
  BindScreenQuad(inputLayout);
  cachedTexture_ = nullptr;
  run_.clear();
}

void PlanSpriteUIShader::AddItem(const Matrix& placement, const Float4& colour, TextureRef texture,
                                 float sortDepth) {
  auto* item = TakeTyped<PlanSpriteUIItem>(this);
  if (!item) return;
  StoreTransposed(item->constants, placement);
  StoreLinearColour(colour, item->constants + 16);
  item->texture = std::move(texture);
  item->blendMode = kPlanBlendAlpha;
  item->depthMode = kPlanDepthOff;
  item->sortDepth = sortDepth;
  Append(item);
}

void PlanSpriteUIShader::DrawItem(ShaderItem& entry) {
  PlanSpriteUIItem& item = static_cast<PlanSpriteUIItem&>(entry);
  constexpr size_t kFloats = sizeof(PlanSpriteUIItem::constants) / sizeof(float);
  const gpu::View* texture = item.texture ? item.texture.get() : &DefaultWhiteTexture();
  if (!run_.empty() && (texture != runTexture_ || run_.size() == kRunLimit * kFloats)) FlushRun();
  runTexture_ = texture;
  run_.insert(run_.end(), item.constants, item.constants + kFloats);
}

void PlanSpriteUIShader::FlushRun() {
  if (run_.empty()) return;
  constexpr size_t kFloats = sizeof(PlanSpriteUIItem::constants) / sizeof(float);
  const auto count = static_cast<uint32_t>(run_.size() / kFloats);
  // The whole block is bound, as the program declares it.
  run_.resize(kRunLimit * kFloats);
  BindStreamedBlock(1, run_.data(), static_cast<uint32_t>(run_.size() * sizeof(float)));
  if (runTexture_ != cachedTexture_) {
    gpu::BindTexture(0, runTexture_);
    cachedTexture_ = runTexture_;
  }
  gpu::DrawInstanced(gpu::Topology::kTriangleStrip, 4, count);
  run_.clear();
}

// ---- Text.

void PlanTextItem::Reset() { run.text.clear(); }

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
  item->blendMode = kPlanBlendPremultiplied;
  item->depthMode = kPlanDepthOff;
  item->sortDepth = sortDepth;
  Append(item);
}

void PlanTextShader::DrawItem(ShaderItem& entry) {
  PlanTextItem& item = static_cast<PlanTextItem&>(entry);
  const RenderPass* pass = CurrentPass();
  if (!pass) return;
  if (!open_) {
    // The run: this item and every directly following text item.
    std::vector<PassRect> rects;
    for (ShaderItem* at = &entry; at && at->childSlot == entry.childSlot; at = at->next)
      rects.push_back(static_cast<PlanTextItem*>(at)->pixelRect);
    picture_.Begin(TextRunRect(rects, 4, pass->viewportRect), item.run.colour);
    open_ = true;
  }
  picture_.Draw(item.run);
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

void PlanClearDepthShader::DrawItem(ShaderItem&) {
  const RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet) return;
  const RenderTargetSet& set = *pass->targetSet;
  if (set.depthView) gpu::ClearDepthStencil(set.depthView, 1.0f, 0);
  const float far[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  if (set.linearDepth.renderTargetView)
    gpu::ClearRenderTarget(set.linearDepth.renderTargetView, far);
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
    default:
      return nullptr;
  }
}

}  // namespace caldrix
