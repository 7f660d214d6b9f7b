// The falling water of a water curtain, WaterCurtain::BuildWater: a 30-foot pipe 48 inches over
// a rolling lot at a spacing of 1 inch (361 rain streams, each traced in 0.025-second steps
// through the scene's pick path until it meets the ground), beside Embree 3's nearest hit of
// the same step segments on the lot's triangles. The water leaves at the lowest speed (1 in/s),
// so the ±2 degree jitter of the streams moves them by less than a hair and both sides trace
// the same paths; the steps at which the streams land are checked against each other before
// either is timed, and the console prints the ratio. Then the per-frame work of ten running
// jumping jets (the pulse and the travelling water of arcs of 2 seconds' flight), and a jet's
// arc traced again through the scene's picks beside Embree on the same lot.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "benchlot.h"
#include "materials/registertypes.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/resourceregistries.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "water/jumpingjet.h"
#include "water/watercurtain.h"

#ifdef CALDRIX_HAVE_EMBREE
#include "benchembree.h"
#endif

namespace caldrix {
namespace {

constexpr float kPipeHeight = 48.0f;

// The argument is the pipe's length in inches.
struct CurtainLot {
  explicit CurtainLot(float pipeLength)
      : scene(ObjectRef{}), ground(bench::MakeLotGround()), terrain(ground) {
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    const float x = bench::kLotSide * 0.4f;
    const float z = bench::kLotSide * 0.5f;
    curtain = std::make_unique<WaterCurtain>(ObjectRef{});
    curtain->outline.SetFromPoints(Matrix::Identity, {{x, 0, z}, {x + pipeLength, 0, z}}, {0, 0},
                                   false);
    curtain->outline.SetPointData(0, kPipeHeight, true);
    curtain->spacing = 1.0f;
    curtain->flowRate = 0.0f;
    curtain->advFlags |= Object::kAdvAbsoluteHeight;
    curtain->elevation = 60.0f;  // above the lot's highest hill
    curtain->rayTest = [this](PickRecord& pick) { scene.RayTest(pick); };
    curtain->Update();
  }
  ~CurtainLot() { SetSceneServices(nullptr); }

  // The step at which each stream landed (its last step less the three kept after the hit).
  std::vector<int> LandingSteps() const {
    std::vector<int> steps(curtain->samples.size(), -1);
    if (!curtain->rainGeometry) return steps;
    for (const WaterCurtainVertex& v : curtain->rainGeometry->hostVertices) {
      const auto n = static_cast<size_t>(v.stream);
      if (n < steps.size()) steps[n] = std::max(steps[n], static_cast<int>(v.step) - 3);
    }
    return steps;
  }

  Scene scene;
  bench::LotGround ground;
  bench::BenchLotTerrain terrain;
  std::unique_ptr<WaterCurtain> curtain;
};

void CurtainOurs(benchmark::State& state) {
  CurtainLot lot(static_cast<float>(state.range(0)));
  lot.curtain->BuildWater();
  const std::vector<int> landed = lot.LandingSteps();
  if (std::count(landed.begin(), landed.end(), -1) > 0) {
    state.SkipWithError("a stream never landed");
    return;
  }
  for (auto _ : state) {
    lot.curtain->BuildWater();
    benchmark::DoNotOptimize(lot.curtain->rainGeometry.get());
  }
  int64_t picks = 0;
  for (int step : landed) picks += step + 1;
  state.counters["streams"] = static_cast<double>(landed.size());
  state.counters["picks"] = static_cast<double>(picks);
  state.SetItemsProcessed(state.iterations() * picks);
}

#ifdef CALDRIX_HAVE_EMBREE
// One stream traced as the curtain does, each step's segment through Embree: the landing step.
int EmbreeLanding(const bench::EmbreeTriangleScene& embree, Point3 position, Point3 velocity) {
  for (int k = 0; k < WaterCurtain::kMaxSteps; ++k) {
    const Point3 next = position + velocity * WaterCurtain::kTimeStep;
    velocity.y = std::max(velocity.y - WaterCurtain::kGravityStep, WaterCurtain::kLowestSpeed);
    Point3 d = next - position;
    const float length = std::sqrt(Dot(d, d));
    d = d * (1.0f / length);
    float distance = 0.0f;
    if (embree.Nearest(position - d * 0.1f, d, length + 0.1f, &distance)) return k;
    position = next;
  }
  return -1;
}

void CurtainEmbree(benchmark::State& state) {
  CurtainLot lot(static_cast<float>(state.range(0)));
  lot.curtain->BuildWater();
  const std::vector<int> ours = lot.LandingSteps();
  const bench::EmbreeTriangleScene embree(lot.ground.vertices, lot.ground.indices);
  const std::vector<Point3> directions = lot.curtain->ExitDirections();
  const float speed = lot.curtain->ExitSpeed();
  const std::vector<Point3>& samples = lot.curtain->samples;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(EmbreeLanding(embree, samples[i], directions[i] * speed) - ours[i]) > 1) {
      state.SkipWithError("the curtain's picks and Embree disagree on where a stream lands");
      return;
    }
  }
  int64_t picks = 0;
  for (auto _ : state) {
    picks = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      picks += EmbreeLanding(embree, samples[i], directions[i] * speed) + 1;
    benchmark::DoNotOptimize(picks);
  }
  state.counters["streams"] = static_cast<double>(samples.size());
  state.counters["picks"] = static_cast<double>(picks);
  state.SetItemsProcessed(state.iterations() * picks);
}
#endif

// A jumping jet of the library's fixture on the same lot, aimed 60 degrees up at flow rate 50:
// its arc traced again through the scene's picks (the work of a rebuild after a pond below it
// moved).
struct JetLot {
  JetLot() : lot(360.0f) {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    RegisterMaterials();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Models().push_back(std::make_unique<Model>(MakeRelativeDataPath(path)));
      Models().back()->Load();
      return Models().back().get();
    };
    SetModelCacheHooks(hooks);
    jet = std::make_unique<JumpingJet>(ObjectRef{});
    jet->rayTest = [this](PickRecord& pick) { lot.scene.RayTest(pick); };
    jet->clock = [] { return 0.0f; };
    jet->InitFromTemplate({bench::kLotSide * 0.5f, 0, bench::kLotSide * 0.3f});
    jet->Update();
  }
  ~JetLot() {
    jet.reset();
    SetModelCacheHooks({});
    UnregisterMaterials();
    SetResourceRegistries(nullptr);
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
  }
  static std::vector<std::unique_ptr<Model>>& Models() {
    static std::vector<std::unique_ptr<Model>> models;
    return models;
  }

  CurtainLot lot;
  SuperFileMgr files;
  ResourceRegistries registries;
  std::unique_ptr<JumpingJet> jet;
};

void JetTraceOurs(benchmark::State& state) {
  JetLot lot;
  if (lot.jet->arc.size() <= 2) {
    state.SkipWithError("the jet's arc did not land");
    return;
  }
  for (auto _ : state) {
    lot.jet->BuildJet();
    benchmark::DoNotOptimize(lot.jet->arc.data());
  }
  state.counters["points"] = static_cast<double>(lot.jet->arc.size());
}

#ifdef CALDRIX_HAVE_EMBREE
// The arc from its first point with its first step's velocity, each step's segment through
// Embree: the number of points up to the landing.
size_t EmbreeArc(const bench::EmbreeTriangleScene& embree, Point3 position, Point3 velocity) {
  for (int k = 1; k < JumpingJet::kMaxSteps; ++k) {
    const Point3 next = position + velocity * JumpingJet::kTimeStep;
    velocity.y -= JumpingJet::kGravity * JumpingJet::kTimeStep;
    Point3 d = next - position;
    const float length = std::sqrt(Dot(d, d));
    d = d * (1.0f / length);
    float distance = 0.0f;
    if (embree.Nearest(position, d, length, &distance)) return static_cast<size_t>(k) + 2;
    position = next;
  }
  return JumpingJet::kMaxSteps;
}

void JetTraceEmbree(benchmark::State& state) {
  JetLot lot;
  const std::vector<Point3>& arc = lot.jet->arc;
  if (arc.size() <= 2) {
    state.SkipWithError("the jet's arc did not land");
    return;
  }
  const bench::EmbreeTriangleScene embree(lot.lot.ground.vertices, lot.lot.ground.indices);
  const Point3 velocity = (arc[1] - arc[0]) * (1.0f / JumpingJet::kTimeStep);
  const Point3 start = arc[1];
  const Point3 second = velocity + Point3{0, -JumpingJet::kGravity * JumpingJet::kTimeStep, 0};
  const size_t points = EmbreeArc(embree, start, second);
  if (points + 1 < arc.size() || points > arc.size() + 1) {
    state.SkipWithError("the jet's picks and Embree disagree on where the arc lands");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(EmbreeArc(embree, start, second));
  state.counters["points"] = static_cast<double>(points);
}
#endif

// Ten jets with arcs of 80 points, advanced and switched every frame of 1/60 s.
void TenJetsPerFrame(benchmark::State& state) {
  std::vector<std::unique_ptr<JumpingJet>> jets;
  float now = 0.0f;
  for (int j = 0; j < 10; ++j) {
    auto jet = std::make_unique<JumpingJet>(ObjectRef{});
    for (int i = 0; i < 80; ++i) {
      const float t = static_cast<float>(i) * JumpingJet::kTimeStep;
      jet->arc.push_back(
          {static_cast<float>(j) * 100.0f + 100.0f * t, 0.0f, 173.0f * t - 192.0f * t * t});
    }
    JumpingJet::BuildTube(jet->arc, JumpingJet::kTubeRadius, 0.0f, jet->tube, jet->tubeIndices);
    jet->samples.assign(jet->arc.size(), 0);
    jet->onTime = 1.0f;
    jet->offTime = 1.0f;
    jet->jetOn = true;
    jets.push_back(std::move(jet));
  }
  for (auto _ : state) {
    now += 1.0f / 60.0f;
    for (auto& jet : jets) {
      jet->AdvanceWater(now);
      jet->StepPulse(now);
    }
    benchmark::DoNotOptimize(jets.front()->tube.data());
  }
  state.counters["vertices"] = static_cast<double>(jets.front()->tube.size() * jets.size());
}

BENCHMARK(CurtainOurs)->Name("CurtainBuild/Caldrix")->Arg(360)->Unit(benchmark::kMillisecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(CurtainEmbree)->Name("CurtainBuild/Embree")->Arg(360)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(JetTraceOurs)->Name("JetTrace/Caldrix")->Arg(1)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(JetTraceEmbree)->Name("JetTrace/Embree")->Arg(1)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(TenJetsPerFrame)->Name("TenJetsPerFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
