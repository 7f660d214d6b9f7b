// Placing plants and drawing them: 1,000 plants of the starter lavender placed and brought up
// to date (model variant chosen, placed on the ground, plan symbol built), whole 960 x 600 plan
// and perspective frames of them, and the plan symbol of a plant made anew (render, cut-out,
// compression, file) against found in the symbol cache. Timed until the GPU is idle, on the
// software device where there is no other; pin the run (taskset -c N) for one core.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "plants/plant.h"
#include "plants/plantcards.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);
constexpr const char* kLavender = "data\\plant\\lavender.cxm";

class PlantItems : public RenderItems {
 public:
  explicit PlantItems(std::vector<std::unique_ptr<Plant>>& placed) : placed_(placed) {}
  void Queue() override {
    for (auto& plant : placed_) plant->Draw();
  }

 private:
  std::vector<std::unique_ptr<Plant>>& placed_;
};

// The custom data folder (the symbol cache) in a private temporary folder.
std::filesystem::path MakeCustomData() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("caldrix-plants-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  SetDefaultFolder(kFolderCustomData, PortableFromNative(folder) + "\\");
  return folder;
}

// One device, shader table, model cache, target set and the two passes for the whole run: the
// frame's own pass is the perspective one.
struct Garden : bench::BenchFrame {
  Garden()
      : BenchFrame(kWidth, kHeight, bench::WithLibrary(CALDRIX_SOURCE_DIR, RegisterMaterials)) {
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Garden& garden = *Holder();
      const std::string key = MakeRelativeDataPath(path);
      if (!garden.source) {
        garden.source = std::make_unique<Model>(key);
        garden.source->Load();
      }
      garden.instances.push_back(std::make_unique<Model>(key + "|instance"));
      garden.instances.back()->CopyFrom(*garden.source);
      return garden.instances.back().get();
    };
    SetModelCacheHooks(hooks);
    RenderPassParams params = Perspective(10.0f, 20000.0f);
    Use(params);
    // The plan looks straight down on the beds from 60 m.
    params.kind = kPassPlan;
    bench::LookAt(params, {0, 2400, 1600}, {0, 0, 1600}, {0, 0, 1});
    plan.Setup(params);
  }
  ~Garden() {
    placed.clear();
    // The far plants' cards hold pictures and targets of the device that the frame releases,
    // and the models they wait to be made of, which the cache frees only once nothing holds
    // them (left for the exit, they would release into registries already gone).
    PlantCards::Release();
    GetPlantModelCache().Clear();
    plantsymbols::ReleaseSymbolRenderer();
    instances.clear();
    source.reset();
    SetModelCacheHooks({});
    std::error_code error;
    std::filesystem::remove_all(customData, error);
  }
  // Beds of 25 plants a row, 2 m in front of the camera.
  void Place(int count) {
    placed.clear();
    for (int i = 0; i < count; ++i) {
      auto plant = std::make_unique<Plant>(ObjectRef{static_cast<int32_t>(i + 1), 1});
      const float x = static_cast<float>(i % 25 - 12) * 40.0f;
      const float z = 200.0f + static_cast<float>(i / 25) * 40.0f;
      plant->Setup(kLavender, {x, 0, z}, 0, static_cast<float>(i * 37 % 360));
      plant->Update();
      placed.push_back(std::move(plant));
    }
  }

  static std::unique_ptr<Garden>& Holder() {
    static std::unique_ptr<Garden> garden;
    return garden;
  }

  std::filesystem::path customData = MakeCustomData();
  std::unique_ptr<Model> source;
  std::vector<std::unique_ptr<Model>> instances;
  std::vector<std::unique_ptr<Plant>> placed;
  RenderPass plan;
};

// The smoke run of CI places a few plants only.
int PlantCount(int64_t asked) { return bench::Workload(static_cast<int>(asked), 25); }

Garden& TheGarden() {
  if (!Garden::Holder()) Garden::Holder() = std::make_unique<Garden>();
  return *Garden::Holder();
}

// Placing: each plant made, set up from its file and brought up to date.
void BM_PlacePlants(benchmark::State& state) {
  Garden& garden = TheGarden();
  garden.Place(1);
  const int count = PlantCount(state.range(0));
  for (auto _ : state) garden.Place(count);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlacePlants)->ArgNames({"plants"})->Arg(1000)->Unit(benchmark::kMillisecond);

// A whole frame of the placed plants: the plan queues one symbol item each, the perspective
// the model's meshes. The empty frame is the cost of the passes alone.
void BM_FramePlants(benchmark::State& state) {
  Garden& garden = TheGarden();
  garden.Place(state.range(1) == 0 ? 0 : PlantCount(state.range(1)));
  RenderPass::Apply(state.range(0) == 0 ? &garden.plan : &garden.pass);
  PlantItems items(garden.placed);
  if (!garden.TimeFrames(state, &items, 0xFF808080u)) return;
  RenderPass::Apply(&garden.pass);
}
BENCHMARK(BM_FramePlants)
    ->ArgNames({"perspective", "plants"})
    ->Args({0, 0})
    ->Args({0, 1000})
    ->Args({1, 0})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The plan symbol of the lavender: made (cache file removed first) or found.
void BM_PlantSymbol(benchmark::State& state) {
  Garden& garden = TheGarden();
  // The smoke run renders the symbol once only.
  const bool miss = state.range(0) == 0 && !bench::Smoke();
  PlantModelRef mature(kLavender, 360, kSeasonSummer, 0);
  const CustomMaterialList none;
  if (!miss && !plantsymbols::GetSymbolTexture(mature, kSeasonSummer, none)) {
    state.SkipWithError("no symbol was made");
    return;
  }
  for (auto _ : state) {
    if (miss) {
      state.PauseTiming();
      plantsymbols::ReleaseSymbolRenderer();
      std::error_code error;
      std::filesystem::remove_all(garden.customData / "symbol", error);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(plantsymbols::GetSymbolTexture(mature, kSeasonSummer, none));
  }
}
BENCHMARK(BM_PlantSymbol)
    ->ArgNames({"hit"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(argc, argv,
                                              [] { caldrix::Garden::Holder().reset(); });
}
