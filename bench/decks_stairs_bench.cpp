// Rebuilding deck stairs as the update pass does after a change: a straight and a curved
// flight of 36-inch stairs down from a deck 30 and 120 inches up, with the treads, triangles
// and meshes of the finished model printed beside the time.

#include <benchmark/benchmark.h>

#include <vector>

#include "benchmain.h"
#include "decks/deck.h"
#include "decks/deckstairs.h"
#include "decks/registertypes.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"

namespace caldrix {
namespace {

void BM_RebuildDeckStairs(benchmark::State& state) {
  const float height = static_cast<float>(state.range(0));
  const bool curved = state.range(1) != 0;
  CreatorRegistry registry;
  RegisterObjectTypes(registry);
  RegisterDecks(registry);
  BuildPropTemplates(registry);
  ObjectTable table(registry);
  SetObjectTable(&table);
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  const std::vector<Point3> corners = {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}, {0, 0, 120}};
  deck->outline.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(4, 0), true);
  deck->Elevation = height;
  deck->Update();
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  stairs->ApplyTemplateValues();
  stairs->AutoHeight = false;
  stairs->Height = height;
  stairs->AddCurved = curved;
  DeckEdgeRef ref;
  deck->FindNearestEdge({120, 0, -10}, &ref, nullptr);
  stairs->AttachTo(ref);
  for (auto _ : state) {
    stairs->Update();
    benchmark::DoNotOptimize(stairs->model().Root());
  }
  if (stairs->StepCount == 0) state.SkipWithError("the stairs built no steps");
  state.counters["treads"] = stairs->StepCount;
  state.counters["triangles"] = stairs->model().Root()->CountTriangles();
  state.counters["meshes"] = stairs->model().Root()->CountMeshes();
  table.DiscardNow(stairs);
  table.DiscardNow(deck);
  SetObjectTable(nullptr);
  ClearPropTemplates();
}

BENCHMARK(BM_RebuildDeckStairs)
    ->ArgNames({"height", "curved"})
    ->Args({30, 0})
    ->Args({30, 1})
    ->Args({120, 0})
    ->Args({120, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
