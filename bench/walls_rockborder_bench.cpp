// The rebuild of a rock border of 300 stones along a winding bed edge, with the program's own
// rough row of rocks read from the data library. The border's length is found from a first
// build so that it lays 300 stones; that build is checked before the rebuilds are timed, and
// the counters give the stones and triangles of one build.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "walls/rockborder.h"

namespace caldrix {
namespace {

constexpr int kStones = 300;
// Edge of one stone; StonesOf cubes it to turn volume into a count.
constexpr float kStoneSize = 21.0f;

// Loads each path once. The static map owns the models until the program ends, so the returned
// pointer stays valid across rebuilds.
Model* LibraryModel(std::string_view path) {
  static std::map<std::string, std::unique_ptr<Model>> loaded;
  std::unique_ptr<Model>& model = loaded[std::string(path)];
  if (!model) {
    model = std::make_unique<Model>(path);
    model->Load();
  }
  return model.get();
}

// Points lie 60 apart in x, and a remainder is dropped: a length of 1200 gives 21 points, and so
// does 1250.
std::vector<Point3> BedEdge(float length) {
  std::vector<Point3> points;
  for (float x = 0.0f; x <= length; x += 60.0f)
    points.push_back({x, 0.0f, 240.0f * std::sin(x / 600.0f)});
  return points;
}

// The count is derived from the rock volume, taking each stone as a cube of side kStoneSize: 21
// cubed is 9261, so a volume of 2778300 reads as 300 stones.
int StonesOf(const RockBorder& border) {
  const float one = kStoneSize * kStoneSize * kStoneSize;
  return static_cast<int>(std::lround(border.rockVolume / one));
}

size_t TrianglesOf(RockBorder& border) {
  std::vector<Mesh*> meshes;
  border.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  size_t triangles = 0;
  for (const Mesh* mesh : meshes) triangles += static_cast<size_t>(mesh->IndexCount() / 3);
  return triangles;
}

RockBorder& Border() {
  static RockBorder* border = [] {
    // The manager and the registries are static because only their addresses are handed over, and
    // they must outlive this lambda.
    static SuperFileMgr files;
    SetSuperFileMgr(&files);
    static ResourceRegistries registries;
    SetResourceRegistries(&registries);
    RegisterMaterials();
    ModelCacheHooks hooks;
    hooks.getModel = &LibraryModel;
    SetModelCacheHooks(hooks);
    auto* made = new RockBorder(ObjectRef{});
    made->smooth = false;
    made->size = kStoneSize;
    std::vector<Point3> points = BedEdge(1200.0f);
    made->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                false);
    made->Update();
    const int perRun = StonesOf(*made);
    // Guards the division below.
    if (perRun <= 0) std::abort();
    // Scales the trial length by the stones it gave: had 1200 laid 60, the new length would be
    // 1200 * 300 / 60 = 6000.
    points = BedEdge(1200.0f * static_cast<float>(kStones) / static_cast<float>(perRun));
    made->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                                false);
    made->Update();
    // Accepts 285 to 315 stones, since the length is cut to whole 60-inch steps and the count need
    // not grow exactly with it.
    if (std::abs(StonesOf(*made) - kStones) > kStones / 20 || TrianglesOf(*made) == 0) std::abort();
    return made;
  }();
  return *border;
}

}  // namespace

void RockBorderRebuildCaldrix(benchmark::State& state) {
  RockBorder& border = Border();
  for (auto _ : state) {
    // Marked on every pass, so that each Update has a full rebuild to do.
    border.MarkDirty(Object::kDirtyFull);
    border.Update();
    benchmark::DoNotOptimize(border.rockVolume);
  }
  // Counted after the loop, outside the timing.
  state.counters["stones"] = StonesOf(border);
  state.counters["triangles"] = static_cast<double>(TrianglesOf(border));
}
BENCHMARK(RockBorderRebuildCaldrix)->Unit(benchmark::kMillisecond);

}  // namespace caldrix

int main(int argc, char** argv) {
  // Builds and checks the border before the benchmarks start, so the setup is not timed.
  caldrix::RockBorder& border = caldrix::Border();
  std::printf("rock border: %d stones, %zu triangles\n", caldrix::StonesOf(border),
              caldrix::TrianglesOf(border));
  return caldrix::bench::Main(argc, argv);
}
