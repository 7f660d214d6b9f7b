/*
 * Picks two points in turn: Track writes current_, and the first Click copies it to first_. Later
 * clicks leave first_ alone until the owner calls Reset, which clears only the flags.
 */
#include "view/tools/twopointentry.h"

#include "view/snap/snapcanvas.h"
#include "view/tools/pointentry.h"
#include "view/view.h"

namespace caldrix {

void TwoPointEntry::Reset() {
  hasFirst_ = false;
  tracking_ = false;
}

void TwoPointEntry::Track(WindowPoint position, SnapEngine& snap, uint32_t pickMask) {
  View* view = View::Global();
  if (!view) return;
  view->PickPoint(position, current_, &snap, pickMask, View::kPickMode);
  tracking_ = true;
}

void TwoPointEntry::TakeFirst() {
  first_ = current_;
  // While nothing has been tracked since Reset, current_ is stale and does not count as a first
  // point.
  hasFirst_ = tracking_;
}

bool TwoPointEntry::Click(WindowPoint position, SnapEngine& snap, uint32_t pickMask) {
  Track(position, snap, pickMask);
  if (hasFirst_) return tracking_;
  TakeFirst();
  return false;
}

void TwoPointEntry::Render(SnapCanvas& canvas) const {
  if (!tracking_) return;
  DrawPointMarker(canvas, current_);
  if (!hasFirst_) return;
  DrawPointMarker(canvas, first_);
  if (band_ == Band::kRectangle) {
    DrawRubberBand(canvas, Rectangle(first_, current_), true);
  } else {
    DrawRubberBand(canvas, {first_, current_}, false);
  }
}

std::vector<Point3> TwoPointEntry::Rectangle(const Point3& a, const Point3& b) {
  // Corners (0, 2, 0) and (4, 9, 3) give (0, 2, 0), (4, 2, 0), (4, 2, 3), (0, 2, 3).
  return {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}};
}

}  // namespace caldrix
