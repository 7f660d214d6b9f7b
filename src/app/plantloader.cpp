#include "app/plantloader.h"

#include <string>
#include <vector>

#include "app/app.h"
#include "app/programsession.h"
#include "app/subsystemhooks.h"
#include "library/previewmgr.h"
#include "models/model.h"
#include "plants/plant.h"
#include "plants/plantcards.h"
#include "plants/plantdefaults.h"
#include "plants/plantgroup.h"
#include "plants/plantpreview.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "platform/text.h"
#include "scene/planshadows.h"
#include "scene/scene.h"
#include "trees/hdtreeseed.h"
#include "trees/planttreemodel.h"
#include "view/planpicture.h"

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

void MakeAllSymbolsNow();

}  // namespace

void InstallPlantModels(App& /*app*/) {
  SetPlantModelHooks(
      {&CreateAppModel, &GetAppTreeModel, &GetAppFallLeafModels, &GetAppTreeSeasons});
  // A design opens and shows its first frame before its plants' plan symbols are rendered:
  // they come in one by one while the program is idle, and before any kept picture.
  plantsymbols::SetSymbolsDeferred(true);
  SetKeptPictureHook(&MakeAllSymbolsNow);
  // Tree seeds and procedural plants are previewed as strips of their seasons.
  if (PreviewMgr* previews = GetPreviewMgr())
    previews->SetRenderer(PreviewKind::kModel, &MakePlantModelPreview);
}

void ReleasePlants() {
  // The plants' variant models go back before the registries that own them (the cards hold
  // some of them first), the symbol targets before the device.
  PlantCards::Release();
  GetPlantModelCache().Clear();
  SetKeptPictureHook(nullptr);
  plantsymbols::SetSymbolsDeferred(false);
  plantsymbols::ReleaseSymbolRenderer();
  GetPlantDefaults().Clear();
  SetPlantModelHooks({});
}

namespace {

// The plants that drew the stand-in of symbol `name` take the made one: they and the plant
// groups are rebuilt now (what they made of the stand-in goes) and the plan shadows follow.
void RefreshPlantsOfSymbol(const std::string& name) {
  App* app = GetApp();
  if (!app || !app->session().IsRunning()) return;
  Scene& scene = app->session().scene();
  const std::vector<Object*> objects = scene.Objects().UpdateOrder();
  for (Object* object : objects) {
    auto* plant = dynamic_cast<Plant*>(object);
    const bool shows = plant ? platform::EqualsNoCase(plant->Symbol, name)
                             : dynamic_cast<PlantGroup*>(object) != nullptr;
    if (shows) scene.UpdateObjectNow(object);
  }
  scene.GetPlanShadows().MarkDirty(app->frameTime(), 0.0f);
}

// Makes every queued symbol; the kept-picture hook.
void MakeAllSymbolsNow() {
  for (std::string made = plantsymbols::MakePendingSymbol(); !made.empty();
       made = plantsymbols::MakePendingSymbol())
    RefreshPlantsOfSymbol(made);
}

}  // namespace

bool MakePendingPlantSymbol() {
  const std::string made = plantsymbols::MakePendingSymbol();
  if (made.empty()) return false;
  RefreshPlantsOfSymbol(made);
  return true;
}

void MakeAllPendingPlantSymbols() { MakeAllSymbolsNow(); }

size_t MakePendingPlantCards() { return PlantCards::MakePendingCards(); }

void PurgePlantModels() { GetPlantModelCache().PurgeSeedVariants(); }

void AttachPlants(SubsystemHooks& hooks) {
  hooks.loadPlantDefaults = [before = hooks.loadPlantDefaults] {
    if (before) before();
    GetPlantDefaults().Load();
  };
}

}  // namespace caldrix
