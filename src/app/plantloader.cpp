#include "app/plantloader.h"

#include "app/app.h"
#include "app/subsystemhooks.h"
#include "library/previewmgr.h"
#include "models/model.h"
#include "plants/plantdefaults.h"
#include "plants/plantpreview.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "trees/hdtreeseed.h"
#include "trees/planttreemodel.h"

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

std::vector<std::shared_ptr<Model>> GetAppFallLeafModels(std::string_view seedPath,
                                                         float ageMonths) {
  App* app = GetApp();
  auto* seed = app ? dynamic_cast<HDTreeSeed*>(app->GetHDTreeSeed(seedPath)) : nullptr;
  if (!seed) return {};
  return GetFallLeafModels(*seed, ageMonths);
}

uint32_t GetAppTreeSeasons(std::string_view seedPath, float ageMonths, uint32_t seasons) {
  App* app = GetApp();
  auto* seed = app ? dynamic_cast<HDTreeSeed*>(app->GetHDTreeSeed(seedPath)) : nullptr;
  return seed ? SeasonsSharingTree(*seed, ageMonths, seasons) : 0;
}

}  // namespace

void InstallPlantModels(App& /*app*/) {
  SetPlantModelHooks(
      {&CreateAppModel, &GetAppTreeModel, &GetAppFallLeafModels, &GetAppTreeSeasons});
  // Tree seeds and procedural plants are previewed as strips of their seasons.
  if (PreviewMgr* previews = GetPreviewMgr())
    previews->SetRenderer(PreviewKind::kModel, &MakePlantModelPreview);
}

void ReleasePlants() {
  // The plants' variant models go back before the registries that own them, the symbol
  // targets before the device.
  GetPlantModelCache().Clear();
  plantsymbols::ReleaseSymbolRenderer();
  GetPlantDefaults().Clear();
  SetPlantModelHooks({});
}

void PurgePlantModels() { GetPlantModelCache().PurgeSeedVariants(); }

void AttachPlants(SubsystemHooks& hooks) {
  hooks.loadPlantDefaults = [before = hooks.loadPlantDefaults] {
    if (before) before();
    GetPlantDefaults().Load();
  };
}

}  // namespace caldrix
