// A picture of the garden sample written to a file as the user exports it: the program
// started with its main window, the sample opened, and the perspective view exported at 2048
// pixels wide (2048 x 1152) with the real-time renderer, then as a 2048 x 1024 panorama. The
// time per megapixel is the figure to watch (the goal: the 2048-pixel picture in under 10 s).
// On the software device nearly all of it is the device's own threads drawing the 32
// accumulated samples, so the figure follows the machine's load, printed with it.
// Then the path-traced screenshot the automatic test saves: 1920 x 1080 at 16 samples from a
// camera at the walkthrough test's eye height, timed whole and by the tracer's stages (scene
// build, passes, denoise; the rest is the rasteriser's samples, the read-back and the file).
// Runs on a display (Xvfb): DISPLAY must be set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/appclock.h"
#include "app/appwin.h"
#include "app/frameparts.h"
#include "app/messagepump.h"
#include "app/programmain.h"
#include "app/proppanelframe.h"
#include "benchmain.h"
#include "benchprogram.h"
#include "foundation/log.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/pathtracer/integrator/pttracer.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "view/view.h"

namespace caldrix {
namespace {

// The program as the user starts it, with the sample design open in a 1400 x 900 window.
struct Program {
  Program() {
    app = MakeBenchProgram(clock, pump);
    const std::optional<std::filesystem::path> folder = platform::ProgramFolder();
    if (!folder || !app->InitInstance(*folder)) return;
    auto* frame = dynamic_cast<AppWin*>(app->frame());
    if (!frame) return;
    frame->Move({0, 0, 1400, 900});
    frame->Show(platform::ShowCommand::kNormal, std::nullopt);
    if (!app->OpenDocumentFile(GetFullDataPath("data\\samples\\zahrada.oyp"))) return;
    View& view = app->session().view();
    view.SetViewKind(View::kPerspective, true);
    // A few frames, so that the design's pictures and models are loaded and drawn once.
    for (int i = 0; i < 30; ++i) app->Tick();
    if (Settings* settings = Settings::Global()) settings->RenderToFilePt = false;
    out = std::filesystem::temp_directory_path() /
          ("caldrix-export-bench-" + std::to_string(::getpid()) + ".jpg");
    ready = true;
  }
  ~Program() {
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
  }
  platform::Application toolkit;
  SystemClock clock;
  ToolkitPump pump;
  std::unique_ptr<App> app;
  std::filesystem::path out;
  bool ready = false;
};

Program& TheProgram() {
  static Program* program = new Program();  // kept: the toolkit outlives the benchmarks
  return *program;
}

void Export(benchmark::State& state, int width, int height, bool panorama) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("the program's window needs a display (DISPLAY)");
    return;
  }
  Program& program = TheProgram();
  if (!program.ready) {
    state.SkipWithError("the program did not start with the sample");
    return;
  }
  View& view = program.app->session().view();
  const std::string path = PortableFromNative(program.out);
  for (auto _ : state) {
    if (!view.SaveViewImage(path, width, height, panorama)) {
      state.SkipWithError("export failed");
      return;
    }
  }
  const double megapixels = static_cast<double>(width) * height / 1e6;
  state.counters["megapixels"] = megapixels;
  // Seconds per megapixel (per iteration, inverted rate).
  state.counters["s_per_MP"] = benchmark::Counter(
      megapixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The smoke run exports small pictures.
int Scaled(int side) { return bench::Workload(side, side / 8); }

void BM_ExportSample2048(benchmark::State& state) {
  Export(state, Scaled(2048), Scaled(1152), false);
}
// The CPU column is the whole process's (the software device's threads draw the samples): the
// figure that follows the work rather than the machine's load.
BENCHMARK(BM_ExportSample2048)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ExportSamplePanorama2048(benchmark::State& state) {
  Export(state, Scaled(2048), Scaled(1024), true);
}
BENCHMARK(BM_ExportSamplePanorama2048)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ExportSampleTraced1080(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("the program's window needs a display (DISPLAY)");
    return;
  }
  Program& program = TheProgram();
  RenderDevice* device = Device();
  if (!program.ready || !device) {
    state.SkipWithError("the program did not start with the sample");
    return;
  }
  View& view = program.app->session().view();
  // Over the middle of the lot at the automatic test's eye height (1,200 in), looking down
  // across it as its walkthrough cameras do.
  float width = 0.0f;
  float depth = 0.0f;
  view.GetDrawingExtent(width, depth);
  ViewRecord& record = view.record(View::kPerspective);
  record.eye = {width * 0.5f, 1200.0f, depth * 0.15f};
  record.target = {width * 0.5f, 0.0f, depth * 0.75f};
  view.SetViewKind(View::kPerspective, true);
  const std::string path = PortableFromNative(program.out.parent_path() /
                                              (program.out.stem().string() + "-traced.dds"));
  const int samples = 16;
  double build = 0.0;
  double passes = 0.0;
  double denoise = 0.0;
  for (auto _ : state) {
    // The tracer is made here rather than by the export, so that its stage times outlive it.
    device->pathTracer = std::make_unique<PtTracer>(samples);
    const bool saved = view.SaveViewImage(path, Scaled(1920), Scaled(1080), false);
    build += device->pathTracer->buildSeconds;
    passes += device->pathTracer->passSeconds;
    denoise += device->pathTracer->denoiseSeconds;
    device->pathTracer.reset();
    if (!saved) {
      state.SkipWithError("export failed");
      return;
    }
  }
  std::error_code ignored;
  std::filesystem::remove(NativeFromPortable(path).value_or(""), ignored);
  const double runs = static_cast<double>(state.iterations());
  state.counters["scene_s"] = build / runs;
  state.counters["passes_s"] = passes / runs;
  state.counters["pass_ms"] = passes / runs / samples * 1000.0;
  state.counters["denoise_s"] = denoise / runs;
}
// The CPU column is the whole process's processor time (every thread's, the rasteriser's too):
// on a busy machine a steadier figure than the wall time.
BENCHMARK(BM_ExportSampleTraced1080)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
