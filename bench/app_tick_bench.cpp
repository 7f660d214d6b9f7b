// One frame tick of the application object with nothing changed and a frame whose view draws
// nothing: the fixed cost the main loop adds to every frame (clocks, deferred deletions, the
// purge check, the controls' updates of an empty design). The goal is at most 0.1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/appclock.h"
#include "app/framehost.h"
#include "platform/folders.h"
#include "privatehome.h"

namespace caldrix {
namespace {

class StepClock final : public AppClock {
 public:
  int64_t Microseconds() override { return now; }
  void Sleep(int milliseconds) override { now += int64_t{milliseconds} * 1000; }
  int64_t now = 0;
};

// A frame without windows and a view that draws nothing.
class NullFrame final : public FrameHost {
 public:
  bool Create() override { return true; }
  AppDevice* Device() override { return nullptr; }
  void SetUpFrame() override {}
  void Show(platform::ShowCommand, const std::optional<platform::WindowPlacement>&) override {}
  std::optional<platform::WindowPlacement> GetPlacement() override { return std::nullopt; }
  bool IsMinimized() override { return false; }
  bool IsActive() override { return true; }
  bool IsLayingOut() override { return false; }
  bool HasView() override { return true; }
  int ViewKind() override { return 2; }
  void SetViewKind(int) override {}
  void ZoomToBox(const Box3&) override {}
  void DrawView() override {}
  void SetHelpBarText(const std::string&) override {}
  void Idle(int) override {}
  void PostCommand(int32_t) override {}
  void RefreshSelectionUI() override {}
  void ResetPropertyPanel() override {}
  void Close() override {}
};

void BM_TickUnchanged(benchmark::State& state) {
  StepClock clock;
  AppEnvironment environment;
  environment.clock = &clock;
  environment.openLog = false;
  environment.makeFrame = [] { return std::make_unique<NullFrame>(); };
  App app(std::move(environment));
  std::optional<std::filesystem::path> folder = platform::ProgramFolder();
  if (!folder || !app.InitInstance(*folder)) {
    state.SkipWithError("the application did not start");
    return;
  }
  const uint32_t first = app.frameCounter();
  for (auto _ : state) {
    clock.now += 16'000;  // a 60 Hz frame: every tick runs in full
    app.Tick();
  }
  // Each iteration was a whole frame, not the early return of a too-short step.
  if (app.frameCounter() - first != static_cast<uint32_t>(state.iterations()))
    state.SkipWithError("ticks were skipped");
}
// A fixed count: the frame clock is single precision, and after days of simulated frames a
// 16 ms step would fall below its resolution.
BENCHMARK(BM_TickUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(200000);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunInPrivateHome(argc, argv); }
