/*
 * Feeds accessories and sprinkler heads to the path tracer: accessories use the shared model
 * source, while a sprinkler head has a source of its own that hides one part while its model is
 * added.
 */
#include "accessories/accessorypathtrace.h"

#include "accessories/accessory.h"
#include "accessories/sprinklerhead.h"
#include "models/modelpart.h"
#include "models/modelpathtrace.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

class SprinklerHeadPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* head = dynamic_cast<SprinklerHead*>(&object);
    Model* model = head ? head->model() : nullptr;
    if (!model) return;
    ModelPart* area = head->areaPart();
    const bool shown = area && area->IsVisible();
    // The part is shown again only if it was visible before, so a part that was already hidden
    // stays hidden after the scene is built.
    if (shown) area->SetVisible(false);
    AddModel(*model, head, scene, kPtMaskObjects);
    if (shown) area->SetVisible(true);
  }
};

}  // namespace

// An accessory's model is the one its `CollectModels` gives.
std::unique_ptr<PtObjectSource> MakeAccessoryPtSource() { return MakeModelsPtSource(); }

std::unique_ptr<PtObjectSource> MakeSprinklerHeadPtSource() {
  return std::make_unique<SprinklerHeadPtSource>();
}

}  // namespace caldrix
