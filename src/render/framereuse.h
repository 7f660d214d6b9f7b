#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "foundation/hash64.h"

namespace caldrix {

class RenderDevice;
class RenderPass;
class RenderTargetSet;

// A still plan is drawn once: a plan frame that would draw exactly what the last one drew shows
// the last picture again. What a frame would draw is its key, taken from the frame once queued:
// every queued item (its shader, base fields and own values, `ShaderItem::AddToFrameKey`), the
// pass (kind, size, targets, camera, options and constants, its clocks aside: no plan program
// reads them but the animated water, whose frames are never kept), the device's drawing state
// and every setting the program or the design stores. Textures, plant symbols, geometry and the
// targets themselves are GPU memory: the picture is kept only while nothing was written to it
// since it was drawn (`gpu::WriteSerial`), also not while the frame queued. A frame with an item
// that cannot give its values, one whose picture moves by itself (animated, settling) and every
// other pass are drawn as before. UI thread.
class FrameReuse {
 public:
  // While one lives the frame queues: the bytes it appends to the frame's temporary buffers
  // (geometry made for this frame alone, which items name by place) join its key.
  class QueueScope {
   public:
    QueueScope();
    ~QueueScope();
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;
    uint64_t value() const { return bytes_.value(); }

   private:
    friend class FrameReuse;
    Hash64 bytes_;
    QueueScope* outer_;
  };
  // Called by the temporary buffers for every append.
  static void NoteQueuedBytes(const void* data, size_t size);

  // The key of the frame queued for `pass` on `device`; none when a queued item cannot say what
  // it draws.
  static std::optional<uint64_t> QueuedFrameKey(const RenderDevice& device, const RenderPass& pass,
                                                const QueueScope& queued);

  // Whether the picture of the last frame drawn into `set` is the one of `key`, with nothing
  // written to GPU memory since before `queuedFrom` (the serial as the frame began to queue).
  bool Keeps(std::optional<uint64_t> key, const RenderTargetSet* set, uint64_t queuedFrom) const;
  // A frame was drawn into `set`: the next one with `key` may keep it (none: never).
  void Drawn(std::optional<uint64_t> key, const RenderTargetSet* set);
  // The next frame is drawn whatever its key.
  void Forget() { valid_ = false; }

  // Frames kept and frames drawn that were checked (statistics, tests, benchmarks).
  uint64_t framesKept = 0;
  uint64_t framesDrawn = 0;

 private:
  bool valid_ = false;
  uint64_t key_ = 0;
  const RenderTargetSet* set_ = nullptr;
  uint64_t drawnSerial_ = 0;
};

}  // namespace caldrix
