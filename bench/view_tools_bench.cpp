// The base tool's routing per mouse move and frame tick: 10,000 moves of a middle-button
// pan, each followed by a tick, through the tool manager into the view's pan drag, in the
// perspective view without a design. Prints the time a move and the heap allocations the
// whole run made (the goal: none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "benchmain.h"
#include "benchviewport.h"
#include "foundation/text/stringtable.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "platform/folders.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// None of the three is inlined: GCC would otherwise see a malloc() or free() inside a caller of
// operator new or delete and take the matched pair for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace caldrix {
namespace {

constexpr int kMoves = 10000;

class BenchViewHost : public ViewHost {
 public:
  Settings* GetSettings() override { return &settings; }
  float Clock() override { return clock; }
  Settings settings;
  float clock = 1.0f;
};

void MovesAndTicks(benchmark::State& state) {
  BenchViewHost host;
  bench::BenchViewport viewport{{800, 600}};
  View view(host);
  view.SetViewport(&viewport);
  view.SetCamera(View::kPerspective, {0.0f, 2000.0f, -3000.0f}, {0.0f, 0.0f, 0.0f});
  // The snapping tools name their tips from the program's string table.
  if (const auto folder = platform::ProgramFolder()) LoadStringTable(*folder);
  AttachViewTools();
  ToolMgr manager{ObjectRef{}};
  manager.SetTool(1, 0);
  long allocated = 0;
  for (auto _ : state) {
    manager.OnMButtonDown({400, 300});
    const long before = allocations.load();
    for (int i = 0; i < kMoves; ++i) {
      manager.OnMouseMove({400 + (i % 200) - 100, 300 + (i % 120) - 60});
      host.clock += 0.02f;
      manager.Tick();
    }
    allocated += allocations.load() - before;
    manager.OnMButtonUp({400, 300});
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
  // Seconds a move (printed with its unit prefix, "n" for nanoseconds).
  state.counters["per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMoves),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(MovesAndTicks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
