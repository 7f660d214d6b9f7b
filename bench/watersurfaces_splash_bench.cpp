// The shore splashes of a pond, FindEdgeSplashes: a round pond 2,000 inches around (about 1,300
// vertical picks through the scene's pick path, a probe every 1.5 inches) on a rolling lot, a
// stream's water of 3,200 triangles running in over a third of its edge, beside Embree 3's
// nearest hit of the same downward rays on the stream's triangles. Both answers (which probes
// meet water) are checked against each other before either is timed; the console prints the
// ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "benchembree.h"
#include "benchlot.h"
#include "benchwater.h"
#include "mesh_ratio.h"
#include "scene/scene.h"
#include "watersurfaces/waterlist.h"
#include "watersurfaces/waterpool.h"
#include "watersurfaces/watersplash.h"

namespace caldrix {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWaterHeight = 30.0f;
constexpr int kStreamCells = 40;  // a side: 2 x 40 x 40 triangles

// A round pond of `circumference` inches.
struct Pond {
  explicit Pond(float circumference)
      : scene(ObjectRef{}), ground(bench::MakeLotGround()), terrain(ground) {
    const float radius = circumference / (2.0f * kPi);
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    const Point3 centre{bench::kLotSide * 0.5f, kWaterHeight, bench::kLotSide * 0.5f};
    const int sides = 400;
    for (int i = 0; i < sides; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / sides;
      outline.push_back(
          {centre.x + radius * std::cos(a), kWaterHeight, centre.z + radius * std::sin(a)});
    }
    Box3 pondBox;
    for (const Point3& p : outline) pondBox.AddPoint(p);
    pond = std::make_unique<bench::BenchWaterObject>(pondBox);
    scene.AddObject(pond.get());
    // The stream: a square of water over the pond's east third, a little above the pond.
    const float x0 = centre.x + radius * 0.5f;
    const float z0 = centre.z - radius;
    const bench::BenchWaterGrid grid =
        bench::MakeBenchWaterGrid(x0, z0, radius * 2.0f, kStreamCells, kWaterHeight + 0.5f);
    stream = std::make_unique<bench::BenchWaterObject>(grid.box);
    stream->water.Add(std::make_unique<WaterPool>(
        grid.vertices.data(), static_cast<int32_t>(grid.vertices.size()), grid.indices.data(),
        static_cast<int32_t>(grid.indices.size()), grid.box, 2, 0xFFFFFFFFu, false));
    scene.AddObject(stream.get());
    for (int i = 0; i < 3; ++i) scene.Tick();
    triangles = grid.positions;
    triangleIndices = grid.indices;
  }
  ~Pond() { SetSceneServices(nullptr); }

  // Which probes meet water through the scene's pick path.
  std::vector<bool> OurHits() const {
    std::vector<bool> hits;
    for (const Point3& q : EdgeSplashProbes(outline, true)) {
      PickRecord pick({q.x, 3600.0f, q.z}, {q.x, -3600.0f, q.z}, 0x80008, nullptr, nullptr,
                      pond.get(), 5);
      scene.RayTest(pick);
      hits.push_back(pick.hit && pick.hitValue == kWaterHitValue);
    }
    return hits;
  }

  Scene scene;
  bench::LotGround ground;
  bench::BenchLotTerrain terrain;
  std::vector<Point3> outline;
  std::unique_ptr<bench::BenchWaterObject> pond;
  std::unique_ptr<bench::BenchWaterObject> stream;
  std::vector<Point3> triangles;
  std::vector<uint32_t> triangleIndices;
};

void ShoreOurs(benchmark::State& state) {
  Pond pond(static_cast<float>(state.range(0)));
  size_t probes = EdgeSplashProbes(pond.outline, true).size();
  for (auto _ : state) {
    // Without a surface of its own the walk collects the contacts but makes no splashes, so
    // that every iteration does the same work.
    WaterSplashList splashes;
    FindEdgeSplashes(*pond.pond, pond.outline, true, nullptr, splashes, pond.scene);
    benchmark::DoNotOptimize(splashes.data());
  }
  state.counters["probes"] = static_cast<double>(probes);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes));
}

#ifdef CALDRIX_HAVE_EMBREE
// The same probe as ours: straight down from 3600 to -3600.
bool EmbreeHit(const bench::EmbreeTriangleScene& embree, const Point3& q) {
  float distance = 0.0f;
  return embree.Down(q.x, q.z, 3600.0f, 7200.0f, &distance);
}

void ShoreEmbree(benchmark::State& state) {
  Pond pond(static_cast<float>(state.range(0)));
  const bench::EmbreeTriangleScene embree(pond.triangles, pond.triangleIndices);
  const std::vector<Point3> probes = EdgeSplashProbes(pond.outline, true);
  const std::vector<bool> ours = pond.OurHits();
  int met = 0;
  for (size_t i = 0; i < probes.size(); ++i) {
    if (ours[i] != EmbreeHit(embree, probes[i])) {
      state.SkipWithError("FindEdgeSplashes' picks and Embree disagree on which probes meet water");
      return;
    }
    met += ours[i] ? 1 : 0;
  }
  if (met == 0) {
    state.SkipWithError("no probe meets the stream's water");
    return;
  }
  for (auto _ : state) {
    // The probes and the merge of close contacts, as FindEdgeSplashes does them.
    SplashPointList found;
    for (const Point3& q : EdgeSplashProbes(pond.outline, true))
      if (EmbreeHit(embree, q)) AddSplashPoint(found, q, nullptr, nullptr);
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["probes"] = static_cast<double>(probes.size());
  state.counters["wet"] = met;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
#endif

// The argument is the pond's circumference in inches.
void Ponds(benchmark::internal::Benchmark* b) { bench::SizeCases(b, {2000}, 2000); }

BENCHMARK(ShoreOurs)->Name("ShoreSplashes/Caldrix")->Apply(Ponds)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(ShoreEmbree)->Name("ShoreSplashes/Embree")->Apply(Ponds)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
