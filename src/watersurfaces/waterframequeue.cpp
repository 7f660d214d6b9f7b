/*
 * Gathers the water surfaces of a frame and hands them to the water shaders. Each Submit function
 * first records the surface in the frame queue and then fills a shader item, so a surface is
 * recorded even when its shader or a buffer is missing. The queue is one static shared by all
 * callers, emptied by the first GetWaterFrameQueue call that sees a new frame counter. Pools are
 * kept sorted by key both in the queue and in the shader's list, while streams, spa foam and
 * sheets are appended in the order they arrive.
 */
#include "watersurfaces/waterframequeue.h"

#include <algorithm>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/water/watersheetshader.h"
#include "render/shaders/water/waterspashader.h"
#include "render/shaders/water/watersurface.h"
#include "watersurfaces/watereffects.h"
#include "watersurfaces/watersim.h"

namespace caldrix {

void WaterFrameQueue::AddPool(const QueuedWaterPool& item) {
  constexpr float kAlwaysLast = 9999998.0f;
  if (item.key >= kAlwaysLast) {
    // Items at or above the limit are not sorted among themselves; they stay in arrival order
    // behind the ordinary keys.
    pools.push_back(item);
    return;
  }
  // The comparison is strict, so equal keys keep their arrival order: with 10 and 20 queued,
  // another 10 goes between them.
  const auto at = std::find_if(pools.begin(), pools.end(),
                               [&](const QueuedWaterPool& queued) { return queued.key > item.key; });
  pools.insert(at, item);
}

void WaterFrameQueue::Clear() {
  pools.clear();
  spas.clear();
  streams.clear();
  sheets.clear();
  mirrors.clear();
  snowDepth.clear();
}

namespace {

void FillSurfaceItem(WaterSurfaceItem& item, const WaterRenderGeom& geometry,
                     const WaterColour& colour, const WaterSim* simulation) {
  item.vertices = geometry.vertices;
  item.indices = geometry.indices;
  item.indexCount = geometry.indexCount;
  item.colour[0] = colour.r;
  item.colour[1] = colour.g;
  item.colour[2] = colour.b;
  item.colour[3] = colour.a;
  // The item gets the address of the simulation's record, not a copy, so the simulation must live
  // until the item has been drawn.
  item.simulation = simulation ? &simulation->Record() : nullptr;
}

// The pool program's items stay in increasing key order, equal keys in queue order.
void InsertByKey(WaterPoolShader& shader, WaterPoolItem* item) {
  ShaderItemList& queue = shader.MutableQueue();
  // Ends as the last item whose key is not greater than the new one; null means that the list is
  // empty or starts with a greater key.
  ShaderItem* after = nullptr;
  for (ShaderItem* queued = queue.Head(); queued; queued = queued->next) {
    if (queued->sortDepth > item->sortDepth) break;
    after = queued;
  }
  if (after) {
    queue.InsertAfter(after, item);
  } else {
    queue.PushFront(item);
  }
}

}  // namespace

void SubmitWaterPool(const QueuedWaterPool& queued) {
  // Recording comes before the checks below, so the frame queue may hold more pools than the
  // shader has items.
  GetWaterFrameQueue().AddPool(queued);
  WaterPoolShader* shader = GetWaterPoolShader();
  if (!shader || !queued.geometry.vertices || !queued.geometry.indices) return;
  auto* item = static_cast<WaterPoolItem*>(shader->TakeItem());
  if (!item) return;
  FillSurfaceItem(*item, queued.geometry, queued.colour, queued.simulation);
  const Box3& box = queued.box;
  item->boxMin[0] = box.minX;
  item->boxMin[1] = box.minY;
  item->boxMin[2] = box.minZ;
  item->boxMax[0] = box.maxX;
  item->boxMax[1] = box.maxY;
  item->boxMax[2] = box.maxZ;
  item->state = queued.effect;
  item->value = queued.waveScale;
  item->mask = queued.mask;
  // The key has to be set before InsertByKey, which reads it from the item to find the place.
  item->sortDepth = queued.key;
  InsertByKey(*shader, item);
}

void SubmitWaterStream(const QueuedWaterStream& queued) {
  GetWaterFrameQueue().streams.push_back(queued);
  WaterStreamShader* shader = GetWaterStreamShader();
  if (!shader || !queued.geometry.vertices || !queued.geometry.indices) return;
  auto* item = static_cast<WaterStreamItem*>(shader->TakeItem());
  if (!item) return;
  FillSurfaceItem(*item, queued.geometry, queued.colour, queued.simulation);
  item->valueA = queued.waveHeight;
  item->valueB = queued.flowFactor;
  shader->Append(item);
}

void SubmitWaterSpa(const QueuedWaterPool& queued) {
  GetWaterFrameQueue().spas.push_back(queued);
  WaterSpaShader* shader = GetWaterSpaShader();
  // Without the shader or either buffer there is nothing to draw, and leaving before TakeItem
  // avoids taking an item that would never be queued.
  if (!shader || !queued.geometry.vertices || !queued.geometry.indices) return;
  auto* item = static_cast<WaterSpaItem*>(shader->TakeItem());
  if (!item) return;
  item->vertices = queued.geometry.vertices;
  item->indices = queued.geometry.indices;
  item->vertexCount = queued.geometry.vertexCount;
  item->indexCount = queued.geometry.indexCount;
  item->simulation = queued.simulation ? &queued.simulation->Record() : nullptr;
  // Full churn; each spa's own phase, so that neighbouring spas do not move in step.
  constexpr float kSpaChurn = 1.0f;
  constexpr float kSpaPhaseStep = 0.37f;
  item->pair[0] = kSpaChurn;
  // Serial 3 gives phase 1.11 and serial 4 gives 1.48, so the phase depends on the serial alone
  // and stays the same from frame to frame.
  item->pair[1] = static_cast<float>(queued.serial) * kSpaPhaseStep;
  shader->Append(item);
}

void SubmitWaterSheet(const QueuedWaterSheet& queued) {
  GetWaterFrameQueue().sheets.push_back(queued);
  WaterSheetShader* shader = GetWaterSheetShader();
  if (!shader || !queued.geometry.vertices || !queued.geometry.indices) return;
  auto* item = static_cast<WaterSheetItem*>(shader->TakeItem());
  if (!item) return;
  item->vertices = queued.geometry.vertices;
  item->indices = queued.geometry.indices;
  item->vertexCount = queued.geometry.vertexCount;
  item->indexCount = queued.geometry.indexCount;
  const WaterColour& colour = queued.colour;
  item->colour[0] = colour.r;
  item->colour[1] = colour.g;
  item->colour[2] = colour.b;
  item->colour[3] = colour.a;
  // The light colour travels with the item because a sheet carries no simulation and is lit from
  // these three values.
  std::copy(queued.lightColour, queued.lightColour + 3, item->lightColour);
  item->waveHeight = queued.waveHeight;
  item->waveFactor = queued.waveFactor;
  shader->Append(item);
}

namespace {

// Common to both buffer makers. Zero bytes or a missing device gives null without a log line; a
// failed creation gives null and is logged.
std::shared_ptr<platform::gpu::Buffer> MakeBufferOf(platform::gpu::BufferUsage usage,
                                                   const void* data, size_t bytes,
                                                   const char* what) {
  if (bytes == 0 || !Device()) return nullptr;
  platform::gpu::Status status = platform::gpu::Status::kOk;
  auto buffer = std::make_shared<platform::gpu::Buffer>(
      platform::gpu::CreateBuffer(bytes, usage, data, &status));
  // The status decides, not the pointer: the shared buffer object exists even when the creation
  // failed, and returning null lets callers test the pointer alone.
  if (status != platform::gpu::Status::kOk) {
    LogError("Water %s buffer of %zu bytes could not be created: %s", what, bytes,
             platform::gpu::StatusName(status));
    return nullptr;
  }
  return buffer;
}

}  // namespace

std::shared_ptr<platform::gpu::Buffer> MakeWaterBuffer(const void* data, size_t bytes,
                                                       const char* what) {
  return MakeBufferOf(platform::gpu::BufferUsage::kImmutable, data, bytes, what);
}

std::shared_ptr<platform::gpu::Buffer> MakeWaterDynamicBuffer(const void* data, size_t bytes,
                                                              const char* what) {
  // The dynamic buffer is created empty and filled by a separate write, so a null `data` leaves it
  // allocated for the owner's first upload.
  auto buffer = MakeBufferOf(platform::gpu::BufferUsage::kDynamic, nullptr, bytes, what);
  if (buffer && data) platform::gpu::WriteBuffer(*buffer, 0, data, bytes);
  return buffer;
}

WaterFrameQueue& GetWaterFrameQueue() {
  static WaterFrameQueue queue;
  static uint32_t frame = 0;
  // A new frame starts with an empty queue, so what nobody drew is never kept past its frame.
  const uint32_t now = GetRenderInputs().frameCounter;
  // Later calls in the same frame see an equal counter and leave the contents alone. Clearing
  // happens on access, so until the next call the queue still holds the last frame's items.
  if (now != frame) {
    queue.Clear();
    frame = now;
  }
  return queue;
}

}  // namespace caldrix
