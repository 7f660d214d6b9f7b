#pragma once

#include "foundation/math/box3.h"
#include "render/framerender.h"

namespace caldrix {

class Model;

// One model handed to the render device instead of the whole design: previews, thumbnails and
// the camera window draw through it. The model is not owned and must outlive the frame.
class ModelItems final : public RenderItems {
 public:
  explicit ModelItems(Model& model);

  // The model's draws for the current pass (its level-of-detail set when it has one; its
  // transforms brought up to date first).
  void Queue() override;
  // The model's depth draws for the sun's shadow map.
  void QueueDepth() override;
  // The model's bounds in model space (the items place it nowhere else).
  Box3 GetBox() const override;
  // The model's draws sorted by their materials' rules (transparent parts back to front).
  void Prepare();

 private:
  Model& model_;
};

}  // namespace caldrix
