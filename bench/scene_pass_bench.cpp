// The scene's per-frame cost and its ray pick. "UpdatePass/Clean" runs the update pass over N
// clean objects (nothing dirty: what every frame costs while nobody edits; "vs_0.1ms_goal" is
// the ratio to the goal of 0.1 ms a pass); "UpdatePass/OneDirty" marks one object changed
// before each pass (a plant moved: the pass should cost that object, not the design);
// "UpdatePass/OneDragged" keeps one object in a live change (a drag: rebuilt every frame). Frames
// advance as in the program, so a change is reported once and then forgotten. "RayPick/Grid" picks
// 256 rays from a camera above the design through the spatial grid, "RayPick/BruteForce"
// offers every object to the same rays; the console prints their ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "benchmain.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "mesh_ratio.h"
#include "objects/object.h"
#include "scene/scene.h"
#include "scene/sceneterrain.h"
#include "scene/spatialgrid.h"

namespace caldrix {
namespace {

constexpr int32_t kTiles = 48;
constexpr float kTileSize = 64.0f * 12.0f;  // 64 samples one foot apart

class BenchObject : public Object {
 public:
  explicit BenchObject(const Box3& box) : Object(ObjectRef{}), box(box) {}
  void Update() override { ++updates; }
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return Matrix::Identity; }
  void Pick(PickRecord& pick) override {
    Point3 hit;
    if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, &hit)) return;
    const float dx = hit.x - pick.start.x;
    const float dy = hit.y - pick.start.y;
    const float dz = hit.z - pick.start.z;
    pick.AddHit(this, hit, {0, 1, 0}, std::sqrt(dx * dx + dy * dy + dz * dz));
  }

  Box3 box;
  int updates = 0;
};

class BenchTerrain : public BenchObject, public SceneTerrain {
 public:
  BenchTerrain() : BenchObject(Box3{}) {}
  bool IsTerrain() override { return true; }
  uint32_t GetUpdatePriority() override { return 0x01000000; }
  int32_t TileCountX() const override { return kTiles; }
  int32_t TileCountZ() const override { return kTiles; }
  float TileSizeX() const override { return kTileSize; }
  float TileSizeZ() const override { return kTileSize; }
  bool TileHeightRange(int32_t, int32_t, float& lo, float& hi) const override {
    lo = hi = 0.0f;
    return true;
  }
  uint32_t ChangeCounter() const override { return 1; }
  void PickGroundPlane(PickRecord&) override {}
  void PickTile(PickRecord&, int32_t, int32_t) override {}
  void UpdateRegion(SceneObjectList&, Box2&) override {}
};

// The program's frame counter: one frame per pass.
class BenchHost : public SceneHost {
 public:
  uint32_t FrameNumber() override { return frame; }
  uint32_t frame = 1;
};

// A design of `count` objects (plants, furniture and a few long walls) over the terrain,
// rebuilt once so that nothing is dirty.
struct Design {
  explicit Design(int count) : scene(ObjectRef{}, &host) {
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    std::mt19937 random(416);
    std::uniform_real_distribution<float> place(0.0f, kTiles * kTileSize);
    std::uniform_real_distribution<float> size(12.0f, 120.0f);
    for (int i = 0; i < count; ++i) {
      const float x = place(random);
      const float z = place(random);
      const float w = i % 50 == 0 ? 1200.0f : size(random);
      Box3 box;
      box.AddPoint({x, 0.0f, z});
      box.AddPoint({x + w, size(random), z + size(random)});
      objects.push_back(std::make_unique<BenchObject>(box));
      scene.AddObject(objects.back().get());
    }
    for (int i = 0; i < 4; ++i) Tick();  // past the change report
  }
  ~Design() { SetSceneServices(nullptr); }

  void Tick() {
    scene.Tick();
    ++host.frame;
  }

  BenchHost host;
  Scene scene;
  BenchTerrain terrain;
  std::vector<std::unique_ptr<BenchObject>> objects;
};

std::vector<std::pair<Point3, Point3>> CameraRays(int count) {
  std::mt19937 random(2026);
  std::uniform_real_distribution<float> ground(0.0f, kTiles * kTileSize);
  const Point3 eye{-2000.0f, 3000.0f, -2000.0f};
  std::vector<std::pair<Point3, Point3>> rays;
  for (int i = 0; i < count; ++i) {
    const Point3 target{ground(random), -10.0f, ground(random)};
    // Through the target and on to twice the distance.
    rays.push_back({eye, {2 * target.x - eye.x, 2 * target.y - eye.y, 2 * target.z - eye.z}});
  }
  return rays;
}

enum class Change { kNone, kOneDirty, kDragged };

void UpdatePass(benchmark::State& state, Change change) {
  Design design(static_cast<int>(state.range(0)));
  design.Tick();
  for (const auto& o : design.objects) {
    if (o->updates != 1) {
      state.SkipWithError("a clean object was rebuilt");
      return;
    }
  }
  // An object that stands on nothing else and carries nothing (no dirty rectangle).
  BenchObject& changed = *design.objects[1];
  if (change == Change::kDragged) changed.BeginChange();
  for (auto _ : state) {
    if (change == Change::kOneDirty) changed.MarkDirty(Object::kDirtyFull);
    design.Tick();
  }
  if (change == Change::kDragged) changed.EndChange();
  const int expected = change == Change::kNone ? 1 : 1 + static_cast<int>(state.iterations());
  if (changed.updates != expected || design.objects[2]->updates != 1) {
    state.SkipWithError("the pass rebuilt other objects than the changed one");
    return;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["vs_0.1ms_goal"] = benchmark::Counter(
      1e-4, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int GridPick(Design& design, const std::vector<std::pair<Point3, Point3>>& rays, int32_t mode) {
  int hits = 0;
  for (const auto& [start, end] : rays) {
    PickRecord pick(start, end, 0x80000, nullptr, nullptr, nullptr, mode);
    design.scene.RayTest(pick);
    hits += pick.hit;
  }
  return hits;
}

int BrutePick(Design& design, const std::vector<std::pair<Point3, Point3>>& rays) {
  int hits = 0;
  for (const auto& [start, end] : rays) {
    PickRecord pick(start, end, 0x80000);
    for (const auto& o : design.objects) o->Pick(pick);
    hits += pick.hit;
  }
  return hits;
}

// Mode 0 tests each cell's bounds against the ray before its objects; mode 2 (the picks that
// accept hits near the ray, such as outline points) tests every cell the ray's box meets.
void RayPick(benchmark::State& state, bool grid, int32_t mode) {
  Design design(static_cast<int>(state.range(0)));
  const auto rays = CameraRays(256);
  // Both answers must agree before either is timed.
  for (const auto& [start, end] : rays) {
    PickRecord a(start, end, 0x80000);
    design.scene.RayTest(a);
    PickRecord b(start, end, 0x80000);
    for (const auto& o : design.objects) o->Pick(b);
    if (a.hit != b.hit || a.bestDistance != b.bestDistance) {
      state.SkipWithError("grid and brute-force picks differ");
      return;
    }
  }
  int hits = 0;
  for (auto _ : state) {
    hits = grid ? GridPick(design, rays, mode) : BrutePick(design, rays);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}

// Designs of 1,000, 10,000 and 50,000 objects; the smoke run leaves out the largest.
void Sizes(benchmark::internal::Benchmark* b) { bench::SizeCases(b, {1000, 10000, 50000}, 10000); }

BENCHMARK_CAPTURE(UpdatePass, Clean, Change::kNone)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdatePass, OneDirty, Change::kOneDirty)
    ->Apply(Sizes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(UpdatePass, OneDragged, Change::kDragged)
    ->Apply(Sizes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RayPick, Grid, true, 0)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RayPick, BruteForce, false, 0)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RayPick, GridNearRay, true, 2)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Grid"); }
