// The window toolkit's message pump: a pass with nothing waiting (what every frame of the
// main loop pays) and passes that run posted calls.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "benchmain.h"
#include "platform/application.h"

namespace caldrix::platform {
namespace {

Application& App() {
  // Benchmarks never need a display.
  static Application* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new Application();
  }();
  return *app;
}

void BM_EmptyPump(benchmark::State& state) {
  Application& app = App();
  app.PumpMessages(0);
  for (auto _ : state) benchmark::DoNotOptimize(app.PumpMessages(0));
}
BENCHMARK(BM_EmptyPump);

// Posts `count` calls and pumps until all of them have run.
void BM_PostedCalls(benchmark::State& state) {
  Application& app = App();
  const int count = static_cast<int>(state.range(0));
  int ran = 0;
  auto postAndPump = [&] {
    ran = 0;
    for (int i = 0; i < count; ++i) app.Post([&ran] { ++ran; });
    while (ran < count) app.PumpMessages(1000);
  };
  postAndPump();
  if (ran != count) std::abort();
  for (auto _ : state) postAndPump();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PostedCalls)->Arg(1000);

}  // namespace
}  // namespace caldrix::platform

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
