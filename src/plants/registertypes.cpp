/*
 * Connects plants, fills, rows, hedges and the tree designers' tools to the application's
 * registries. RegisterPlants makes all the connections in one call: creators, creation pages and
 * path-tracer sources are keyed by type id, tools by tool index. The source classes work later,
 * when a scene is gathered: each casts the object it is given back to its concrete type and hands
 * the models that object holds at that moment to AddModel.
 */
#include "plants/registertypes.h"

#include <memory>

#include "models/modelpathtrace.h"
#include "objects/creatorregistry.h"
#include "panels/creationpages.h"
#include "panels/editplantzonesdlg.h"
#include "plants/hedge.h"
#include "plants/hedgepage.h"
#include "plants/hedgetool.h"
#include "plants/plant.h"
#include "plants/plantfill.h"
#include "plants/plantfilltool.h"
#include "plants/plantgrouppage.h"
#include "plants/plantpage.h"
#include "plants/plantrow.h"
#include "plants/plantrowtool.h"
#include "plants/planttool.h"
#include "plants/plantzonedlg.h"
#include "plants/planteditortool.h"
#include "plants/seededitortool.h"
#include "plants/uiplantnames.h"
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
    // An object of another type, or a plant that has no model yet, adds nothing to the scene.
    if (!plant || !plant->model) return;
    if (Model* model = plant->model->model()) AddModel(*model, plant, scene, kPtMaskObjects);
  }
};

// A fill's or row's plants go to the path tracer as they are drawn.
class PlantGroupPtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    auto* group = dynamic_cast<PlantGroup*>(&object);
    if (!group) return;
    for (const PlacedPlant& placed : group->Placed) {
      Plant* plant = placed.plant;
      // One member without a model is passed over and the rest of the group still goes in, so this
      // is a `continue` and not a `return`.
      if (!plant->model) continue;
      // The group, not the single plant, is named as the object of each model, so the traced
      // geometry of all members belongs to the fill or row.
      if (Model* model = plant->model->model()) AddModel(*model, &object, scene, kPtMaskObjects);
    }
  }
};

// A hedge's own model goes to the path tracer as it is drawn.
class HedgePtSource final : public PtObjectSource {
 public:
  void AddObject(Object& object, PtScene& scene) override {
    // Only the cast needs a test here: model() is passed on as it is, with no pointer to check as
    // there is for a plant.
    if (auto* hedge = dynamic_cast<Hedge*>(&object))
      AddModel(hedge->model(), &object, scene, kPtMaskObjects);
  }
};

}  // namespace

void RegisterPlants(CreatorRegistry& registry) {
  // The registry receives the address of the creator that GetCreatorPlant returns by reference, so
  // that creator must live as long as the registry uses it.
  registry.AttachFactory(Plant::TypeId, &GetCreatorPlant());
  AttachPlantNamesControl();
  AttachCreationPage(Plant::TypeId, &MakePlantCreationPage);
  RegisterPtObjectSource(Plant::TypeId, std::make_unique<PlantPtSource>());
  AttachToolFactory(AddPlantTool::kToolIndex, &MakePlantTool);
  // The return type is spelled out because the body makes a unique_ptr to the derived tool, while
  // a factory gives a unique_ptr<Tool>. The index is passed on, so the constructor's default is
  // not used.
  AttachToolFactory(AddSeedEditorTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddSeedEditorTool>(index);
  });
  AttachToolFactory(AddPlantEditorTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPlantEditorTool>(index);
  });
  registry.AttachFactory(PlantFill::TypeId, &GetCreatorPlantFill());
  registry.AttachFactory(PlantRow::TypeId, &GetCreatorPlantRow());
  AttachCreationPage(PlantFill::TypeId, &MakePlantFillCreationPage);
  AttachCreationPage(PlantRow::TypeId, &MakePlantRowCreationPage);
  // Fills and rows share one source class since both are cast to PlantGroup, but each registration
  // hands over an instance of its own.
  RegisterPtObjectSource(PlantFill::TypeId, std::make_unique<PlantGroupPtSource>());
  RegisterPtObjectSource(PlantRow::TypeId, std::make_unique<PlantGroupPtSource>());
  AttachToolFactory(AddPlantFillTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPlantFillTool>(index);
  });
  registry.AttachFactory(Hedge::TypeId, &GetCreatorHedge());
  AttachCreationPage(Hedge::TypeId, &MakeHedgeCreationPage);
  RegisterPtObjectSource(Hedge::TypeId, std::make_unique<HedgePtSource>());
  AttachToolFactory(AddHedgeTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddHedgeTool>(index);
  });
  AttachToolFactory(AddPlantRowTool::kToolIndex, [](int index) -> std::unique_ptr<Tool> {
    return std::make_unique<AddPlantRowTool>(index);
  });
  // The dialog is handed over as a plain function, so its caller needs to know nothing of
  // PlantZoneDlg.
  SetPlantZoneMapRunner(&RunPlantZoneDlg);
}

}  // namespace caldrix
