/*
 * Plays a looping sequence of pictures cut from one strip, fading from one to the next. Draw
 * drives it: it loads the strip once, lets UpdateClock change the frame, then paints the current
 * cell and blends the following one over it at GetCurrentFrame's weight. Times count from
 * frameStart_, which Restart and UpdateClock set.
 */
#include "ui/bitmapanim.h"

#include <algorithm>
#include <vector>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "render/textures/texture.h"

namespace caldrix {

BitmapAnim::BitmapAnim(std::string stripPath)
    : stripPath_(std::move(stripPath)),
      clock_([] { return static_cast<double>(platform::TimeMicroseconds()) / 1e6; }) {}

BitmapAnim::~BitmapAnim() = default;

void BitmapAnim::AddFrame(std::string label, int cell, float duration, float fadeStart) {
  // Raising the duration to the fade start keeps the fade's length from going negative: duration 1
  // with fade start 1.5 becomes 1.5, a hard cut.
  frames_.push_back({std::move(label), cell, std::max(duration, fadeStart), fadeStart});
}

void BitmapAnim::Restart() {
  current_ = 0;
  frameStart_ = Now();
}

void BitmapAnim::UpdateClock() {
  if (frames_.empty()) return;
  const int count = static_cast<int>(frames_.size());
  const double now = Now();
  // One call moves on by at most one frame and times it from now, so a long pause does not skip
  // frames to catch up.
  if (now - frameStart_ >= frames_[current_ % count].duration) {
    frameStart_ = now;
    current_ = (current_ + 1) % count;
  }
}

float BitmapAnim::GetCurrentFrame() const {
  if (frames_.empty()) return 0;
  const Frame& frame = frames_[current_ % frames_.size()];
  const double t = Now() - frameStart_;
  const double fade = frame.duration - frame.fadeStart;
  // With duration 3 and fade start 2, the weight 2.25 seconds into the frame is 0.25. A fade of
  // almost no length gives 0 instead of dividing by it.
  if (t > frame.fadeStart && fade > 1e-5)
    return static_cast<float>(std::clamp((t - frame.fadeStart) / fade, 0.0, 1.0));
  return 0;
}

void BitmapAnim::Draw(platform::Canvas& canvas, const platform::Rect& rect) {
  if (!stripRead_) {
    // Set before the read, so a missing strip is tried and logged only once.
    stripRead_ = true;
    std::vector<uint8_t> bytes;
    if (ReadDataFile(stripPath_, &bytes))
      strip_ = platform::Image::Decode(bytes.data(), bytes.size());
    if (strip_.IsEmpty()) LogMessage("Error loading %s", stripPath_.c_str());
  }
  UpdateClock();
  if (strip_.IsEmpty() || frames_.empty()) return;
  const int count = static_cast<int>(frames_.size());
  const Frame& frame = frames_[current_ % count];
  const auto cellRect = [](int cell) {
    return platform::Rect::FromSize(cell * kCellSize, 0, kCellSize, kCellSize);
  };
  canvas.DrawImage(strip_, rect, cellRect(frame.cell), platform::ImageFilter::kSmooth, 1.0);
  const float weight = GetCurrentFrame();
  const Frame& next = frames_[(current_ + 1) % count];
  if (weight > 0 && next.cell != frame.cell)
    canvas.DrawImage(strip_, rect, cellRect(next.cell), platform::ImageFilter::kSmooth, weight);
}

}  // namespace caldrix
