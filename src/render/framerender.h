#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "render/device/renderpass.h"

namespace caldrix {

class RenderPass;

// Sub-pixel offsets of the accumulated samples, in pixels before the 1.5 spread; indexed by the
// sample number modulo 32. Entry 0 is no offset, so a single sample is the unjittered frame.
inline constexpr int kJitterSamples = 32;
extern const std::array<std::array<float, 2>, kJitterSamples> kJitterTable;

// A perspective sample's offset in pixels per unit of the table: the table's largest entry
// stays within half a pixel.
inline constexpr float kPerspectiveJitterSpread = 2.0f / 3.0f;

// The camera of one accumulated sample: a plan pass's view moved by its part of a pixel in
// world units (`jitter` then in world units), a perspective pass's projection moved on the
// screen (`jitter` in pixels, x right and y down, as the sun light's lookups take it).
struct JitteredCamera {
  Matrix view;
  Matrix projection;
  float jitter[2];
};
JitteredCamera JitterCamera(const RenderPass& pass, int sample, int width, int height);

// The samples of one accumulated render when no path tracer sets their number.
inline constexpr int kAccumulatedSamples = 32;

// A collection of things to draw instead of the whole scene (previews, thumbnails).
class RenderItems {
 public:
  virtual ~RenderItems();
  // Queues the items' draws for the current pass.
  virtual void Queue() = 0;
  // Queues the items' depth-only draws for a shadow map (only asked when `castsShadows`).
  virtual void QueueDepth() {}
  // The box around the items, in world space (only asked when `castsShadows`).
  virtual Box3 GetBox() const { return Box3{}; }

  // The items make their own sun shadows instead of the scene's casters.
  bool castsShadows = false;
};

// The progress of a long render as the caller shows it.
class RenderProgress {
 public:
  virtual ~RenderProgress();
  // True once the user asked to stop.
  virtual bool IsCancelled() = 0;
  // Percent done, 0..100.
  virtual void SetPos(int percent) = 0;
  // The text of the current step ("Vizualizace: 50%").
  virtual void SetText(std::string_view text) { (void)text; }
  // Lets the messages waiting meanwhile through, so that the progress is drawn and its
  // cancel heard; called after each accumulated sample.
  virtual void PumpMessages() {}
};

// The text an accumulated render shows after a sample: string 10608 with the percent done.
std::string AccumulationProgressText(int percent);

// The design's logo stamp: drawn over the frames of interactive, final and captured passes,
// after the frame's shaders have ended. Its pass (mask 0x8000) draws into the current target
// set's scene colour without clearing it; it must not render a whole frame of that set. The
// printing and export services install one while the design has a logo; none stamps nothing.
class LogoStamp {
 public:
  virtual ~LogoStamp();
  virtual void Draw() = 0;
};
void SetLogoStamp(LogoStamp* stamp);
// Render-mode bits of the passes that carry the logo stamp.
inline constexpr uint32_t kLogoStampMasks = 0x203;

// What a frame queues when no items are given: the application's controls, from the last to
// the first (the scene before the tools). The application sets it; none queues nothing.
using FrameQueue = std::function<void()>;
void SetFrameQueue(FrameQueue queue);

// The pass's route through the frame: true for the accumulation of jittered samples.
bool UsesAccumulation(const RenderPass& pass, bool highQualityMode, bool noAccumulation);
// Whether an accumulated render drains the GPU after each stage: on integrated GPUs and for
// images wider or taller than 4000 pixels.
bool AccumulatesSynchronously(bool integratedGpu, int width, int height);

// The clear colour packed as 32 bits {red, green, blue, alpha} from the low byte up, as four
// floats (each byte / 255).
std::array<float, 4> UnpackClearColour(uint32_t packed);

// The tiles a picture of `width` x `height` is drawn in: rows of columns, all of one size of at
// most `edge` a side, as even as the counts allow; the last column and row are moved back to end
// at the picture's edge, so they overlap their neighbours instead of being narrower. One tile
// (the whole picture) when it fits, or when `edge` is below 2.
std::vector<PassRect> PictureTiles(int width, int height, int edge);

// The projection that draws `tile` (in pixels of a `width` x `height` picture, from its top left)
// into a target of the tile's size: each pixel of the tile gets the place it has when the whole
// picture is drawn with `projection`.
Matrix TileProjection(const Matrix& projection, int width, int height, const PassRect& tile);

}  // namespace caldrix
