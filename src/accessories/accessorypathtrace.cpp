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

class AccessoryPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* accessory = dynamic_cast<Accessory*>(&object);
    if (!accessory) return;
    if (Model* model = accessory->model()) AddModel(*model, accessory, scene, kPtMaskObjects);
    accessory->AddPathTracerLights(scene, 0, 0);
  }
};

class SprinklerHeadPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* head = dynamic_cast<SprinklerHead*>(&object);
    Model* model = head ? head->model() : nullptr;
    if (!model) return;
    ModelPart* area = head->areaPart();
    const bool shown = area && area->IsVisible();
    if (shown) area->SetVisible(false);
    AddModel(*model, head, scene, kPtMaskObjects);
    if (shown) area->SetVisible(true);
  }
};

}  // namespace

std::unique_ptr<PtObjectSource> MakeAccessoryPtSource() {
  return std::make_unique<AccessoryPtSource>();
}

std::unique_ptr<PtObjectSource> MakeSprinklerHeadPtSource() {
  return std::make_unique<SprinklerHeadPtSource>();
}

}  // namespace caldrix
