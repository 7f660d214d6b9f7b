// The resource registry as a design of many plants fills and leaves it: each plant's own copy
// of its model is registered under the model's path and a counter, found again by that name,
// and purged when the design is closed.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmain.h"
#include "objects/resmgr.h"
#include "objects/resource.h"

namespace caldrix {
namespace {

// The names a design's plants give their model copies: a few dozen models, each copied many
// times, so the names share long starts.
std::vector<std::string> CopyNames(int count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (int i = 0; i < count; ++i)
    names.push_back("data\\plants\\models\\perennial " + std::to_string(i % 40) + ".cxm|" +
                    std::to_string(i + 1));
  return names;
}

// Registers `count` copies, finds each by name, then purges them all.
void BM_RegisterFindPurge(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = CopyNames(count);
  for (auto _ : state) {
    ResMgr registry;
    for (const std::string& name : names) registry.Add(new Resource(name));
    int found = 0;
    for (const std::string& name : names) found += registry.Find(name) != nullptr;
    registry.Purge();
    if (found != count || registry.Count() != 0) state.SkipWithError("names lost");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RegisterFindPurge)
    ->Apply([](benchmark::internal::Benchmark* b) {
      bench::SizeCases(b, {1000, 10000, 100000}, 1000);
    })
    ->Unit(benchmark::kMillisecond);

// The purge alone: a registry of `count` copies, every one held by nothing else.
void BM_PurgeAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::vector<std::string> names = CopyNames(count);
  for (auto _ : state) {
    state.PauseTiming();
    auto* registry = new ResMgr;
    for (const std::string& name : names) registry->Add(new Resource(name));
    state.ResumeTiming();
    registry->Purge();
    state.PauseTiming();
    delete registry;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PurgeAll)
    ->Apply([](benchmark::internal::Benchmark* b) {
      bench::SizeCases(b, {1000, 10000, 100000}, 1000);
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
