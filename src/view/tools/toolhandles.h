#pragma once

#include <initializer_list>

#include "objects/control.h"

namespace caldrix {

// The scale and rotate handles of a selection box on the screen, as the move and rotate
// tools hit-test them. A screen box is {left, top, right, bottom} in client pixels, y down.
class ToolHandles {
 public:
  // Handle kinds: scale at the upper-right corner, rotate at the upper-left one.
  static constexpr int kScale = 4;
  static constexpr int kRotate = 5;
  static constexpr int kNone = -1;
  // The corner of a box too small for handles (and of no handle).
  static constexpr float kUnset = -9999999.0f;

  // `dpi` is the screen's, measured at start-up: 96 gives a pick radius of 16 pixels and a
  // minimum box side of 32.
  explicit ToolHandles(int dpi);

  // The handle under `point` among `kinds`: the nearer one, the rotate handle on a tie;
  // kNone for an inverted box, a box whose larger side is below the minimum, or a miss.
  int HitTest(std::initializer_list<int> kinds, const float box[4], WindowPoint point) const;
  // Whether a handle of `kind` shows on the box (the draw's condition).
  bool Shows(int kind, const float box[4], bool hide) const;
  // Queues the handle's picture on its corner when it shows: the scale or rotate handle
  // texture, a quarter of its width scaled with the screen as its half size, opaque white.
  void Draw(int kind, const float box[4], bool hide) const;

  int pickRadiusSquared() const { return pickRadiusSquared_; }
  int minBoxSize() const { return minBoxSize_; }

 private:
  // The handle's corner, or (kUnset, kUnset) on a box below the minimum size.
  void Corner(int kind, const float box[4], float& x, float& y) const;

  int pickRadiusSquared_;
  int minBoxSize_;
  float scale_;  // the interface scale: dpi / 96, at least 1
};

}  // namespace caldrix
