#include "render/framereuse.h"

#include <utility>

#include "foundation/hash64.h"
#include "persist/settings.h"
#include "platform/gpu.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The pass as drawing reads it. Its clocks and the pass counter move every frame; the previous
// eye is the last frame's.
void AddPassToKey(Hash64& key, const RenderPass& pass) {
  key.Add(pass.kind);
  key.Add(pass.mask);
  key.AddPointer(pass.targetSet);
  key.AddPointer(pass.targetSet ? pass.targetSet->outputView : nullptr);
  key.Add(pass.eye);
  key.Add(pass.forward);
  for (const Matrix* matrix : {&pass.view, &pass.projection, &pass.world, &pass.inverseProjection,
                               &pass.viewProjection, &pass.inverseViewProjection})
    key.Add(*matrix);
  key.Add(pass.viewport);
  key.Add(pass.viewportRect);
  for (float value : {pass.fieldOfView, pass.aspect, pass.nearPlane, pass.farPlane, pass.pixelSize,
                      pass.northAngle, pass.timeOfDay})
    key.Add(value);
  for (int value : {pass.width, pass.height, pass.moonStyle, pass.renderPurpose,
                    static_cast<int>(pass.mirrored), static_cast<int>(pass.headset),
                    static_cast<int>(pass.horizon), pass.accumulationSample,
                    static_cast<int>(pass.constantsBuilt)})
    key.Add(value);
  key.AddText(pass.skyStyle);
  key.AddPointer(pass.probe);
  key.Add(pass.options);
  PassConstants constants = pass.constants;
  constants.frameTimeStep = 0.0f;
  constants.animationClock = 0.0f;
  constants.applicationTime = 0.0f;
  constants.previousEye[0] = constants.previousEye[1] = constants.previousEye[2] = 0.0f;
  key.Add(constants);
}

void AddDeviceToKey(Hash64& key, const RenderDevice& device) {
  // The picture of a moving camera leaves out the anti-aliasing: the full one is not it.
  for (int value :
       {static_cast<int>(DrawingCoarsePicture()), device.dimDepth, device.outputResolution,
        static_cast<int>(device.imageExport), static_cast<int>(device.highQualityMode),
        static_cast<int>(device.noAccumulation)})
    key.Add(value);
  key.Add(device.jitter);
}

// Adds the items of one list, in drawing order, to the frame's key and, when given, to its
// items; false when one cannot give its values. An item's own key also holds the number of
// changes of drawing child before it: a child starts afresh when it begins (the plant symbols'
// mass ids), so an item drawn after another such change draws differently.
bool AddItemsToKey(Hash64& key, int shader, const ShaderItem* item, const RenderPass& pass,
                   int& childChanges, int& lastChild, FrameReuse::Frame* frame) {
  for (; item; item = item->next) {
    if (item->childSlot != lastChild) {
      lastChild = item->childSlot;
      ++childChanges;
    }
    Hash64 own;
    for (int value : {shader, item->kind, item->childSlot, item->depthMode, item->blendMode,
                      item->cullMode, item->flags, childChanges})
      own.Add(value);
    own.Add(item->sortDepth);
    if (!item->AddToFrameKey(own)) return false;
    key.Add(own.value());
    if (frame) {
      FrameReuse::FrameItem& entry = frame->items.emplace_back();
      entry.key = own.value();
      entry.bounded = item->DrawnRect(pass, entry.rect);
    }
  }
  key.Add(-1);
  return true;
}

FrameReuse::QueueScope*& CurrentQueueScope() {
  static FrameReuse::QueueScope* scope = nullptr;
  return scope;
}

}  // namespace

FrameReuse::QueueScope::QueueScope() : outer_(CurrentQueueScope()) { CurrentQueueScope() = this; }
FrameReuse::QueueScope::~QueueScope() { CurrentQueueScope() = outer_; }

void FrameReuse::NoteQueuedBytes(const void* data, size_t size) {
  QueueScope* scope = CurrentQueueScope();
  if (!scope) return;
  scope->bytes_.Add(size);
  if (data) scope->bytes_.AddBytes(data, size);
}

std::optional<uint64_t> FrameReuse::QueuedFrameKey(const RenderDevice& device,
                                                   const RenderPass& pass, const QueueScope& queued,
                                                   Frame* frame) {
  Hash64 key;
  key.Add(queued.value());
  AddPassToKey(key, pass);
  AddDeviceToKey(key, device);
  if (const Settings* settings = Settings::Global()) settings->AddToKey(key);
  if (frame) {
    frame->base = key.value();
    frame->items.clear();
  }
  int childChanges = 0;
  int lastChild = -1;
  if (const PlanShader* plan = GetPlanShader()) {
    for (int list = 0; list < kPlanListCount; ++list)
      if (!AddItemsToKey(key, kShaderPlanParent, plan->List(list).Head(), pass, childChanges,
                         lastChild, frame))
        return std::nullopt;
  }
  for (int index = 0; index < kShaderCount; ++index) {
    const Shader* shader = GetShader(index);
    if (shader &&
        !AddItemsToKey(key, index, shader->Queue().Head(), pass, childChanges, lastChild, frame))
      return std::nullopt;
  }
  return key.value();
}

bool FrameReuse::Keeps(std::optional<uint64_t> key, const RenderTargetSet* set,
                       uint64_t queuedFrom) const {
  return valid_ && key && *key == key_ && set == set_ && queuedFrom == drawnSerial_ &&
         gpu::WriteSerial() == drawnSerial_;
}

std::optional<PassRect> FrameReuse::ChangedRect(const Frame& frame, const RenderTargetSet* set,
                                                uint64_t queuedFrom, int width, int height) const {
  if (!frame_ || frame_->base != frame.base || set != set_ || queuedFrom != drawnSerial_ ||
      gpu::WriteSerial() != drawnSerial_)
    return std::nullopt;
  // The items before and after the first and last that differ are drawn alike; those between,
  // in the last frame and in this one, change the pixels they covered and cover.
  const std::vector<FrameItem>& before = frame_->items;
  const std::vector<FrameItem>& now = frame.items;
  size_t first = 0;
  while (first < before.size() && first < now.size() && before[first].key == now[first].key)
    ++first;
  size_t last = 0;
  while (last < before.size() - first && last < now.size() - first &&
         before[before.size() - 1 - last].key == now[now.size() - 1 - last].key)
    ++last;
  PassRect changed;
  // As many items between as before: each item drawn alike in its place draws the same pixels
  // in the same order with the others, so only those that differ change the picture (a moved
  // plant's symbol and its selection glow, queued far apart).
  if (before.size() == now.size()) {
    for (size_t i = first; i + last < now.size(); ++i) {
      if (before[i].key == now[i].key) continue;
      if (!before[i].bounded || !now[i].bounded) return std::nullopt;
      changed.Include(before[i].rect);
      changed.Include(now[i].rect);
    }
    return ClampedToPicture(changed, width, height);
  }
  for (const std::vector<FrameItem>* items : {&before, &now}) {
    for (size_t i = first; i + last < items->size(); ++i) {
      const FrameItem& item = (*items)[i];
      if (!item.bounded) return std::nullopt;
      changed.Include(item.rect);
    }
  }
  return ClampedToPicture(changed, width, height);
}

void FrameReuse::Drawn(std::optional<uint64_t> key, const RenderTargetSet* set,
                       std::optional<Frame> frame) {
  ++framesDrawn;
  valid_ = key.has_value();
  key_ = key.value_or(0);
  set_ = set;
  drawnSerial_ = gpu::WriteSerial();
  frame_ = std::move(frame);
}

}  // namespace caldrix
