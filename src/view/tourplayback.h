#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class RenderTargetSet;

// The design's camera tours as the walkthrough and its settings dialog reach them: the tour
// family implements it and the application installs it. While none is installed there are
// no tours. UI thread only.
class TourPlayback {
 public:
  virtual ~TourPlayback();

  // The names of the design's tours, sorted without regard to case.
  virtual std::vector<std::string> ListTourNames() = 0;
  // Starts following the tour named `name` (case ignored) into `targets` (a viewport's, of
  // `width` x `height`): the tour plays and shows in the views. False, with nothing started,
  // when no such tour exists or it has no frames.
  virtual bool Begin(std::string_view name, RenderTargetSet* targets, int width, int height) = 0;
  // The followed tour's frames and their rate (0 while none is followed).
  virtual int32_t FrameCount() = 0;
  virtual float FrameRate() = 0;
  // Renders frame `index` of the followed tour into its targets, in the current pass's
  // projection; false when nothing was drawn.
  virtual bool RenderFrame(int32_t index) = 0;
  // New targets after the viewport's size changed.
  virtual void Retarget(RenderTargetSet* targets, int width, int height) = 0;
  // Stops following: the tour no longer plays and its display options are as before.
  virtual void End() = 0;
};

void SetTourPlayback(TourPlayback* playback);
TourPlayback* GetTourPlayback();

}  // namespace caldrix
