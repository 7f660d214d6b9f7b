#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/hash64.h"
#include "render/device/renderpass.h"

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
// other pass are drawn as before.
// A frame that is not kept may still differ from the last one only in some of its items, the
// rest of the frame (pass, device, settings, temporary bytes, GPU memory) the same: then it
// needs drawing again only where those items drew and draw now (`ChangedRect`). UI thread.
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

  // What a queued frame is made of: its key less its items, and each item in drawing order,
  // with where it draws when it can tell.
  // For an orthographic pass also the key and place the item keeps while the camera slides
  // (`ShaderItem::AddToPanKey`), when it tells them.
  struct FrameItem {
    uint64_t key = 0;
    bool bounded = false;
    PassRect rect;
    bool slides = false;
    uint64_t panKey = 0;
    PassPoint place;
  };
  struct Frame {
    uint64_t base = 0;
    std::vector<FrameItem> items;
    // The base with the camera's slide left out, and where the world's origin lands: for the
    // orthographic pass of a moving camera only.
    bool slides = false;
    uint64_t panBase = 0;
    PassPoint origin;
  };
  // A frame that shows the last picture moved by whole pixels (`dx`, `dy`), drawn again only in
  // `strips`: the pixels the move uncovers, and at the edges it moves away from the lines
  // beyond which passes that read their neighbours read nothing now (empty rectangles there).
  struct Pan {
    int dx = 0;
    int dy = 0;
    std::vector<PassRect> strips;
  };
  // Why a moving camera's plan frame was drawn whole rather than slid from the last picture.
  enum class PanRefusal {
    kAfterStill,      // the last picture is a still one (anti-aliased) or of another kind
    kOtherFrame,      // something besides the camera's slide differs: pass, settings, bytes
    kOtherTarget,     // the last picture is in other targets
    kMemoryWritten,   // GPU memory was written since the last picture was drawn
    kWrittenQueuing,  // GPU memory was written while the frame queued
    kNotWholePixels,  // the camera slid by a part of a pixel
    kTooFar,          // the slide leaves nothing of the last picture
    kItemChanged,     // an item that shows in the kept pixels is not as it was, moved
    kItemsAdded,      // items came or went where the kept pixels show them
    kNotWorth,        // the strips to draw again cover more than half of the picture
    kUnkeyed,         // an item cannot say what it draws
  };
  static constexpr int kPanRefusals = static_cast<int>(PanRefusal::kUnkeyed) + 1;
  // A few words for the log and the benchmarks.
  static const char* PanRefusalText(PanRefusal refusal);

  // The key of the frame queued for `pass` on `device`; none when a queued item cannot say what
  // it draws. Fills `frame` when given.
  static std::optional<uint64_t> QueuedFrameKey(const RenderDevice& device, const RenderPass& pass,
                                                const QueueScope& queued, Frame* frame = nullptr);

  // Whether the picture of the last frame drawn into `set` is the one of `key`, with nothing
  // written to GPU memory since before `queuedFrom` (the serial as the frame began to queue).
  bool Keeps(std::optional<uint64_t> key, const RenderTargetSet* set, uint64_t queuedFrom) const;
  // Where `frame` (queued with the same conditions as for `Keeps`) differs from the last frame
  // drawn into `set`: the pixels that the items not in both drew and draw, clamped to the
  // `width` x `height` picture. None when something else differs or a changed item cannot
  // tell where it draws: the frame is drawn whole.
  std::optional<PassRect> ChangedRect(const Frame& frame, const RenderTargetSet* set,
                                      uint64_t queuedFrom, int width, int height) const;
  // Whether `frame` (queued with the same conditions as for `Keeps`) is the last frame drawn
  // into `set` with its camera slid by whole pixels: every item that draws outside the strips
  // the move leaves to draw again, grown by `reach`, is one of the last frame, in the same
  // order, as it was, moved with the picture. None when the move is not by whole pixels, leaves
  // nothing of the last picture or anything else differs: the frame is drawn whole.
  // `refusal` says why when there is none.
  std::optional<Pan> PanOf(const Frame& frame, const RenderTargetSet* set, uint64_t queuedFrom,
                           int width, int height, int reach, PanRefusal& refusal) const;
  // A moving camera's frame is drawn whole for `refusal`: counted, and logged (debug) when the
  // reason is not the last one logged, so that a lasting one is said once.
  void PanRefused(PanRefusal refusal);
  // A frame was drawn into `set`: the next one with `key` may keep it (none: never), and one
  // that differs from `frame` in a few items may be drawn only where they are (none: never;
  // a picture that moves with the clocks, which the items leave out). A settling picture (the
  // plan shadows fading in) is not kept but is told by its items.
  void Drawn(std::optional<uint64_t> key, const RenderTargetSet* set,
             std::optional<Frame> frame = std::nullopt);
  // The items of the last frame drawn that was told by them: the next is most likely as long.
  size_t LastFrameItems() const { return frame_ ? frame_->items.size() : 0; }
  // The next frame is drawn whatever its key.
  void Forget() {
    valid_ = false;
    frame_ = {};
  }

  // Frames kept and frames drawn that were checked (statistics, tests, benchmarks).
  uint64_t framesKept = 0;
  uint64_t framesDrawn = 0;
  // Frames of those drawn only where they changed.
  uint64_t framesDrawnInPart = 0;
  // Frames of those that showed the last picture moved and drew only what it uncovered.
  uint64_t framesPanned = 0;
  // Moving frames drawn whole, by why they were not slid.
  std::array<uint64_t, kPanRefusals> panRefusals{};

 private:
  bool valid_ = false;
  uint64_t key_ = 0;
  const RenderTargetSet* set_ = nullptr;
  uint64_t drawnSerial_ = 0;
  std::optional<Frame> frame_;
  std::optional<PanRefusal> refusalLogged_;
};

}  // namespace caldrix
