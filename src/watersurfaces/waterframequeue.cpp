#include "watersurfaces/waterframequeue.h"

#include <algorithm>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/renderinputs.h"

namespace caldrix {

void WaterFrameQueue::AddPool(const WaterPoolItem& item) {
  constexpr float kAlwaysLast = 9999998.0f;
  if (item.key >= kAlwaysLast) {
    pools.push_back(item);
    return;
  }
  const auto at = std::find_if(pools.begin(), pools.end(),
                               [&](const WaterPoolItem& queued) { return queued.key > item.key; });
  pools.insert(at, item);
}

void WaterFrameQueue::Clear() {
  pools.clear();
  spas.clear();
  streams.clear();
  mirrors.clear();
  snowDepth.clear();
}

std::shared_ptr<platform::gpu::Buffer> MakeWaterBuffer(const void* data, size_t bytes,
                                                       const char* what) {
  if (bytes == 0 || !Device()) return nullptr;
  platform::gpu::Status status = platform::gpu::Status::kOk;
  auto buffer = std::make_shared<platform::gpu::Buffer>(
      platform::gpu::CreateBuffer(bytes, platform::gpu::BufferUsage::kImmutable, data, &status));
  if (status != platform::gpu::Status::kOk) {
    LogError("Water %s buffer of %zu bytes could not be created: %s", what, bytes,
             platform::gpu::StatusName(status));
    return nullptr;
  }
  return buffer;
}

WaterFrameQueue& GetWaterFrameQueue() {
  static WaterFrameQueue queue;
  static uint32_t frame = 0;
  // A new frame starts with an empty queue, so what nobody drew is never kept past its frame.
  const uint32_t now = GetRenderInputs().frameCounter;
  if (now != frame) {
    queue.Clear();
    frame = now;
  }
  return queue;
}

}  // namespace caldrix
