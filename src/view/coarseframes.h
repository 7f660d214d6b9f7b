#pragma once

#include <cstdint>

#include "foundation/math/point3.h"

namespace caldrix {

// Decides frame by frame whether the view draws a coarser picture (fewer pixels, scaled up
// when shown) and when the full one is owed again. A device that draws a full frame within
// the budget never goes coarse. On a slow device (the software renderer) a camera that keeps
// moving is followed by coarse frames, so that navigation stays fluid; once the camera rests,
// one full frame replaces the last coarse one. A single change after a rest (a wheel step,
// a view switch, a camera set by a command) is drawn in full at once: only continuous motion
// goes coarse. Times are milliseconds on the timer clock. UI thread only.
class CoarseFrames {
 public:
  // A full frame that takes longer than this (wall milliseconds, drawn and shown) lets the
  // next frames of a motion go coarse: the rate a moving camera needs to look fluid.
  static constexpr double kBudgetMs = 40.0;
  // Frames closer together than this, with the camera changed between them, are one motion.
  static constexpr int64_t kMotionGapMs = 300;
  // How long the camera rests before the full picture follows a coarse one.
  static constexpr int64_t kRestMs = 150;
  // Each side of a coarse picture is this many times smaller; kThirdScale times when the last
  // full frame took more than kThirdAboveMs, where half the sides would still miss the budget.
  static constexpr int kScale = 2;
  static constexpr int kThirdScale = 3;
  static constexpr double kThirdAboveMs = 4.0 * kBudgetMs;

  // What a frame shows: the view kind, the camera and the picture's size.
  struct Shot {
    int kind = 0;
    Point3 eye{0, 0, 0};
    Point3 target{0, 0, 0};
    int width = 0;
    int height = 0;
    bool operator==(const Shot&) const = default;
  };

  // Whether the frame about to be drawn at `now`, showing `shot`, is coarse.
  bool Choose(const Shot& shot, int64_t now) const;
  // The frame was drawn and shown: `coarse` as chosen, ending at `now` after `wallMs`.
  void Drawn(const Shot& shot, bool coarse, int64_t now, double wallMs);
  // A frame was asked for and not drawn (no device, a live change drawn elsewhere): the full
  // one is no longer owed, the next frame drawn decides anew.
  void Skipped() { owesFull_ = false; }
  // The last frame was coarse and the camera has rested long enough: the full one is due.
  bool RefineDue(int64_t now) const { return owesFull_ && now - lastFrameAt_ >= kRestMs; }
  // The last frame drawn was coarse.
  bool LastCoarse() const { return owesFull_; }
  // How long the last full frame took (0 before any).
  double LastFullMs() const { return lastFullMs_; }
  // How many times smaller each side of the next coarse picture is.
  int Scale() const { return lastFullMs_ > kThirdAboveMs ? kThirdScale : kScale; }

  // The budget in use: kBudgetMs, less where a test wants any device to count as slow.
  double budgetMs = kBudgetMs;

 private:
  Shot last_;
  bool any_ = false;
  bool owesFull_ = false;
  int64_t lastFrameAt_ = 0;
  double lastFullMs_ = 0.0;
};

}  // namespace caldrix
