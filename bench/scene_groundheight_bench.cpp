// The ground height under a point, GetGroundHeightAt, over a garden-sized design: a rolling
// lot of 64 x 64 tiles and 2,000 raised surfaces (decks, patios, steps as boxes), asked at a
// grid of 4,096 points across the lot, beside Embree 3's nearest hit of the same downward rays
// on the same triangles (the terrain's and the boxes' twelve each). Both answers are checked
// against each other before either is timed; the console prints the ratio.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "benchembree.h"
#include "benchlot.h"
#include "mesh_ratio.h"
#include "scene/groundheight.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

constexpr int kQuerySide = 64;
constexpr float kLot = bench::kLotSide;

// Triangles both sides test: the lot's two a tile, then each box's twelve.
struct Triangles {
  void AddBox(const Box3& b) {
    const auto first = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i)
      vertices.push_back(
          {(i & 1) ? b.maxX : b.minX, (i & 2) ? b.maxY : b.minY, (i & 4) ? b.maxZ : b.minZ});
    static constexpr uint32_t kFaces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (uint32_t index : kFaces) indices.push_back(first + index);
  }
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
};

struct Garden {
  explicit Garden(int surfaces)
      : scene(ObjectRef{}), ground(bench::MakeLotGround()), terrain(ground) {
    triangles.vertices = ground.vertices;
    triangles.vertices.pop_back();  // the spare goes after the boxes
    triangles.indices = ground.indices;
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    std::mt19937 random(144);
    std::uniform_real_distribution<float> place(0.0f, kLot - 400.0f);
    std::uniform_real_distribution<float> size(24.0f, 360.0f);
    std::uniform_real_distribution<float> rise(8.0f, 90.0f);
    for (int i = 0; i < surfaces; ++i) {
      const float x = place(random);
      const float z = place(random);
      Box3 box;
      box.AddPoint({x, -70.0f, z});
      box.AddPoint({x + size(random), 40.0f + rise(random), z + size(random)});
      boxes.push_back(std::make_unique<bench::BenchBoxObject>(box, Object::kSurface));
      scene.AddObject(boxes.back().get());
      triangles.AddBox(box);
    }
    for (int i = 0; i < 3; ++i) scene.Tick();
    triangles.vertices.push_back({});  // Embree reads 16 bytes of the last position
    for (int j = 0; j < kQuerySide; ++j)
      for (int i = 0; i < kQuerySide; ++i)
        points.push_back({(i + 0.37f) * kLot / kQuerySide, 0.0f, (j + 0.61f) * kLot / kQuerySide});
  }
  ~Garden() { SetSceneServices(nullptr); }

  Scene scene;
  bench::LotGround ground;
  bench::BenchLotTerrain terrain;
  std::vector<std::unique_ptr<bench::BenchBoxObject>> boxes;
  Triangles triangles;
  std::vector<Point3> points;
};

void GroundOurs(benchmark::State& state) {
  Garden garden(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const Point3& p : garden.points) benchmark::DoNotOptimize(GetGroundHeightAt(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(garden.points.size()));
}

#ifdef CALDRIX_HAVE_EMBREE
// The same pick as ours: straight down from 7200 to -7200; 0 on a miss.
float EmbreeHeight(const bench::EmbreeTriangleScene& embree, const Point3& p) {
  float distance = 0.0f;
  return embree.Down(p.x, p.z, 7200.0f, 14400.0f, &distance) ? 7200.0f - distance : 0.0f;
}

void GroundEmbree(benchmark::State& state) {
  Garden garden(static_cast<int>(state.range(0)));
  const bench::EmbreeTriangleScene embree(garden.triangles.vertices, garden.triangles.indices);
  int differ = 0;
  for (const Point3& p : garden.points)
    if (std::fabs(GetGroundHeightAt(p) - EmbreeHeight(embree, p)) > 0.05f) ++differ;
  if (differ * 200 > static_cast<int>(garden.points.size())) {
    state.SkipWithError("GetGroundHeightAt and Embree disagree on the heights");
    return;
  }
  for (auto _ : state) {
    for (const Point3& p : garden.points) benchmark::DoNotOptimize(EmbreeHeight(embree, p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(garden.points.size()));
}
#endif

// The argument is the number of raised surfaces.
void Surfaces(benchmark::internal::Benchmark* b) { bench::SizeCases(b, {100, 2000}, 100); }

BENCHMARK(GroundOurs)->Name("GroundHeight/Caldrix")->Apply(Surfaces)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(GroundEmbree)
    ->Name("GroundHeight/Embree")
    ->Apply(Surfaces)
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
