#include "render/framereuse.h"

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

// The items of one list, in drawing order; false when one cannot give its values.
bool AddItemsToKey(Hash64& key, int shader, const ShaderItem* item) {
  for (; item; item = item->next) {
    for (int value : {shader, item->kind, item->childSlot, item->depthMode, item->blendMode,
                      item->cullMode, item->flags})
      key.Add(value);
    key.Add(item->sortDepth);
    if (!item->AddToFrameKey(key)) return false;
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
                                                   const RenderPass& pass,
                                                   const QueueScope& queued) {
  Hash64 key;
  key.Add(queued.value());
  AddPassToKey(key, pass);
  AddDeviceToKey(key, device);
  if (const Settings* settings = Settings::Global()) settings->AddToKey(key);
  if (const PlanShader* plan = GetPlanShader()) {
    for (int list = 0; list < kPlanListCount; ++list)
      if (!AddItemsToKey(key, kShaderPlanParent, plan->List(list).Head())) return std::nullopt;
  }
  for (int index = 0; index < kShaderCount; ++index) {
    const Shader* shader = GetShader(index);
    if (shader && !AddItemsToKey(key, index, shader->Queue().Head())) return std::nullopt;
  }
  return key.value();
}

bool FrameReuse::Keeps(std::optional<uint64_t> key, const RenderTargetSet* set,
                       uint64_t queuedFrom) const {
  return valid_ && key && *key == key_ && set == set_ && queuedFrom == drawnSerial_ &&
         gpu::WriteSerial() == drawnSerial_;
}

void FrameReuse::Drawn(std::optional<uint64_t> key, const RenderTargetSet* set) {
  ++framesDrawn;
  valid_ = key.has_value();
  key_ = key.value_or(0);
  set_ = set;
  drawnSerial_ = gpu::WriteSerial();
}

}  // namespace caldrix
