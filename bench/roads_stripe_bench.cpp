// The rebuild of a dashed road stripe 2000 feet long (4 inches wide, 10-ft dashes 30 ft apart)
// winding over a rolling lot of 64 x 64 tiles: the dash walk, the edges and the stations
// dropped onto the ground by vertical scene picks, the thinning and the triangles. Beside it
// the ground picks of one rebuild, as the stripe asks them (straight down from 7200 to -7200),
// asked of our scene and of Embree 3 over the same terrain triangles; both answers are checked
// against each other before either is timed, and the console prints the ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchembree.h"
#include "benchlot.h"
#include "foundation/surfaceheight.h"
#include "mesh_ratio.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "roads/registertypes.h"
#include "roads/roadstripe.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

constexpr float kStripeLength = 2000.0f * 12.0f;

// Passes the picks on to the scene and keeps where they were asked.
class RecordingGround : public SurfaceHeightSource {
 public:
  explicit RecordingGround(const SurfaceHeightSource& ground) : ground_(ground) {}
  bool PickSurfaceHeight(float x, float z, uint32_t mask, float* height) const override {
    if (recording) picks.push_back({x, static_cast<float>(mask), z});
    return ground_.PickSurfaceHeight(x, z, mask, height);
  }
  bool recording = false;
  mutable std::vector<Point3> picks;  // (x, mask, z)

 private:
  const SurfaceHeightSource& ground_;
};

struct StripeLot {
  StripeLot()
      : scene(ObjectRef{}), ground(bench::MakeLotGround()), terrain(ground), recorder(scene) {
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    for (int i = 0; i < 3; ++i) scene.Tick();
    SetSurfaceHeightSource(&recorder);
    RegisterObjectTypes(registry);
    RegisterRoads(registry);
    BuildPropTemplates(registry);
    table = new ObjectTable(registry);
    SetObjectTable(table);
    stripe = dynamic_cast<RoadStripe*>(table->CreateObject(RoadStripe::TypeId));
    if (!stripe) std::abort();
    // Back and forth across the lot in three sweeps, a point every 10 feet.
    std::vector<Point3> points;
    float walked = 0.0f;
    Point3 last{300.0f, 0.0f, 600.0f};
    for (int i = 0; walked < kStripeLength; ++i) {
      const float t = static_cast<float>(i) * 120.0f;
      const int sweep = static_cast<int>(t / 7000.0f);
      const float along = std::fmod(t, 7000.0f);
      const float x = sweep % 2 == 0 ? 300.0f + along : 7300.0f - along;
      const Point3 p{x, 0.0f, 600.0f + 2600.0f * sweep + 300.0f * std::sin(along / 900.0f)};
      if (i > 0) walked += std::hypot(p.x - last.x, p.z - last.z);
      points.push_back(p);
      last = p;
    }
    stripe->SetupFromPoints(points, std::vector<int32_t>(points.size(), 0), false);
    recorder.recording = true;
    stripe->Update();
    recorder.recording = false;
    if (stripe->TriangleCount() < 100 || recorder.picks.empty()) std::abort();
  }

  Scene scene;
  bench::LotGround ground;
  bench::BenchLotTerrain terrain;
  RecordingGround recorder;
  CreatorRegistry registry;
  ObjectTable* table = nullptr;
  RoadStripe* stripe = nullptr;
};

StripeLot& Lot() {
  static StripeLot* lot = new StripeLot;
  return *lot;
}

void StripeRebuild(benchmark::State& state) {
  RoadStripe& stripe = *Lot().stripe;
  for (auto _ : state) {
    stripe.MarkDirty(Object::kDirtyFull);
    stripe.Update();
    benchmark::DoNotOptimize(stripe.TriangleCount());
  }
  state.counters["triangles"] = static_cast<double>(stripe.TriangleCount());
  state.counters["picks"] = static_cast<double>(Lot().recorder.picks.size());
}
BENCHMARK(StripeRebuild)->Unit(benchmark::kMillisecond);

void PicksOurs(benchmark::State& state) {
  StripeLot& lot = Lot();
  for (auto _ : state) {
    for (const Point3& p : lot.recorder.picks) {
      float height = 0.0f;
      benchmark::DoNotOptimize(
          lot.scene.PickSurfaceHeight(p.x, p.z, static_cast<uint32_t>(p.y), &height));
      benchmark::DoNotOptimize(height);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lot.recorder.picks.size()));
}
BENCHMARK(PicksOurs)->Name("StripePicks/Caldrix/dashed")->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_EMBREE
float EmbreeHeight(const bench::EmbreeTriangleScene& embree, const Point3& p) {
  float distance = 0.0f;
  return embree.Down(p.x, p.z, 7200.0f, 14400.0f, &distance) ? 7200.0f - distance : 0.0f;
}

void PicksEmbree(benchmark::State& state) {
  StripeLot& lot = Lot();
  const bench::EmbreeTriangleScene embree(lot.ground.vertices, lot.ground.indices);
  int differ = 0;
  for (const Point3& p : lot.recorder.picks) {
    float height = 0.0f;
    if (!lot.scene.PickSurfaceHeight(p.x, p.z, static_cast<uint32_t>(p.y), &height)) height = 0;
    if (std::fabs(height - EmbreeHeight(embree, p)) > 0.05f) ++differ;
  }
  if (differ * 200 > static_cast<int>(lot.recorder.picks.size())) {
    state.SkipWithError("the scene's picks and Embree disagree on the heights");
    return;
  }
  for (auto _ : state) {
    for (const Point3& p : lot.recorder.picks) benchmark::DoNotOptimize(EmbreeHeight(embree, p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lot.recorder.picks.size()));
}
BENCHMARK(PicksEmbree)->Name("StripePicks/Embree/dashed")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  caldrix::StripeLot& lot = caldrix::Lot();
  std::printf("2000-ft dashed stripe: %zu triangles, %zu ground picks a rebuild\n",
              lot.stripe->TriangleCount(), lot.recorder.picks.size());
  return caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
}
