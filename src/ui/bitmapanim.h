#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace caldrix::platform {
class Canvas;
}

namespace caldrix {

// A small animation of preview frames cut from one picture strip (cells of 200 x 200 pixels
// side by side), each frame shown for its duration and cross-faded into the next after its
// fade start. The library browser's information pane shows it.
class BitmapAnim {
 public:
  struct Frame {
    std::string label;  // for the owner to show; the animation does not draw it
    int cell = 0;
    float duration = 0;   // seconds
    float fadeStart = 0;  // seconds into the frame
  };
  static constexpr int kCellSize = 200;

  // The strip is the picture file at the data path, read on the first Draw.
  explicit BitmapAnim(std::string stripPath);
  virtual ~BitmapAnim();

  // A frame lasts at least until its fade starts.
  void AddFrame(std::string label, int cell, float duration, float fadeStart);
  void Restart();
  // Moves to the next frame (cyclically) once the current one has lasted its duration.
  void UpdateClock();
  // The weight (0..1) of the cross-fade towards the next frame.
  float GetCurrentFrame() const;
  // Advances the clock and draws the current frame's cell scaled into `rect`, the next
  // frame's over it at the fade's weight.
  void Draw(platform::Canvas& canvas, const platform::Rect& rect);

  int current() const { return current_; }
  const std::vector<Frame>& frames() const { return frames_; }
  // Seconds of the clock the animation runs on (tests set their own).
  void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

 private:
  double Now() const { return clock_(); }

  std::string stripPath_;
  platform::Image strip_;
  bool stripRead_ = false;
  std::vector<Frame> frames_;
  int current_ = 0;
  double frameStart_ = 0;
  std::function<double()> clock_;
};

}  // namespace caldrix
