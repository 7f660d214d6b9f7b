#include "watersurfaces/waterframequeue.h"

#include <algorithm>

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
  mirrors.clear();
  snowDepth.clear();
}

WaterFrameQueue& GetWaterFrameQueue() {
  static WaterFrameQueue queue;
  return queue;
}

}  // namespace caldrix
