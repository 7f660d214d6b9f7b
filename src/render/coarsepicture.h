#pragma once

namespace caldrix {

// True while the view draws the smaller picture of a moving camera (the view's coarse frames):
// the frame may be drawn coarser in it (far plants as cards from nearer, no anti-aliasing,
// the sun's shadow maps kept from earlier frames and redrawn one at a time), since the full
// picture follows once the camera rests. UI thread.
inline bool& DrawingCoarsePicture() {
  static bool drawing = false;
  return drawing;
}

}  // namespace caldrix
