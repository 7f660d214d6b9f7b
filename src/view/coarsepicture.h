#pragma once

namespace caldrix {

// True while the view draws the smaller picture of a moving camera (CoarseFrames): what stands
// far from the eye may be drawn coarser in it, since the full picture follows once the camera
// rests. UI thread.
inline bool& DrawingCoarsePicture() {
  static bool drawing = false;
  return drawing;
}

}  // namespace caldrix
