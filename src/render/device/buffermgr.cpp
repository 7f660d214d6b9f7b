/*
 * Hands out space in CPU-written GPU buffers by first fit, adding a buffer when none has room.
 * Append moves a buffer's `used` mark forward, and EndFrame fences the nearly full ones and
 * rewinds them on a later call. A fenced buffer takes no appends until then.
 */
#include "render/device/buffermgr.h"

#include <algorithm>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/framereuse.h"

namespace caldrix {

namespace gpu = platform::gpu;

TempBufferMgr::TempBufferMgr(uint32_t minimumSize, TempBufferBinding binding)
    : minimumSize_(minimumSize), binding_(binding) {}

TempBufferMgr::~TempBufferMgr() = default;

TempBufferSlice TempBufferMgr::Append(const void* data, uint32_t length) {
  // What a queued frame appends is part of its key; the buffers hold nothing past the frame.
  FrameReuse::NoteQueuedBytes(data, length);
  const gpu::UncountedWrites uncounted;
  TempBuffer* target = nullptr;
  for (const auto& buffer : buffers_) {
    // The subtraction cannot wrap, because `used` is clamped to `size` below.
    if (!buffer->fence && buffer->size - buffer->used >= length) {
      target = buffer.get();
      break;
    }
  }
  if (!target) {
    auto created = std::make_unique<TempBuffer>();
    // A request above the minimum gets a buffer of exactly its own length.
    created->size = std::max(length, minimumSize_);
    gpu::Status status = gpu::Status::kOk;
    created->buffer =
        gpu::CreateBuffer(created->size, gpu::BufferUsage::kDynamic, nullptr, &status);
    // On failure the slice has a null buffer and the pool is unchanged.
    if (!CheckGpuResult(status, "buffermgr", __LINE__)) return {};
    totalSize_ += created->size;
    LogMessage(binding_ == TempBufferBinding::kVertex ? "Temporary buffer size: %u"
                                                      : "Temporary index size: %u",
               totalSize_);
    target = created.get();
    buffers_.push_back(std::move(created));
  }
  if (data && length != 0) gpu::WriteBuffer(target->buffer, target->used, data, length);
  TempBufferSlice result{&target->buffer, target->used};
  // The next append starts on a fresh 16-byte boundary past this one.
  const uint64_t next = ((static_cast<uint64_t>(target->used) + length) & ~uint64_t{15}) + 16;
  // From offset 0, 20 bytes lead to 32, and so do 16 bytes. The 64-bit sum cannot overflow, and
  // the clamp marks a filled buffer as full.
  target->used = static_cast<uint32_t>(std::min<uint64_t>(next, target->size));
  return result;
}

void TempBufferMgr::EndFrame() {
  for (const auto& buffer : buffers_) {
    if (buffer->fence) {
      if (buffer->fence.Passed()) {
        buffer->fence = gpu::Fence();
        buffer->used = 0;
      }
    } else if (static_cast<uint64_t>(buffer->used) * 4 >= static_cast<uint64_t>(buffer->size) * 3) {
      // With 8388608 bytes, this happens from 6291456 used.
      buffer->fence = gpu::Fence::Insert();
    }
  }
}

}  // namespace caldrix
