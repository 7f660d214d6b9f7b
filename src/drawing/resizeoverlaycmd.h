#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class Object;
class Overlay;

// Scales overlays by the ratio of a typed distance to a measured one, as one undoable step:
// Do gives each its new size (the old one times the factor) and switches off its
// drawing-size switch, Undo gives back the old sizes and switches. With Aspect the length
// follows the width by the picture's proportions. Sizes never drop below 1 inch. Objects of
// the list that are no overlays are left alone. UI thread only.
class ResizeOverlayCmd : public Cmd {
 public:
  static constexpr int32_t kNameText = 1813;

  struct Size {
    float width = 0.0f;
    float length = 0.0f;
  };

  // Factor `typed` / `measured` (a measured distance below 1e-5 counts as 1).
  ResizeOverlayCmd(const std::vector<Object*>& targets, float typed, float measured);

  void Do() override;
  void Undo() override;

  float factor() const { return factor_; }
  const std::vector<Overlay*>& targets() const { return targets_; }

 private:
  void Apply(const std::vector<Size>& sizes, const std::vector<bool>& switches);

  float factor_ = 1.0f;
  std::vector<Size> oldSizes_;
  std::vector<Size> newSizes_;
  std::vector<bool> oldSwitches_;
  std::vector<bool> newSwitches_;
  std::vector<Overlay*> targets_;
};

}  // namespace caldrix
