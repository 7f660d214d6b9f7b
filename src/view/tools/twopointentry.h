#pragma once

#include <cstdint>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/control.h"

namespace caldrix {

class SnapCanvas;
class SnapEngine;

// The two clicks of a creation tool that takes its object from two points: a slope's foot and
// the direction it rises in, the opposite corners of a height painter's or a photo picture's
// rectangle. Each mouse move picks the point under the cursor on the tool's surfaces through
// the tool's snap engine; the first click fixes the first point, and until the second the
// view shows the band from it to the cursor, as a line or as the rectangle the two span in
// the ground plane. The tool decides what the second click makes and when it refuses it (the
// first point then stays for another try). UI thread only.
class TwoPointEntry {
 public:
  enum class Band { kLine, kRectangle };

  explicit TwoPointEntry(Band band) : band_(band) {}

  // Forgets both points (activation, a commit, leaving the tool).
  void Reset();
  // The point under `position` (a viewport position): picked on the surfaces of `pickMask`
  // (0 the ground only), then snapped by `snap`. Nothing without a view.
  void Track(WindowPoint position, SnapEngine& snap, uint32_t pickMask);
  // The point under the cursor becomes the first point.
  void TakeFirst();
  // A click at `position`: tracks it (a click without an earlier move counts where it is),
  // then takes the first point and answers false, or, with the first point taken, answers true:
  // both points are there for the tool.
  bool Click(WindowPoint position, SnapEngine& snap, uint32_t pickMask);

  bool hasFirst() const { return hasFirst_; }
  bool tracking() const { return tracking_; }
  const Point3& first() const { return first_; }
  const Point3& current() const { return current_; }

  // The band from the first point to the cursor's and the two point markers; the cursor's
  // marker alone before the first click.
  void Render(SnapCanvas& canvas) const;

  // The rectangle with opposite corners `a` and `b` in the ground plane at `a`'s height,
  // counter-clockwise seen from above when `b` lies right of and beyond `a`.
  static std::vector<Point3> Rectangle(const Point3& a, const Point3& b);

 private:
  Band band_;
  bool hasFirst_ = false;
  bool tracking_ = false;
  Point3 first_;
  Point3 current_;
};

}  // namespace caldrix
