// The lip tracing of a waterfall, BuildWaterfallLip: a 64-column sheet leaving a 140-inch lip
// 120 inches above a pond and falling into it, each column walked step by step with its picks
// (two or three a step) through the scene's pick path, against a pond of 3,200 water
// triangles; beside the same walk whose picks go to Embree 3's nearest hit on the same
// triangles. The two walks' columns are checked against each other (point counts and where
// each lands) before either is timed; the console prints the ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "benchembree.h"
#include "benchlot.h"
#include "benchwater.h"
#include "mesh_ratio.h"
#include "scene/scene.h"
#include "water/waterfalllip.h"
#include "watersurfaces/water.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"

namespace caldrix {
namespace {

constexpr float kPondHeight = 80.0f;
constexpr float kLipHeight = 200.0f;
constexpr int kPondCells = 40;  // a side: 2 x 40 x 40 triangles

// The pond under the lip, in a scene of its own on the lot.
struct LipScene {
  LipScene() : scene(ObjectRef{}), ground(bench::MakeLotGround()), terrain(ground) {
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    const bench::BenchWaterGrid grid = bench::MakeBenchWaterGrid(
        bench::kLotSide * 0.5f - 300.0f, bench::kLotSide * 0.5f - 300.0f, 600.0f, kPondCells,
        kPondHeight);
    pond = std::make_unique<bench::BenchWaterObject>(grid.box);
    surface = pond->water.Add(std::make_unique<WaterPool>(
        grid.vertices.data(), static_cast<int32_t>(grid.vertices.size()), grid.indices.data(),
        static_cast<int32_t>(grid.indices.size()), grid.box, 2, 0xFFFFFFFFu, false));
    scene.AddObject(pond.get());
    for (int i = 0; i < 3; ++i) scene.Tick();
    triangles = grid.positions;
    triangleIndices = grid.indices;
    const Point3 a{bench::kLotSide * 0.5f - 70.0f, kLipHeight, bench::kLotSide * 0.5f + 30.0f};
    corners = {a, a + Point3{140, 0, 0}, a + Point3{140, -60, -60}, a + Point3{0, -60, -60}};
  }
  ~LipScene() { SetSceneServices(nullptr); }

  // One sheet traced with `rayTest`; its columns.
  std::vector<WaterColumn> Trace(const WaterRayTest& rayTest) const {
    WaterfallLipBuilder builder(rayTest);
    WaterSplashList splashes;
    std::unique_ptr<WaterSheet> sheet = BuildWaterfallLip(
        builder, splashes, nullptr, corners[0], corners[1], corners[2], corners[3], 1.0f);
    benchmark::DoNotOptimize(sheet.get());
    return builder.columns;
  }

  Scene scene;
  bench::LotGround ground;
  bench::BenchLotTerrain terrain;
  std::unique_ptr<bench::BenchWaterObject> pond;
  Water* surface = nullptr;
  std::vector<Point3> triangles;
  std::vector<uint32_t> triangleIndices;
  std::vector<Point3> corners;
};

WaterRayTest ScenePicks(const Scene& scene) {
  return [&scene](PickRecord& pick) { scene.RayTest(pick); };
}

void LipOurs(benchmark::State& state) {
  LipScene lip;
  const WaterRayTest picks = ScenePicks(lip.scene);
  size_t points = 0;
  for (const WaterColumn& column : lip.Trace(picks)) points += column.size();
  for (auto _ : state) benchmark::DoNotOptimize(lip.Trace(picks).data());
  state.counters["points"] = static_cast<double>(points);
}

#ifdef CALDRIX_HAVE_EMBREE
// The same pick answered by Embree's nearest hit on the pond's triangles.
WaterRayTest EmbreePicks(const bench::EmbreeTriangleScene& embree, LipScene& lip) {
  return [&embree, &lip](PickRecord& pick) {
    float distance = 0.0f;
    if (!embree.Nearest(pick.start, pick.direction, pick.length, &distance)) return;
    if (pick.AddHit(lip.pond.get(), pick.start + pick.direction * distance, {0, 1, 0}, distance,
                    -1, kWaterHitValue))
      pick.hitExtra = lip.surface;
  };
}

bool SameColumns(const std::vector<WaterColumn>& a, const std::vector<WaterColumn>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    const Point3 d = a[i].back().position - b[i].back().position;
    if (std::sqrt(Dot(d, d)) > 0.01f) return false;
  }
  return true;
}

void LipEmbree(benchmark::State& state) {
  LipScene lip;
  const bench::EmbreeTriangleScene embree(lip.triangles, lip.triangleIndices);
  const WaterRayTest picks = EmbreePicks(embree, lip);
  const std::vector<WaterColumn> ours = lip.Trace(ScenePicks(lip.scene));
  const std::vector<WaterColumn> theirs = lip.Trace(picks);
  if (!SameColumns(ours, theirs)) {
    state.SkipWithError("the scene's picks and Embree trace different columns");
    return;
  }
  if (ours.empty() || std::abs(ours.front().back().position.y - kPondHeight) > 0.01f) {
    state.SkipWithError("the sheet does not reach the pond");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(lip.Trace(picks).data());
  state.counters["columns"] = static_cast<double>(ours.size());
}
#endif

BENCHMARK(LipOurs)->Name("WaterfallLip/Caldrix/64")->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(LipEmbree)->Name("WaterfallLip/Embree/64")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
