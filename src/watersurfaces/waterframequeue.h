#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/math/box3.h"
#include "platform/gpu.h"
#include "watersurfaces/watervertex.h"

namespace caldrix {

class WaterSim;
struct MirrorPlane;

// The GPU buffers of one surface; items share them, so a surface rebuilt in the middle of a
// frame leaves the queued items drawable.
struct WaterRenderGeom {
  std::shared_ptr<platform::gpu::Buffer> vertices;
  std::shared_ptr<platform::gpu::Buffer> indices;
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  int32_t stride = 0;
};

// One still-water surface queued for the frame.
struct QueuedWaterPool {
  WaterRenderGeom geometry;
  Box3 box;  // holds every vertex of the surface: the renderer bounds its reads by it
  int32_t effect = 0;
  WaterColour colour;
  const WaterSim* simulation = nullptr;
  float waveScale = 0.5f;
  int32_t serial = 0;
  float key = 0.0f;  // the top of the box: surfaces draw from the lowest up
  uint8_t mask = 0;  // how much of the mirror image the surface shows (0..255)
};

// One flowing surface queued for the frame.
struct QueuedWaterStream {
  WaterRenderGeom geometry;
  WaterColour colour;
  float waveHeight = 0.0f;
  float flowFactor = 0.5f;
  const WaterSim* simulation = nullptr;
};

// One falling or sloping sheet (or a jet's arcs) queued for the frame.
struct QueuedWaterSheet {
  WaterRenderGeom geometry;
  WaterColour colour;
  float waveHeight = 0.0f;
  float waveFactor = 0.0f;
  float lightColour[3] = {0.0f, 0.0f, 0.0f};
};

// What the water programs draw this frame, filled by the surfaces' draws and emptied when the
// frame ends. UI thread only.
struct WaterFrameQueue {
  std::vector<QueuedWaterPool> pools;
  std::vector<QueuedWaterPool> spas;
  std::vector<QueuedWaterStream> streams;
  std::vector<QueuedWaterSheet> sheets;
  // Reflection planes seen from above this frame, and the surfaces of the snow-depth pass.
  std::vector<const MirrorPlane*> mirrors;
  std::vector<WaterRenderGeom> snowDepth;

  // Inserts before the first pool item with a greater key; the no-value key 9999998 and
  // anything above it always goes last.
  void AddPool(const QueuedWaterPool& item);
  void Clear();
};

// Queues a still surface for the frame: into the frame's queue and, when the pool program
// exists, as its draw item (surfaces from the lowest up).
void SubmitWaterPool(const QueuedWaterPool& item);
// Queues a flowing surface the same way.
void SubmitWaterStream(const QueuedWaterStream& item);
// Queues the churning foam of spa water (drawn over the spa's pool surface) the same way.
void SubmitWaterSpa(const QueuedWaterPool& item);
// Queues a falling sheet or a jet's arcs the same way.
void SubmitWaterSheet(const QueuedWaterSheet& item);

// An immutable GPU buffer of `bytes` from `data`; null without the device or when the device
// cannot make it (one log line naming `what`): the surface then draws without it.
std::shared_ptr<platform::gpu::Buffer> MakeWaterBuffer(const void* data, size_t bytes,
                                                       const char* what);

// A GPU buffer of `bytes` its owner rewrites every frame with WriteBuffer, filled from `data`
// when given; null as MakeWaterBuffer.
std::shared_ptr<platform::gpu::Buffer> MakeWaterDynamicBuffer(const void* data, size_t bytes,
                                                              const char* what);

// The one queue of the frame (emptied when the render inputs' frame counter moves on).
WaterFrameQueue& GetWaterFrameQueue();

}  // namespace caldrix
