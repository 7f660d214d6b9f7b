#include "view/coarseframes.h"

namespace caldrix {

bool CoarseFrames::Choose(const Shot& shot, int64_t now) const {
  if (!any_ || shot == last_) return false;
  // A new size has no full frame of its own to go by; the kind's frame may cost another time.
  if (shot.kind != last_.kind || shot.width != last_.width || shot.height != last_.height)
    return false;
  return now - lastFrameAt_ <= kMotionGapMs && lastFullMs_ > budgetMs;
}

void CoarseFrames::Drawn(const Shot& shot, bool coarse, int64_t now, double wallMs) {
  if (!coarse) lastFullMs_ = wallMs;
  last_ = shot;
  any_ = true;
  owesFull_ = coarse;
  lastFrameAt_ = now;
}

}  // namespace caldrix
