#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/objectref.h"
#include "view/tourplayback.h"

namespace caldrix {

class TervaloCam;
class TransitionTargets;

// The walkthrough's way to the design's camera tours: the followed tour plays (and no other),
// shows in the plan and 3D while it is followed, and is drawn into targets lent by the
// walkthrough's viewport. UI thread only.
class CameraTourPlayback final : public TourPlayback {
 public:
  CameraTourPlayback();
  ~CameraTourPlayback() override;

  std::vector<std::string> ListTourNames() override;
  bool Begin(std::string_view name, RenderTargetSet* targets, int width, int height) override;
  int32_t FrameCount() override;
  float FrameRate() override;
  bool RenderFrame(int32_t index) override;
  void Retarget(RenderTargetSet* targets, int width, int height) override;
  void End() override;

  // The followed tour, or null.
  TervaloCam* Tour() const;

 private:
  ObjectRef tour_;
  bool following_ = false;
  uint32_t savedAdvFlags_ = 0;
  std::unique_ptr<TransitionTargets> targets_;
};

}  // namespace caldrix
