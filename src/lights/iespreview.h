#pragma once

#include "library/modelitems.h"
#include "platform/image.h"

namespace caldrix {

class LightEmitter;
class Model;
struct PreviewRequest;

// The stage a light profile is shown on: a floor and the wall behind it.
inline constexpr const char* kIesPreviewModel = "data\\ui\\ies_preview.cxm";

// What the render device draws for a light-profile preview: the stage model and one point
// emitter added to the full-screen point-light shader (the camera stands inside the light's
// reach). Neither is owned; both must outlive the frame.
class IesItems final : public RenderItems {
 public:
  IesItems(Model& model, LightEmitter& light);
  void Queue() override;
  void QueueDepth() override { model_.QueueDepth(); }
  Box3 GetBox() const override { return model_.GetBox(); }

 private:
  ModelItems model_;
  LightEmitter& light_;
};

// The light-profile preview's load-or-render step: the stored preview file unless forced,
// else the pool of light a point emitter with the profile (an ".ies" file or a picture)
// throws on the stage, 200 x 200, its brightest channel stretched to full white, stored as
// the preview file. Empty when the profile or the stage cannot be had, without a render
// device, or when the preview file cannot be written (no temporary file is used). UI thread
// only; the current render pass is restored on return.
platform::Image MakeIesPreview(const PreviewRequest& request);

}  // namespace caldrix
