// A plant fill of 500 plants over a bed of 83 x 42 ft, in its three parts: the placement (grid,
// origin search, offsets and trimming to the bound), the copies of the kind's template (one per
// plant, through the object's text form), and the plants' updates (model variant, ground,
// symbol); and the whole re-placement that an edit of the fill costs. No render device: the
// plants are brought up to date, not drawn. Pin the run (taskset -c N) for one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/text/stringtable.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/creatorregistry.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceregistries.h"
#include "objects/sceneservices.h"
#include "objects/typetable.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "plants/plant.h"
#include "plants/plantfill.h"
#include "plants/plantvariants.h"
#include "plants/registertypes.h"
#include "platform/folders.h"

namespace caldrix {
namespace {

// A bed whose grid at the 500-plant pitch holds a few more points than that, so the bound
// trims it to exactly 500.
constexpr float kBedWidth = 1000.0f;
constexpr float kBedDepth = 500.0f;

// The object model with the plants family, the program's own data and one fill, kept for the
// whole run.
struct FillBed {
  FillBed() {
    Self() = this;
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    LoadStringTable(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    RegisterMaterials();
    ClearPropTemplates();
    RegisterObjectTypes(registry);
    RegisterPlants(registry);
    BuildPropTemplates(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
    ModelCacheHooks hooks;
    hooks.getModel = [](std::string_view path) -> Model* { return Self()->Source(path); };
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      FillBed& bed = *Self();
      bed.instances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path) + "|instance"));
      bed.instances.back()->CopyFrom(*bed.Source(path));
      return bed.instances.back().get();
    };
    SetModelCacheHooks(hooks);
    fill = dynamic_cast<PlantFill*>(table.CreateObject(PlantFill::TypeId));
    fill->Outline.SetFromPoints(
        Matrix::Identity,
        {{0, 0, 0}, {kBedWidth, 0, 0}, {kBedWidth, 0, kBedDepth}, {0, 0, kBedDepth}}, {0, 0, 0, 0},
        true);
    fill->MaxPlants = PlantGroup::kMaxPlantCount;
    fill->Update();
  }
  ~FillBed() {
    table.QueueDelete(fill);
    table.FlushDeletes();
    GetPlantModelCache().Clear();
    SetModelCacheHooks({});
    instances.clear();
    sources.clear();
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
    ClearPropTemplates();
    UnregisterMaterials();
    SetResourceRegistries(nullptr);
    SetSuperFileMgr(nullptr);
  }
  Model* Source(std::string_view path) {
    auto& slot = sources[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }
  // As the program's cache does: instances nobody holds any more go.
  void DropUnusedInstances() {
    std::erase_if(instances, [](const std::unique_ptr<Model>& m) { return m->refCount() <= 0; });
  }
  // The bed the model hooks serve (set before the first model is asked for).
  static FillBed*& Self() {
    static FillBed* bed = nullptr;
    return bed;
  }
  static std::unique_ptr<FillBed>& Holder() {
    static std::unique_ptr<FillBed> bed;
    return bed;
  }

  SuperFileMgr files;
  ResourceRegistries registries;
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
  std::map<std::string, std::unique_ptr<Model>> sources;
  std::vector<std::unique_ptr<Model>> instances;
  PlantFill* fill = nullptr;
};

FillBed& TheBed() {
  if (!FillBed::Holder()) FillBed::Holder() = std::make_unique<FillBed>();
  return *FillBed::Holder();
}

float TemplateWidth(PlantFill& fill) {
  const Plant& kind = *fill.Kinds[0].plant;
  return kind.model ? std::max(kind.model->size.x, kind.model->size.z) : 0.0f;
}

// The placement alone: where the 500 plants go.
void BM_FillPlacement(benchmark::State& state) {
  PlantFill& fill = *TheBed().fill;
  const float width = TemplateWidth(fill);
  if (fill.ChoosePoints(width).size() != static_cast<size_t>(PlantGroup::kMaxPlantCount)) {
    state.SkipWithError("the bed does not hold 500 plants");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(fill.ChoosePoints(width));
  state.SetItemsProcessed(state.iterations() * PlantGroup::kMaxPlantCount);
}
BENCHMARK(BM_FillPlacement)->Unit(benchmark::kMillisecond);

// One copy of the kind's template per plant (released again untimed).
void BM_FillClones(benchmark::State& state) {
  FillBed& bed = TheBed();
  Plant& kind = *bed.fill->Kinds[0].plant;
  std::vector<Object*> copies;
  for (auto _ : state) {
    for (int i = 0; i < PlantGroup::kMaxPlantCount; ++i) copies.push_back(CloneObject(&kind));
    state.PauseTiming();
    for (Object* copy : copies) bed.table.QueueDelete(copy);
    copies.clear();
    bed.table.FlushDeletes();
    bed.DropUnusedInstances();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PlantGroup::kMaxPlantCount);
}
BENCHMARK(BM_FillClones)->Unit(benchmark::kMillisecond);

// The placed plants brought up to date again.
void BM_FillUpdates(benchmark::State& state) {
  PlantFill& fill = *TheBed().fill;
  if (fill.Placed.size() != static_cast<size_t>(PlantGroup::kMaxPlantCount)) {
    state.SkipWithError("the fill does not hold 500 plants");
    return;
  }
  for (auto _ : state) {
    for (const PlacedPlant& placed : fill.Placed) {
      placed.plant->MarkDirty(Object::kDirtyFull);
      placed.plant->Update();
    }
  }
  state.SetItemsProcessed(state.iterations() * PlantGroup::kMaxPlantCount);
}
BENCHMARK(BM_FillUpdates)->Unit(benchmark::kMillisecond);

// The whole re-placement after an edit: templates, placement, copies, updates and bounds.
void BM_FillReplace(benchmark::State& state) {
  FillBed& bed = TheBed();
  for (auto _ : state) {
    bed.fill->MarkDirty(Object::kDirtyFull);
    bed.fill->Update();
    state.PauseTiming();
    bed.table.FlushDeletes();
    bed.DropUnusedInstances();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * PlantGroup::kMaxPlantCount);
}
BENCHMARK(BM_FillReplace)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  caldrix::FillBed::Holder().reset();
  benchmark::Shutdown();
  return 0;
}
