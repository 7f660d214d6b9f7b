/*
 * Each shader keeps its draw items on two intrusive lists, and an item goes from the pool through
 * TakeItem and Append to the queue, then back through Flush. A child shader's items wait on the
 * parent's queue, marked with the child's slot, and the parent's Flush hands them back by that
 * slot. Load compiles the program and notes the time stamps of its source files; CheckReload
 * compares them after a new activation in test mode. The rest binds fixed pipeline state, streams
 * constant blocks, names common stencil and blend states, and numbers glowing objects.
 */
#include "render/shaders/shader.h"

#include <filesystem>
#include <map>
#include <optional>

#include "foundation/log.h"
#include "objects/object.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"

namespace caldrix {

namespace gpu = platform::gpu;

// ---- Items and lists.

ShaderItem::~ShaderItem() = default;

// Leaves `kind` alone, so it survives reuse. The links are cleared without unlinking the
// neighbours, so the item must be out of its list before this runs.
void ShaderItem::ResetBase() {
  next = nullptr;
  previous = nullptr;
  childSlot = -1;
  depthMode = 1;
  blendMode = 0;
  cullMode = 0;
  flags = 0;
  sortDepth = 0.0f;
}

ShaderParms::~ShaderParms() = default;

size_t ShaderItemList::Count() const {
  size_t count = 0;
  for (ShaderItem* item = head_; item; item = item->next) ++count;
  return count;
}

void ShaderItemList::PushBack(ShaderItem* item) {
  item->next = nullptr;
  item->previous = tail_;
  if (tail_) {
    tail_->next = item;
  } else {
    head_ = item;
  }
  tail_ = item;
}

void ShaderItemList::PushFront(ShaderItem* item) {
  item->previous = nullptr;
  item->next = head_;
  if (head_) {
    head_->previous = item;
  } else {
    tail_ = item;
  }
  head_ = item;
}

void ShaderItemList::InsertAfter(ShaderItem* position, ShaderItem* item) {
  item->previous = position;
  item->next = position->next;
  if (position->next) {
    position->next->previous = item;
  } else {
    tail_ = item;
  }
  position->next = item;
}

// The item must be in this very list: a null neighbour is read as an end of this list, so an item
// from another one would overwrite head_ or tail_.
void ShaderItemList::Remove(ShaderItem* item) {
  if (item->previous) {
    item->previous->next = item->next;
  } else {
    head_ = item->next;
  }
  if (item->next) {
    item->next->previous = item->previous;
  } else {
    tail_ = item->previous;
  }
  item->next = nullptr;
  item->previous = nullptr;
}

ShaderItem* ShaderItemList::PopFront() {
  ShaderItem* item = head_;
  if (item) Remove(item);
  return item;
}

// Rebuilds all links from the order of `items`, whatever they held before. Former members left out
// of `items` are simply forgotten, neither unlinked nor deleted.
void ShaderItemList::Assign(std::span<ShaderItem* const> items) {
  head_ = items.empty() ? nullptr : items.front();
  tail_ = items.empty() ? nullptr : items.back();
  ShaderItem* previous = nullptr;
  for (ShaderItem* item : items) {
    item->previous = previous;
    if (previous) previous->next = item;
    previous = item;
  }
  // The loop sets `next` only once a successor turns up, so the last item still has its old link.
  // With A, B reordered to B, A, A would still point to B and a walk would never end.
  if (tail_) tail_->next = nullptr;
}

void ShaderItemList::DeleteAll() {
  while (ShaderItem* item = PopFront()) delete item;
}

// ---- Reload state.

namespace {

struct ReloadState {
  bool testMode = false;
  double activationTime = 0.0;
};
ReloadState& Reload() {
  static ReloadState state;
  return state;
}

}  // namespace

void SetShaderTestMode(bool on) { Reload().testMode = on; }
bool ShaderTestMode() { return Reload().testMode; }
void SetShaderActivationTime(double time) { Reload().activationTime = time; }
double ShaderActivationTime() { return Reload().activationTime; }

// ---- Shader.

Shader::Shader(std::string sourceFile) : sourceFile_(std::move(sourceFile)) {
  // Every program may use the shared helpers, mesh inputs, glow and wind blocks.
  includes_ = {"data\\shaders\\utils.glsl", "data\\shaders\\meshinc.glsl",
               "data\\shaders\\selglow.glsl", "data\\shaders\\wind.glsl"};
}

// An item dies with the list that holds it: a child's item still queued on the parent is deleted
// by the parent.
Shader::~Shader() {
  pool_.DeleteAll();
  queue_.DeleteAll();
}

void Shader::BeginFrame() {
  for (Shader* child : children) child->BeginFrame();
}

// Flush already reaches down into the children, so a child's own Flush here normally finds an
// empty queue, which is harmless.
void Shader::EndFrame() {
  Flush();
  for (Shader* child : children) child->EndFrame();
}

void Shader::Append(ShaderItem* item) { queue_.PushBack(item); }

void ChildShader::Append(ShaderItem* item) {
  if (!parent) {
    Shader::Append(item);
    return;
  }
  // The slot is an index into the parent's `children`, so these must be stored by kind without
  // gaps. With a first child of kind 40, kind 42 gets slot 2, and Flush returns the item to
  // children[2].
  item->childSlot = GetKind() - parent->GetFirstChild();
  parent->Append(item);
}

// The item joins the back of the queue whatever its sortDepth; ordering is left to the code that
// draws. TakeItem has to come earlier, because its ResetBase would wipe these values.
void ChildShader::AppendSorted(ShaderItem* item, int blendMode, int depthMode, float sortDepth) {
  item->blendMode = blendMode;
  item->depthMode = depthMode;
  item->sortDepth = sortDepth;
  Append(item);
}

// One shared bit is enough: a renderModeMask of 5 runs in passes with mask 1 or 4, but not in one
// with mask 2. Outside a pass the shader is off.
bool Shader::IsEnabled() const {
  const RenderPass* pass = CurrentPass();
  return pass && (pass->mask & renderModeMask) != 0;
}

void Shader::AddDefine(std::string name, std::string value) {
  defines_.push_back({std::move(name), std::move(value)});
}

void Shader::CreateConstantBuffer(size_t size) {
  gpu::Status status = gpu::Status::kOk;
  constantBuffer = gpu::CreateBuffer(size, gpu::BufferUsage::kDefault, nullptr, &status);
  constantBufferSize = constantBuffer ? size : 0;
  CheckGpuResult(status, "shader", __LINE__);
}

// 0 stands for a file that cannot be found or read, so a file that vanishes or appears also counts
// as changed.
int64_t Shader::Stamp(const std::string& path) {
  std::optional<std::filesystem::path> native = NativeFromPortable(path);
  if (!native) return 0;
  std::error_code error;
  const auto time = std::filesystem::last_write_time(*native, error);
  return error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

bool Shader::CompileProgram(ShaderLoadMode mode, const std::vector<ShaderDefine>& defines,
                            gpu::Program& out, std::vector<std::string>* files) {
  // At start-up the program may wait for its first draw; it cannot go on without it then.
  ShaderProgramResult result =
      mode == ShaderLoadMode::kStartUp && ShaderProgramsOnFirstUse()
          ? LoadShaderProgramOnFirstUse(sourceFile_, defines,
                                        [](const std::string& message) {
                                          // With a deferred compile the result below is already
                                          // kOk, so a compile error can reach the user only
                                          // through this callback.
                                          ReportFatalError("Error compiling shader %s",
                                                           message.c_str());
                                        })
          : LoadShaderProgram(sourceFile_, defines);
  if (result.status == ShaderLoadStatus::kOk) {
    out = std::move(result.program);
    if (files) *files = std::move(result.files);
    return true;
  }
  if (mode == ShaderLoadMode::kStartUp) {
    if (result.status == ShaderLoadStatus::kSourceMissing) {
      ReportFatalError("Error reading shader %s", result.message.c_str());
    } else {
      ReportFatalError("Error compiling shader %s", result.message.c_str());
    }
  } else {
    LogError("Error compiling shader %s; the previous program stays in use",
             result.message.c_str());
  }
  return false;
}

bool Shader::Load(ShaderLoadMode mode) {
  if (!CompilesProgram()) return true;
  // A skipped program counts as success and `program` stays empty; BeginGBufferDraw turns such a
  // shader away.
  if (needsModernDevice && (!Device() || Device()->deviceType < kDeviceDx11Class)) return true;
  LogMessage("Loading %s", sourceFile_.c_str());
  std::vector<std::string> read;
  if (!CompileProgram(mode, defines_, program, &read)) return false;
  const std::vector<gpu::VertexAttrib> attributes = GetInputLayout();
  // The layout comes from GetInputLayout and not from the source text, so a reload keeps the first
  // one with its divisors.
  if (!attributes.empty() && !inputLayout) {
    inputLayout = gpu::CreateVertexLayout(attributes);
    for (uint32_t slot : GetInstanceSlots()) gpu::SetVertexSlotDivisor(inputLayout, slot, 1);
  }
  // Filled by the first load that succeeds; from then on CheckReload keeps the stamps current.
  if (watched_.empty()) {
    // The files the program actually read, then any listed include it did not read (a program
    // may start including it after an edit).
    for (const std::string& file : read) watched_.push_back({file, Stamp(file)});
    for (const std::string& include : includes_) {
      const std::string full = GetFullDataPath(include);
      bool known = false;
      for (const Watched& file : watched_) known = known || file.path == full;
      if (!known) watched_.push_back({full, Stamp(full)});
    }
  }
  reloadStamp_ = ShaderActivationTime();
  return true;
}

void Shader::CheckReload() {
  if (CompilesProgram() && ShaderTestMode() && reloadStamp_ != ShaderActivationTime() &&
      !watched_.empty()) {
    bool changed = false;
    // The loop does not stop at the first change: a stamp left old would cause a second compile at
    // the next activation.
    for (Watched& file : watched_) {
      const int64_t stamp = Stamp(file.path);
      if (stamp != file.stamp) changed = true;
      file.stamp = stamp;
    }
    // The new stamps are already stored, so a source that fails to compile is not tried again
    // until one of its files changes once more.
    if (changed) Load(ShaderLoadMode::kReload);
    // A failed Load leaves reloadStamp_ as it was; without this line each draw would stat the
    // files again.
    reloadStamp_ = ShaderActivationTime();
  }
  for (Shader* child : children) child->CheckReload();
}

// Null when the pool is empty and the shader does not override NewItem. Only base fields are set
// here; what a derived item held was dropped by Reset when it went back to the pool.
ShaderItem* Shader::TakeItem() {
  ShaderItem* item = pool_.PopFront();
  if (!item) item = NewItem();
  if (item) item->ResetBase();
  return item;
}

// The item must not be queued, because ResetBase cuts its links. Clearing childSlot also keeps a
// later Flush from passing the item on to a child.
void Shader::ReturnItem(ShaderItem* item) {
  item->Reset();
  item->ResetBase();
  pool_.PushFront(item);
}

// Items keep their childSlot on the way to the pool, since the second step needs it to find their
// owners; ResetBase waits until TakeItem.
void Shader::Flush() {
  while (ShaderItem* item = queue_.PopFront()) {
    item->Reset();
    pool_.PushFront(item);
  }
  if (!parent && !children.empty()) {
    ShaderItem* item = pool_.Head();
    while (item) {
      // Read before the item moves, because Remove and PushBack both rewrite its links.
      ShaderItem* next = item->next;
      if (item->childSlot >= 0 && item->childSlot < static_cast<int>(children.size())) {
        pool_.Remove(item);
        // The item goes to the child's queue, not its pool, and the child's Flush below moves it
        // on. Its Reset therefore runs twice in a row and must allow that.
        children[static_cast<size_t>(item->childSlot)]->queue_.PushBack(item);
      }
      item = next;
    }
  }
  for (Shader* child : children) child->Flush();
}

bool Shader::BeginGBufferDraw() {
  if (Queue().Empty() || !IsEnabled()) return false;
  CheckReload();
  RenderPass* pass = CurrentPass();
  if (!program || !pass || !Device()) return false;
  BindPipeline(1);
  // A pass without a target set still returns true and draws into whatever targets are bound.
  if (pass->targetSet) pass->targetSet->BindGBuffer();
  return true;
}

// Unlike BeginGBufferDraw, this binds nothing and does not test `program`; both are left to the
// caller.
RenderPass* Shader::BeginTargetDraw() {
  if (Queue().Empty() || !IsEnabled()) return nullptr;
  RenderPass* pass = CurrentPass();
  if (!pass || !pass->targetSet || !Device()) return nullptr;
  CheckReload();
  return pass;
}

void Shader::BindPipeline(uint32_t stencilReference) const {
  gpu::UseProgram(program);
  gpu::BindVertexLayout(inputLayout);
  gpu::SetDepthState(depthState);
  gpu::SetStencilState(stencilState, stencilReference);
  gpu::SetBlendState(blendState);
  if (const RenderDevice* device = Device())
    gpu::SetRasterState(device->GetRasterState(rasterState));
  if (constantBuffer) gpu::BindUniformBuffer(1, constantBuffer, 0, constantBufferSize);
}

void BindStreamedBlock(uint32_t slot, const void* data, uint32_t size) {
  RenderDevice* device = Device();
  if (!device) return;
  // 256: the largest uniform-offset alignment drivers ask for.
  constexpr uint32_t kAlignment = 256;
  // The extra 256 bytes leave room to move the start up to an aligned offset. An 80-byte block at
  // offset 300 starts at 512 and ends at 592, within the 636 where the reserved slice ends.
  const TempBufferSlice slice = device->VertexTemporaries().Append(nullptr, size + kAlignment);
  if (!slice.buffer) return;
  const uint32_t offset = (slice.offset + kAlignment - 1) & ~(kAlignment - 1);
  gpu::WriteBuffer(*slice.buffer, offset, data, size);
  gpu::BindUniformBuffer(slot, *slice.buffer, offset, size);
}

gpu::StencilState StencilWriteState() {
  gpu::StencilState stencil;
  stencil.enabled = true;
  stencil.readMask = 0x00;
  stencil.writeMask = 0xFF;
  stencil.compare = gpu::Compare::kAlways;
  stencil.passOp = gpu::StencilOp::kReplace;
  return stencil;
}

namespace {

gpu::StencilState StencilReadState(gpu::Compare compare) {
  gpu::StencilState stencil;
  stencil.enabled = true;
  stencil.readMask = 0xFF;
  stencil.writeMask = 0x00;
  stencil.compare = compare;
  return stencil;
}

}  // namespace

gpu::StencilState StencilEqualState() { return StencilReadState(gpu::Compare::kEqual); }
// Reference 1 passes for stored values 1 to 255 and fails for 0.
gpu::StencilState CoveredPixels() { return StencilReadState(gpu::Compare::kLessEqual); }

gpu::TargetBlend Blending(gpu::BlendFactor srcColour, gpu::BlendFactor destColour,
                          gpu::BlendFactor srcAlpha, gpu::BlendFactor destAlpha) {
  gpu::TargetBlend blend;
  blend.enabled = true;
  blend.srcColour = srcColour;
  blend.destColour = destColour;
  blend.srcAlpha = srcAlpha;
  blend.destAlpha = destAlpha;
  return blend;
}

gpu::TargetBlend AlphaBlending() {
  using F = gpu::BlendFactor;
  // A source of 0.8 with alpha 0.25 over 0.4 gives 0.2 + 0.3 = 0.5. Alpha uses the same factors,
  // so over an alpha of 1 it becomes 0.0625 + 0.75 = 0.8125, not 1.
  return Blending(F::kSrcAlpha, F::kInvSrcAlpha, F::kSrcAlpha, F::kInvSrcAlpha);
}

// ---- Selection glow ids.

SelectionGlowInputs& GetSelectionGlowInputs() {
  static SelectionGlowInputs inputs;
  return inputs;
}

int SelectionGlowId(Object* object, uint8_t* flags) {
  const SelectionGlowInputs& inputs = GetSelectionGlowInputs();
  const RenderPass* pass = CurrentPass();
  if (!object || !pass || pass->mask != kRenderInteractive || inputs.walkthrough ||
      !inputs.glowEnabled)
    return 0;
  const bool selected = object->IsSelected();
  if (!selected && (object->flags & Object::kHighlighted) == 0) return 0;
  // Kept between calls so that an object drawn by several items in one frame gets the same id each
  // time.
  static std::map<const Object*, int> ids;
  static uint32_t frame = 0;
  static bool started = false;
  static int nextId = 1;
  if (!started || frame != inputs.frame) {
    ids.clear();
    frame = inputs.frame;
    nextId = 1;
    started = true;
  }
  auto [entry, added] = ids.emplace(object, nextId);
  // 0 is skipped because it means no glow. The 255th object gets 255 and the 256th gets 1 again,
  // sharing it with the first.
  if (added) nextId = nextId >= 255 ? 1 : nextId + 1;
  if (selected) {
    *flags |= 0x80;
    return entry->second;
  }
  *flags |= 0x40;
  return -entry->second;
}

}  // namespace caldrix
