#include "app/plantloader.h"

#include "app/app.h"
#include "app/subsystemhooks.h"
#include "models/model.h"
#include "plants/plantdefaults.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"

namespace caldrix {

namespace {

Model* CreateAppModel(std::string_view prefix) {
  App* app = GetApp();
  return app ? dynamic_cast<Model*>(app->CreateModel(prefix)) : nullptr;
}

Model* GetAppTreeModel(std::string_view seedPath, float ageMonths, uint32_t seasons,
                       uint32_t variation) {
  App* app = GetApp();
  return app ? dynamic_cast<Model*>(app->GetTreeModel(seedPath, ageMonths, seasons, variation))
             : nullptr;
}

}  // namespace

void AttachPlants(SubsystemHooks& hooks) {
  hooks.createResourceCompanions = [before = hooks.createResourceCompanions] {
    if (before) before();
    SetPlantModelHooks({&CreateAppModel, &GetAppTreeModel});
  };
  hooks.loadPlantDefaults = [before = hooks.loadPlantDefaults] {
    if (before) before();
    GetPlantDefaults().Load();
  };
  hooks.releaseSubsystems = [before = hooks.releaseSubsystems] {
    // The plants' variant models go back before the registries that own them.
    GetPlantModelCache().Clear();
    plantsymbols::ReleaseSymbolRenderer();
    GetPlantDefaults().Clear();
    SetPlantModelHooks({});
    if (before) before();
  };
}

}  // namespace caldrix
