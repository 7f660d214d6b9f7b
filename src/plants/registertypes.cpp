#include "plants/registertypes.h"

#include <memory>

#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "plants/plant.h"
#include "plants/plantpage.h"
#include "plants/planttool.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscenesource.h"
#include "view/tools/toolmgr.h"

namespace caldrix {

namespace {

std::unique_ptr<Tool> MakePlantTool(int toolIndex) {
  return std::make_unique<AddPlantTool>(toolIndex);
}

// The path tracer takes a plant's model as it is drawn.
class PlantPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* plant = dynamic_cast<Plant*>(&object);
    if (!plant || !plant->model) return;
    if (Model* model = plant->model->model()) AddModel(*model, plant, scene, kPtMaskObjects);
  }
};

}  // namespace

void RegisterPlants(CreatorRegistry& registry) {
  registry.AttachFactory(Plant::TypeId, &GetCreatorPlant());
  AttachCreationPage(Plant::TypeId, &MakePlantCreationPage);
  RegisterPtObjectSource(Plant::TypeId, std::make_unique<PlantPtSource>());
  AttachToolFactory(AddPlantTool::kToolIndex, &MakePlantTool);
}

}  // namespace caldrix
