#include "accessories/accessorypathtrace.h"

#include "accessories/accessory.h"
#include "models/modelpathtrace.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscenesource.h"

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

}  // namespace

std::unique_ptr<PtObjectSource> MakeAccessoryPtSource() {
  return std::make_unique<AccessoryPtSource>();
}

}  // namespace caldrix
