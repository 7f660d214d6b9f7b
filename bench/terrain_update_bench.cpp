// The terrain's rebuild and full update from its modifiers, and one modifier edit.
//   BM_RebuildAndUpdate/<lot>/<resolution>/<modifiers>: Terrain::Rebuild of a square lot, then
//   the full-lot update with that many regions (half tapered, half plateaus) changed; the grid
//   arrays' size is given as "grid MB" (heights, normals, piece pointers).
//   BM_ModifierEdit: one changed 20 x 20 ft region on a 6000 x 6000 lot among 20 others, the
//   update a drag makes at every step (goal: below 16 ms).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/settings.h"
#include "terrain/addregiontool.h"
#include "terrain/region.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

// The object model with the terrain library, once per process.
struct World {
  World() {
    if (!RegisterObjectTypes(registry)) std::abort();
    RegisterTerrain(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    if (!terrain) std::abort();
  }

  Region* AddRegion(float x0, float z0, float side, float height, float taper) {
    auto* region = dynamic_cast<Region*>(table.CreateObject(kRegionTypeId));
    std::vector<Prop> values = AddRegionTool::DefaultSettings();
    SetPropValueFloat(values, Region::kTopologyHeightProp, height);
    SetPropValueFloat(values, Region::kTopologyTaperProp, taper);
    region->InitFromOutline(
        {{x0, 0, z0}, {x0 + side, 0, z0}, {x0 + side, 0, z0 + side}, {x0, 0, z0 + side}},
        {0, 0, 0, 0}, values, nullptr);
    order.push_back(region);
    return region;
  }

  // `count` regions spread over the lot, each an eighth of its side.
  void Populate(float lot, int count) {
    for (size_t i = 1; i < order.size(); ++i) table.QueueDelete(order[i]);
    table.FlushDeletes();
    order.assign(1, terrain);
    const float side = lot / 8;
    for (int i = 0; i < count; ++i) {
      const float x = (i % 5) * lot / 5 + side / 4;
      const float z = (i / 5) * lot / 5 + side / 4;
      AddRegion(x, z, side, i % 2 ? 36.0f : -24.0f, i % 2 ? 100.0f : 40.0f);
    }
  }

  void Update() {
    Box2 rect;
    terrain->UpdateRegion(order, rect);
  }

  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
  Settings settings;
  Terrain* terrain = nullptr;
  std::vector<Object*> order;
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

void BM_RebuildAndUpdate(benchmark::State& state) {
  World& world = TheWorld();
  const float lot = static_cast<float>(state.range(0));
  world.settings.TerrainResIndex = static_cast<int32_t>(state.range(1));
  world.settings.DrawingSize = {lot, lot};
  world.Populate(lot, static_cast<int>(state.range(2)));
  for (auto _ : state) {
    if (!world.terrain->Rebuild(lot, lot, world.settings)) {
      state.SkipWithError("the grid could not be allocated");
      return;
    }
    // Every region changed, as after opening a design.
    for (size_t i = 1; i < world.order.size(); ++i) world.order[i]->MarkDirty(Object::kDirtyFull);
    world.Update();
    benchmark::DoNotOptimize(world.terrain->Grid().Heights());
  }
  const double vertices = world.terrain->Grid().VertexCount();
  state.counters["grid MB"] = vertices * (4 + 4 + sizeof(void*)) / 1e6;
  state.counters["Mverts"] = vertices / 1e6;
}
// A 500 ft lot at the first resolution and a 3000 ft one at the last (the smoke run: the small
// lot only), each bare and with 20 regions.
void LotCases(benchmark::internal::Benchmark* b) {
  b->Args({6000, 0, 0})->Args({6000, 0, 20});
  if (!bench::Smoke()) b->Args({36000, 4, 0})->Args({36000, 4, 20});
}
BENCHMARK(BM_RebuildAndUpdate)->Apply(LotCases)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModifierEdit(benchmark::State& state) {
  World& world = TheWorld();
  const float lot = 6000;
  world.settings.TerrainResIndex = 0;
  world.settings.DrawingSize = {lot, lot};
  world.Populate(lot, 20);
  // In a gap between the other regions.
  Region* dragged = world.AddRegion(1030, 1030, 240, 18, 40);
  if (!world.terrain->Rebuild(lot, lot, world.settings)) std::abort();
  world.Update();
  // The edit raised the ground where the region lies.
  if (!(world.terrain->Grid().GetHeightAt(1150, 1150) > 1.0f)) {
    std::fprintf(stderr, "modifier edit check failed\n");
    std::abort();
  }
  for (size_t i = 1; i < world.order.size(); ++i) world.order[i]->ClearDirtyBits(0xFFFFFFFFu);
  for (auto _ : state) {
    dragged->MarkDirty(Object::kDirtyFull);
    Box2 rect = {1030, 1030, 1270, 1270};
    world.terrain->UpdateRegion(world.order, rect);
    dragged->ClearDirtyBits(0xFFFFFFFFu);
  }
}
BENCHMARK(BM_ModifierEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
