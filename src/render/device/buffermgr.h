#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu.h"

namespace caldrix {

// Which binding the buffers of a pool serve.
enum class TempBufferBinding : uint32_t { kVertex = 1, kIndex = 2 };

// One buffer of a pool: appended to from `used` on, fenced once nearly full, rewound when the
// GPU has passed the fence.
struct TempBuffer {
  uint32_t size = 0;
  uint32_t used = 0;
  platform::gpu::Buffer buffer;
  platform::gpu::Fence fence;  // set while the GPU may still read the buffer
};

// Where an append landed. The buffer belongs to the pool and lives as long as the pool.
struct TempBufferSlice {
  const platform::gpu::Buffer* buffer = nullptr;
  uint32_t offset = 0;
};

// A pool of large CPU-written buffers for geometry that changes every frame. Appends never
// overwrite data the GPU may still read: a buffer takes appends until it is three quarters
// full, is then fenced at the end of a frame and rewound once the GPU has passed the fence.
// The pool only grows, to the most the program needed in flight. UI thread only.
class TempBufferMgr {
 public:
  TempBufferMgr(uint32_t minimumSize, TempBufferBinding binding);
  ~TempBufferMgr();
  TempBufferMgr(const TempBufferMgr&) = delete;
  TempBufferMgr& operator=(const TempBufferMgr&) = delete;

  // Reserves `length` bytes, copying `data` there when given. Offsets are 16-byte aligned.
  TempBufferSlice Append(const void* data, uint32_t length);
  // Once per frame, after the frame's draws: rewinds buffers whose fence has passed and fences
  // those at least three quarters full.
  void EndFrame();

  uint32_t MinimumSize() const { return minimumSize_; }
  TempBufferBinding Binding() const { return binding_; }
  uint32_t TotalSize() const { return totalSize_; }
  const std::vector<std::unique_ptr<TempBuffer>>& Buffers() const { return buffers_; }

 private:
  uint32_t minimumSize_;
  TempBufferBinding binding_;
  uint32_t totalSize_ = 0;
  std::vector<std::unique_ptr<TempBuffer>> buffers_;
};

}  // namespace caldrix
