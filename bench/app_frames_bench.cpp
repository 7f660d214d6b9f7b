// The program's own start, frames and close, through the real application object and main
// window (Qt's offscreen platform unless CALDRIX_BENCH_DISPLAY=1 keeps the display):
// - start-up: InitInstance (the main window made and shown, the first frame drawn at its start)
//   and the first frame of the shown window, with an empty program cache (cold: every GPU
//   program compiled) and with the cache an earlier start filled (warm). The process's own
//   start (loading the libraries, the window toolkit) is outside: it is made once per run;
// - close: the sample design open (in the smoke run a small design of its own), from the close
//   request until ExitInstance has run (the program then ends its process without freeing
//   memory piece by piece);
// - the switch from plan to perspective with the sample design open, the first time (after the
//   idle plan's off-screen perspective frame, timed too; CALDRIX_BENCH_NO_WARM=1 leaves it out,
//   the first switch as it was without it) and after;
// - one frame of the view in the main window at its maximized full-HD size, plan and
//   perspective, of a new design with 0, 1,000 and 10,000 boxes spread over the lot (each its
//   own object and mesh), a frame drawn in every iteration (the still plan shows its last
//   picture again: the kept counter);
// - one perspective frame of the sample in that window with the environment probe captured
//   whole in it (as after a change of hour: six faces, mips, prefilter, the copy) and without.
// - opening a saved design of 100 plants (trees, shrubs and perennials of the starter library)
//   with empty tree and symbol caches, to its first frame in plan: with the plan symbols
//   rendered while the design opens (deferred:0) and left for the idle ticks after the first
//   frame (deferred:1, as the program runs);
// - one frame of a design of 100, 1,000 and 10,000 such plants at 960 x 600: plan, perspective
//   with a still camera and perspective with the camera moved before each frame; plan frames
//   repeated with nothing changed (the last picture kept), after a plant moved and panning;
// - one plan frame of the garden sample, repeated and after a plant moved;
// - one perspective frame of the garden sample, still and with its camera orbiting, and the
//   wait from the orbit's end until the full picture is shown.
// Wall and CPU time (the CPU column counts the software device's threads); the machine's load
// is printed with the figures.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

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
#include "persist/defaultfolders.h"
#include "persist/installation.h"
#include "persist/nativepath.h"
#include "plants/plant.h"
#include "plants/plantsymbols.h"
#include "plants/plantvariants.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "platform/gpupipeline.h"
#include "render/device/device.h"
#include "render/framereuse.h"
#include "render/probemgr.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "scene/commands/scenecommands.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "solids/boxobj.h"
#include "trees/treegenerator.h"
#include "view/view.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The size the frames were drawn at, beside their times.
void ReportViewSize(benchmark::State& state, View& view) {
  state.counters["view_w"] = view.ClientRect().Width();
  state.counters["view_h"] = view.ClientRect().Height();
}

// The main window as the program shows it, maximized on a full-HD screen (1920 x 1080 less a
// 48-pixel task bar): the view gets what the panels leave of it (the view_w and view_h
// counters). A quarter of each side in the smoke run.
const int kWindowWidth = bench::PictureSide(1920);
const int kWindowHeight = bench::PictureSide(1032);

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The toolkit, made once: the process's start is not part of the program's start-up here.
platform::Application& Toolkit() {
  static platform::Application* toolkit = new platform::Application();  // kept to the end
  return *toolkit;
}

// The program as the user starts it, its main window at a size that gives the view above.
struct Program {
  Program() {
    Toolkit();
    app = MakeBenchProgram(clock, pump);
  }
  // InitInstance; false when the program did not start.
  bool Start() {
    const std::optional<fs::path> folder = platform::ProgramFolder();
    if (!folder || !app->InitInstance(*folder)) return false;
    frame = dynamic_cast<AppWin*>(app->frame());
    return frame != nullptr;
  }
  // Sizes the main window to kWindowWidth x kWindowHeight and draws a frame of it.
  void FitView() {
    // Asked again while the view's size still changes: the window's first showing may undo it.
    View& view = app->session().view();
    platform::Rect last = view.ClientRect();
    for (int attempt = 0; attempt < 4; ++attempt) {
      frame->Move(platform::Rect{0, 0, kWindowWidth, kWindowHeight});
      pump.Pump(10);
      const platform::Rect client = view.ClientRect();
      if (attempt > 0 && client.Width() == last.Width() && client.Height() == last.Height()) break;
      last = client;
    }
    DrawFrame();
  }
  // One frame of the view, drawn now.
  void DrawFrame() {
    app->RequestFrame();
    app->Tick();
  }
  // The frame of a timed iteration, drawn whatever the last tick left: a tick closer than a
  // millisecond to the last draws nothing, and iterations that drew nothing would make Google
  // Benchmark size the row from a tick's cost, to run that many real frames after them. Ticks
  // until one draws, a tenth of a second at most (a view that cannot draw).
  void DrawTimedFrame() {
    const uint32_t drawn = app->viewFramesDrawn();
    const Clock::time_point start = Clock::now();
    do {
      DrawFrame();
    } while (app->viewFramesDrawn() == drawn && SecondsSince(start) < 0.1);
  }
  // Frames until the last one asks for no further one (the plan shadows' quiet second and
  // fade, an exposure still adapting), five seconds at most: a still view is timed as it stands
  // once it rests.
  void Settle() {
    const Clock::time_point start = Clock::now();
    const RenderDevice* device = Device();
    do {
      DrawFrame();
      pump.Pump(1);
    } while (device && device->pictureSettling && SecondsSince(start) < 5.0);
  }
  bool OpenSample() {
    const std::string design = SampleDesign();
    if (design.empty()) return false;
    app->OpenDocumentFile(design);
    for (int i = 0; i < 10; ++i) DrawFrame();
    return app->session().scene().Objects().Size() > 0;
  }
  // The design the close and the switch run with: the sample design. The smoke run saves a new
  // design of ten boxes in the run's home once and opens that instead: the sample's plants
  // each render a 2048-pixel symbol, most of a smoke run's time on the software device. Empty
  // when that design could not be saved.
  std::string SampleDesign() {
    if (!bench::Smoke()) return GetFullDataPath("data\\samples\\sample.oyp");
    const fs::path file = fs::path(std::getenv("HOME")) / "smoke.oyp";
    if (!fs::exists(file)) {
      DesignFile& design = app->session().design();
      design.NewDocument();
      for (int i = 0; i < 10; ++i) {
        auto* box = static_cast<BoxObj*>(app->CreateObject(BoxObj::TypeId));
        if (!box) break;
        box->Size = {24.0f, 36.0f, 24.0f};
        box->Pos = {static_cast<float>(i) * 48.0f, 0.0f, 0.0f};
        app->session().scene().AddObject(box);
      }
      DrawFrame();
      const bool saved = design.SaveDesign(PortableFromNative(file), false, true, false, false);
      design.NewDocument();
      if (!saved) return {};
    }
    return PortableFromNative(file);
  }
  // Close requested; passes of the loop until it ends. False when it did not end.
  bool Close() {
    app->RequestClose();
    for (int pass = 0; pass < 1000; ++pass) {
      if (app->RunPass()) return true;
    }
    return false;
  }
  ~Program() {
    app.reset();
    SetMessagePresenter({});
  }
  SystemClock clock;
  ToolkitPump pump;
  std::unique_ptr<App> app;
  AppWin* frame = nullptr;
};

// Points the program cache at a folder of its own: empty for a cold start, the one an earlier
// start filled for a warm one.
class CacheFolder {
 public:
  explicit CacheFolder(const fs::path& folder) { setenv("XDG_CACHE_HOME", folder.c_str(), 1); }
};

fs::path FreshFolder(const char* name) {
  static int counter = 0;
  fs::path folder = fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()) +
                                                 "-" + std::to_string(++counter));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder, ignored);
  return folder;
}

// Start-up, cold (cache:0) or warm (cache:1): to the shown main window, then its first frame.
void BM_StartUp(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  static fs::path warmFolder;
  if (warm && warmFolder.empty()) {
    warmFolder = FreshFolder("caldrix-bench-warm-");
    CacheFolder use(warmFolder);
    Program filler;
    if (!filler.Start()) {
      state.SkipWithError("the program did not start");
      return;
    }
    filler.FitView();
    filler.Close();
  }
  double window = 0.0;
  for (auto _ : state) {
    const fs::path folder = warm ? warmFolder : FreshFolder("caldrix-bench-cold-");
    CacheFolder use(folder);
    state.PauseTiming();
    auto program = std::make_unique<Program>();
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    if (!program->Start()) {
      state.SkipWithError("the program did not start");
      return;
    }
    window += SecondsSince(start);
    program->DrawFrame();
    state.PauseTiming();
    program->Close();
    program.reset();
    if (!warm) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
    state.ResumeTiming();
  }
  state.counters["window_ms"] =
      benchmark::Counter(window * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUp)
    ->ArgNames({"warm"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Close with the sample design open, warm cache.
void BM_Close(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto program = std::make_unique<Program>();
    if (!program->Start() || !program->OpenSample()) {
      state.SkipWithError("the program did not start with the sample");
      return;
    }
    program->FitView();
    state.ResumeTiming();
    if (!program->Close()) {
      state.SkipWithError("the program did not close");
      return;
    }
    state.PauseTiming();
    program.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Close)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The running program for the frames and the switch, kept for the rest of the run.
std::unique_ptr<Program>& Running() {
  static std::unique_ptr<Program> program;
  return program;
}

Program* TheRunning(benchmark::State& state) {
  if (!Running()) {
    Running() = std::make_unique<Program>();
    if (!Running()->Start()) {
      // Not kept: the next benchmark would use a program without its window.
      Running().reset();
      state.SkipWithError("the program did not start");
      return nullptr;
    }
    Running()->FitView();
  }
  return Running().get();
}

// Plan to perspective with the sample open, the perspective frame drawn: the first switch (a
// counter) and those after it.
void BM_SwitchToPerspective(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program) return;
  if (!program->OpenSample()) {
    state.SkipWithError("the sample did not open");
    return;
  }
  View& view = program->app->session().view();
  auto toPlan = [&] {
    view.SetViewKind(View::kPlan, false);
    program->DrawFrame();
  };
  auto toPerspective = [&] {
    view.SetViewKind(View::kPerspective, false);
    program->DrawFrame();
  };
  // The first switch of the run, timed on its own: it makes what later switches find made,
  // less what the program's idle loop made before it in plan (the perspective drawn off
  // screen once, the warm_ms counter).
  toPlan();
  const Clock::time_point warm = Clock::now();
  if (!std::getenv("CALDRIX_BENCH_NO_WARM")) view.WarmPerspective();
  state.counters["warm_ms"] = 1e3 * SecondsSince(warm);
  const Clock::time_point first = Clock::now();
  toPerspective();
  state.counters["first_switch_ms"] = 1e3 * SecondsSince(first);
  for (auto _ : state) {
    state.PauseTiming();
    toPlan();
    state.ResumeTiming();
    toPerspective();
  }
  ReportViewSize(state, view);
}
BENCHMARK(BM_SwitchToPerspective)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Workload(3, 1))
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Boxes added until the new design holds `count`, in a square grid over the lot's middle.
void FillBoxes(Program& program, int count) {
  Scene& scene = program.app->session().scene();
  static int added = 0;
  const int side = 100;
  for (; added < count; ++added) {
    auto* box = static_cast<BoxObj*>(program.app->CreateObject(BoxObj::TypeId));
    if (!box) return;
    box->Size = {24.0f, 24.0f + static_cast<float>(added % 7) * 6.0f, 24.0f};
    box->Pos = {static_cast<float>(added % side) * 36.0f, 0.0f,
                static_cast<float>(added / side % side) * 36.0f};
    scene.AddObject(box);
  }
  // The boxes' meshes are built and filed by the update pass.
  for (int i = 0; i < 3; ++i) program.DrawFrame();
}

void BM_ViewFrame(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program) return;
  static bool newDesign = false;
  if (!newDesign) {
    program->app->session().design().NewFromTemplate();
    newDesign = true;
  }
  const bool perspective = state.range(0) != 0;
  const int count =
      bench::Workload(static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) / 100);
  FillBoxes(*program, count);
  View& view = program->app->session().view();
  const float middle = 99.0f * 36.0f / 2.0f;
  if (perspective) {
    view.SetCamera(View::kPerspective, {middle, 1800.0f, middle - 3600.0f}, {middle, 0.0f, middle});
  } else {
    view.SetCamera(View::kPlan, {middle, 4000.0f, middle}, {middle, 0.0f, middle});
  }
  view.SetViewKind(perspective ? View::kPerspective : View::kPlan, false);
  for (int i = 0; i < 3; ++i) program->DrawFrame();
  // The still plan is timed once it rests (its shadows' fade done), as in the plant rows.
  if (!perspective) program->Settle();
  const RenderDevice* device = Device();
  const uint64_t keptBefore = device ? device->frameReuse.framesKept : 0;
  for (auto _ : state) {
    // A frame drawn in every iteration, as in the plant rows: the still plan is the view's
    // frame itself (a tick closer than a millisecond to the last draws nothing, and the empty
    // design's plan is quicker than that), the perspective a tick that draws.
    if (perspective)
      program->DrawTimedFrame();
    else
      view.Draw();
  }
  const auto frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  // The frames that showed the last picture again (the still plan keeps it), per frame.
  state.counters["kept"] =
      device ? static_cast<double>(device->frameReuse.framesKept - keptBefore) / frames : 0.0;
  state.counters["objects"] = static_cast<double>(program->app->session().scene().Objects().Size());
  ReportViewSize(state, view);
}
BENCHMARK(BM_ViewFrame)
    ->ArgNames({"perspective", "boxes"})
    // The first argument varies fastest: each count of boxes in plan, then in perspective.
    ->ArgsProduct({{0, 1}, {0, 1000, 10000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// One perspective frame of the sample, until the GPU is idle: with a whole probe capture in it
// (capture:1, the probes dropped before it as a new hour drops them) or the view alone
// (capture:0). The difference is the capture's cost.
void BM_ProbeCapture(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program) return;
  if (!program->OpenSample()) {
    state.SkipWithError("the sample did not open");
    return;
  }
  const bool capture = state.range(0) != 0;
  View& view = program->app->session().view();
  view.SetViewKind(View::kPerspective, false);
  RenderDevice* device = Device();
  for (int i = 0; i < 3; ++i) program->DrawFrame();
  if (!device || !device->probeMgr || !device->probeMgr->HasPrevious()) {
    state.SkipWithError("the perspective view captured no probe");
    return;
  }
  for (auto _ : state) {
    if (capture) ReleaseEnvironmentProbes();
    program->DrawFrame();
    device->WaitForGpu();
  }
  if (device->probeMgr->state != ProbeMgr::kComplete)
    state.SkipWithError("the capture did not complete in the frame");
  ReportViewSize(state, view);
}
BENCHMARK(BM_ProbeCapture)
    ->ArgNames({"capture"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The plant files the plant designs cycle through: trees and shrubs grown from seeds and
// perennials from model files.
constexpr const char* kBenchPlants[] = {
    "data\\hdplant\\form\\oak.hdt",     "data\\hdplant\\form\\birch.hdt",
    "data\\hdplant\\form\\boxwood.hdt", "data\\hdplant\\form\\lilac.hdt",
    "data\\plant\\lavender.cxm",        "data\\plant\\hosta.cxm",
};
constexpr float kPlantSpacing = 150.0f;
constexpr int kPlantGridSide = 100;

// A new design of `count` plants in a square grid, saved once in the run's home; its path, or
// empty when it could not be saved.
std::string PlantDesign(Program& program, int count) {
  const fs::path file = fs::path(std::getenv("HOME")) / ("plants" + std::to_string(count) + ".oyp");
  if (fs::exists(file)) return PortableFromNative(file);
  DesignFile& design = program.app->session().design();
  design.NewDocument();
  Scene& scene = program.app->session().scene();
  for (int i = 0; i < count; ++i) {
    auto* plant = static_cast<Plant*>(program.app->CreateObject(Plant::TypeId));
    if (!plant) break;
    const Point3 at{static_cast<float>(i % kPlantGridSide) * kPlantSpacing, 0.0f,
                    static_cast<float>(i / kPlantGridSide) * kPlantSpacing};
    plant->Setup(kBenchPlants[i % std::size(kBenchPlants)], at, 0.0f,
                 static_cast<float>(i * 37 % 360));
    scene.AddObject(plant);
  }
  program.DrawFrame();
  plantsymbols::MakeAllPendingSymbols();
  const bool saved = design.SaveDesign(PortableFromNative(file), false, true, false, false);
  design.NewDocument();
  return saved ? PortableFromNative(file) : std::string();
}

// Forgets every grown tree and plan symbol, in memory and on disk, as on a first start.
void EmptyPlantCaches(Program& program) {
  program.app->session().design().NewDocument();
  plantsymbols::MakeAllPendingSymbols();
  GetPlantModelCache().Clear();
  plantsymbols::ReleaseSymbolRenderer();
  ClearTreeMemoryCache();
  std::error_code ignored;
  for (const std::string& folder :
       {GetCustomDataFolder() + "symbol\\cache\\", GetDensivoCacheFolder()}) {
    if (const std::optional<fs::path> native = NativeFromPortable(folder))
      fs::remove_all(*native, ignored);
  }
}

// Opening the 100-plant design with empty caches, to its first frame in plan.
void BM_OpenPlantDesign(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program) return;
  const bool deferred = state.range(0) != 0;
  const std::string design = PlantDesign(*program, bench::Workload(100, 12));
  if (design.empty()) {
    state.SkipWithError("the plant design could not be saved");
    return;
  }
  View& view = program->app->session().view();
  view.SetViewKind(View::kPlan, false);
  size_t pending = 0;
  double openMs = 0.0;
  double frameMs = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyPlantCaches(*program);
    plantsymbols::SetSymbolsDeferred(deferred);
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    program->app->OpenDocumentFile(design);
    openMs += 1e3 * SecondsSince(start);
    const Clock::time_point drawn = Clock::now();
    program->DrawFrame();
    frameMs += 1e3 * SecondsSince(drawn);
    state.PauseTiming();
    pending = plantsymbols::PendingSymbolCount();
    plantsymbols::MakeAllPendingSymbols();
    state.ResumeTiming();
  }
  plantsymbols::SetSymbolsDeferred(true);
  state.counters["objects"] = static_cast<double>(program->app->session().scene().Objects().Size());
  state.counters["symbols_left"] = static_cast<double>(pending);
  // The design read (its plants' trees grown) and its first frame.
  state.counters["open_ms"] = benchmark::Counter(openMs, benchmark::Counter::kAvgIterations);
  state.counters["frame_ms"] = benchmark::Counter(frameMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenPlantDesign)
    ->ArgNames({"deferred"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The cameras that show the whole grid of a plant design: the plan from above its middle and
// the perspective from beyond its front edge, a little raised.
struct PlantGridCamera {
  explicit PlantGridCamera(int count) {
    const int side = std::min(count, kPlantGridSide);
    const float middle = static_cast<float>(side - 1) * kPlantSpacing / 2.0f;
    const float depth = static_cast<float>((count + kPlantGridSide - 1) / kPlantGridSide - 1) *
                        kPlantSpacing / 2.0f;
    target = {middle, 0.0f, depth};
    reach = std::max(middle, depth) * 2.0f + 600.0f;
  }
  void Show(View& view, int kind) const {
    if (kind == View::kPlan) {
      view.SetCamera(View::kPlan, {target.x, reach, target.z}, target);
    } else {
      view.SetCamera(View::kPerspective, {target.x, reach * 0.4f, target.z - reach}, target);
    }
    view.SetViewKind(kind, false);
  }
  Point3 target;
  float reach = 0.0f;
};

// The plan's plant symbols: the runs drawn and the id draws left out, per frame, over `frames`
// frames drawn with `PlantSymbolCounts` taken before and after them.
struct PlantSymbolCounts {
  PlantSymbolCounts() {
    if (auto* symbols = dynamic_cast<PlantSymbolShader*>(GetShader(115))) {
      runs = symbols->runs;
      idDrawsLeftOut = symbols->idDrawsLeftOut;
    }
  }
  static void Report(benchmark::State& state, const PlantSymbolCounts& before, double frames) {
    const PlantSymbolCounts after;
    state.counters["symbol_runs"] = static_cast<double>(after.runs - before.runs) / frames;
    state.counters["ids_left_out"] =
        static_cast<double>(after.idDrawsLeftOut - before.idDrawsLeftOut) / frames;
  }
  uint64_t runs = 0;
  uint64_t idDrawsLeftOut = 0;
};

// The first plant of the design, or none.
Plant* FirstPlant(Program& program) {
  for (Object* object : program.app->session().scene().Objects().UpdateOrder())
    if (auto* plant = dynamic_cast<Plant*>(object)) return plant;
  return nullptr;
}

using PanRefusalCounts = std::array<uint64_t, FrameReuse::kPanRefusals>;

// The moving frames drawn whole, per frame, by why they did not slide (`FrameReuse::PanRefusal`
// in its order).
void ReportPanRefusals(benchmark::State& state, const RenderDevice& device,
                       const PanRefusalCounts& before, double frames) {
  static constexpr std::array<const char*, FrameReuse::kPanRefusals> kNames = {
      "whole:after_still",     "whole:other_frame", "whole:other_target", "whole:written",
      "whole:written_queuing", "whole:part_pixel",  "whole:too_far",      "whole:item_changed",
      "whole:items_added",     "whole:not_worth",   "whole:unkeyed"};
  for (size_t i = 0; i < kNames.size(); ++i)
    state.counters[kNames[i]] =
        static_cast<double>(device.frameReuse.panRefusals[i] - before[i]) / frames;
}

// One frame of a design of plants: plan still (view:0, the frame repeated with nothing changed:
// its picture is kept), perspective still (view:1), perspective with the camera moved a little
// before each frame (view:2), plan with one plant moved half a foot to and fro before each
// frame (view:3: the full cost of a plan frame), plan panned a little before each frame
// (view:4), plan with that plant selected and moved as view:3 (view:5: a drag, its glow
// and handles moving with it) and plan panned as the mouse drags it, by whole pixels, to and
// fro (view:6). `kept`: the frames that showed the last picture again, per frame;
// `in_part`: those drawn again only where they changed; `panned`: those that moved the last
// picture and drew only what that uncovered.
void BM_PlantFrame(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program) return;
  const int mode = static_cast<int>(state.range(0));
  const int count =
      bench::Workload(static_cast<int>(state.range(1)), static_cast<int>(state.range(1)) / 100);
  static int opened = -1;
  if (opened != count) {
    const std::string design = PlantDesign(*program, count);
    if (design.empty()) {
      state.SkipWithError("the plant design could not be saved");
      return;
    }
    program->app->OpenDocumentFile(design);
    for (int i = 0; i < 3; ++i) program->DrawFrame();
    plantsymbols::MakeAllPendingSymbols();
    opened = count;
  }
  View& view = program->app->session().view();
  const PlantGridCamera camera(count);
  const float middle = camera.target.x;
  const float depth = camera.target.z;
  const float reach = camera.reach;
  const Point3 target = camera.target;
  const bool plan = mode == 0 || mode == 3 || mode == 4 || mode == 5 || mode == 6;
  camera.Show(view, plan ? View::kPlan : View::kPerspective);
  if (plan)
    program->Settle();
  else
    for (int i = 0; i < 3; ++i) program->DrawFrame();
  Plant* moved = mode == 3 || mode == 5 ? FirstPlant(*program) : nullptr;
  Scene& scene = program->app->session().scene();
  scene.SelectObjects(mode == 5 && moved ? std::vector<Object*>{moved} : std::vector<Object*>{});
  if (mode == 5) program->Settle();
  int frame = 0;
  int coarse = 0;
  const platform::gpu::DrawCounters before = platform::gpu::GetDrawCounters();
  const PlantSymbolCounts symbolsBefore;
  const RenderDevice* device = Device();
  const uint64_t keptBefore = device ? device->frameReuse.framesKept : 0;
  const uint64_t inPartBefore = device ? device->frameReuse.framesDrawnInPart : 0;
  const uint64_t pannedBefore = device ? device->frameReuse.framesPanned : 0;
  const PanRefusalCounts refusalsBefore =
      device ? device->frameReuse.panRefusals : PanRefusalCounts{};
  // The drag of view:6 starts in the middle of the view, with the camera where a drag keeps it
  // (within twice the drawing's extent beyond it).
  const platform::Rect client = view.ClientRect();
  const WindowPoint origin{client.Width() / 2, client.Height() / 2};
  if (mode == 6) {
    WindowPoint at = origin;
    WindowPoint start = origin;
    view.PanDrag(at, start, view.CurrentRecord().eye, view.CurrentRecord().target);
    program->Settle();
  }
  const ViewRecord dragStart = view.CurrentRecord();
  const double uiBefore = bench::ThreadSeconds();
  for (auto _ : state) {
    if (moved) {
      moved->BeginChange();
      moved->Pos.x += ++frame % 2 != 0 ? 6.0f : -6.0f;
      moved->EndChange();
    } else if (mode == 4) {
      const float step = (++frame % 20 < 10 ? 1.0f : -1.0f) * reach * 0.01f;
      const Point3 at = view.CurrentRecord().target;
      view.SetCamera(View::kPlan, {at.x + step, reach, at.z}, {at.x + step, 0.0f, at.z});
    } else if (mode == 6) {
      // Four pixels a frame, ten frames each way.
      const int phase = ++frame % 20;
      WindowPoint at{origin.x + 4 * (phase <= 10 ? phase : 20 - phase), origin.y};
      WindowPoint start = origin;
      view.PanDrag(at, start, dragStart.eye, dragStart.target);
    } else if (mode == 0) {
      // The view's frame itself: a tick closer than a millisecond to the last draws nothing.
      view.Draw();
      continue;
    } else if (mode == 2) {
      // A slow orbit: a degree a frame around the design's middle.
      const float angle = static_cast<float>(++frame) * 0.01745f;
      view.SetCamera(
          View::kPerspective,
          {middle + std::sin(angle) * reach, reach * 0.4f, depth - std::cos(angle) * reach},
          target);
    }
    program->DrawTimedFrame();
    if (view.LastFrameCoarse()) ++coarse;
  }
  const platform::gpu::DrawCounters after = platform::gpu::GetDrawCounters();
  const auto frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["objects"] = static_cast<double>(program->app->session().scene().Objects().Size());
  // Instanced draws and the instances they drew, per frame.
  state.counters["inst_draws"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["instances"] = static_cast<double>(after.instances - before.instances) / frames;
  state.counters["coarse"] = static_cast<double>(coarse) / frames;
  // The program's own thread, apart from the software device's: what the frame costs it.
  state.counters["ui_cpu_ms"] = 1e3 * (bench::ThreadSeconds() - uiBefore) / frames;
  state.counters["kept"] =
      device ? static_cast<double>(device->frameReuse.framesKept - keptBefore) / frames : 0.0;
  state.counters["in_part"] =
      device ? static_cast<double>(device->frameReuse.framesDrawnInPart - inPartBefore) / frames
             : 0.0;
  state.counters["panned"] =
      device ? static_cast<double>(device->frameReuse.framesPanned - pannedBefore) / frames : 0.0;
  if (device && (mode == 4 || mode == 6)) ReportPanRefusals(state, *device, refusalsBefore, frames);
  PlantSymbolCounts::Report(state, symbolsBefore, frames);
  ReportViewSize(state, view);
}
BENCHMARK(BM_PlantFrame)
    ->ArgNames({"view", "plants"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Opens the garden sample (in the smoke run the small design of its own); false, with the
// benchmark marked skipped, when it does not open.
bool OpenGarden(benchmark::State& state, Program& program) {
  const std::string design =
      bench::Smoke() ? program.SampleDesign() : GetFullDataPath("data\\samples\\zahrada.oyp");
  if (design.empty() || !program.app->OpenDocumentFile(design)) {
    state.SkipWithError("the garden sample did not open");
    return false;
  }
  return true;
}

// One plan frame of the garden sample (in the smoke run the small design of its own), the
// view in the main window at its maximized size, its plan symbols made.
void BM_GardenPlanFrame(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program || !OpenGarden(state, *program)) return;
  for (int i = 0; i < 3; ++i) program->DrawFrame();
  plantsymbols::MakeAllPendingSymbols();
  View& view = program->app->session().view();
  view.SetViewKind(View::kPlan, false);
  program->Settle();
  const PlantSymbolCounts symbolsBefore;
  const RenderDevice* device = Device();
  const uint64_t keptBefore = device ? device->frameReuse.framesKept : 0;
  const uint64_t inPartBefore = device ? device->frameReuse.framesDrawnInPart : 0;
  // changed:1 moves one plant to and fro before each frame: the full cost of a frame.
  Plant* moved = state.range(0) != 0 ? FirstPlant(*program) : nullptr;
  int frame = 0;
  const double uiBefore = bench::ThreadSeconds();
  for (auto _ : state) {
    if (!moved) {
      // The view's frame itself: a tick closer than a millisecond to the last draws nothing.
      view.Draw();
      continue;
    }
    moved->BeginChange();
    moved->Pos.x += ++frame % 2 != 0 ? 6.0f : -6.0f;
    moved->EndChange();
    program->DrawTimedFrame();
  }
  const auto frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ui_cpu_ms"] = 1e3 * (bench::ThreadSeconds() - uiBefore) / frames;
  PlantSymbolCounts::Report(state, symbolsBefore, frames);
  state.counters["kept"] =
      device ? static_cast<double>(device->frameReuse.framesKept - keptBefore) / frames : 0.0;
  state.counters["in_part"] =
      device ? static_cast<double>(device->frameReuse.framesDrawnInPart - inPartBefore) / frames
             : 0.0;
  state.counters["objects"] = static_cast<double>(program->app->session().scene().Objects().Size());
  ReportViewSize(state, view);
}
BENCHMARK(BM_GardenPlanFrame)
    ->ArgNames({"changed"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// One perspective frame of the garden sample at its own camera, still (moving:0) or orbiting
// a degree a frame around the camera's target (moving:1). The smoke run draws its own small
// design instead (the sample's plants render their plan symbols first).
void BM_GardenFrame(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program || !OpenGarden(state, *program)) return;
  const bool moving = state.range(0) != 0;
  View& view = program->app->session().view();
  view.SetViewKind(View::kPerspective, false);
  for (int i = 0; i < 3; ++i) program->DrawFrame();
  plantsymbols::MakeAllPendingSymbols();
  for (int i = 0; i < 3; ++i) program->DrawFrame();
  const Point3 eye = view.CurrentRecord().eye;
  const Point3 target = view.CurrentRecord().target;
  const float dx = eye.x - target.x;
  const float dz = eye.z - target.z;
  int frame = 0;
  int coarse = 0;
  for (auto _ : state) {
    if (moving) {
      const float angle = static_cast<float>(++frame) * 0.01745f;
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      view.SetCamera(View::kPerspective,
                     {target.x + dx * c - dz * s, eye.y, target.z + dx * s + dz * c}, target);
    }
    program->DrawFrame();
    if (view.LastFrameCoarse()) ++coarse;
  }
  // Once the camera stops: the wait until the full picture has replaced the last coarse one,
  // the program's own idle ticks drawing it.
  if (view.LastFrameCoarse()) {
    const Clock::time_point stopped = Clock::now();
    while (view.LastFrameCoarse() && SecondsSince(stopped) < 5.0) {
      program->app->Tick();
      program->pump.Pump(1);
    }
    state.counters["full_after_stop_ms"] = 1e3 * SecondsSince(stopped);
  }
  state.counters["objects"] = static_cast<double>(program->app->session().scene().Objects().Size());
  state.counters["coarse"] =
      static_cast<double>(coarse) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  ReportViewSize(state, view);
}
BENCHMARK(BM_GardenFrame)
    ->ArgNames({"moving"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A design of 100,000 plants: opened, then one plan and one perspective frame of all of it, and
// the process's peak memory over the three. The view answers between frames; a frame may be
// slow, the program must not run out of memory. Outside the row's time: every plant selected
// and deleted by the program's commands (select_ms, delete_ms), one step the program waits for;
// the deletion undone (undo_ms) and the frame after it, which files every plant again
// (undo_frame_ms); then the design closed (close_ms, the new empty design that replaces it).
// The Edit menu's Select All and Delete.
constexpr int32_t kSelectAllCommand = 1006;
constexpr int32_t kDeleteCommand = 1004;

void BM_HugePlantDesign(benchmark::State& state) {
  Program* program = TheRunning(state);
  if (!program) return;
  const int count = bench::Workload(100000, 2000);
  const std::string design = PlantDesign(*program, count);
  if (design.empty()) {
    state.SkipWithError("the plant design could not be saved");
    return;
  }
  View& view = program->app->session().view();
  const PlantGridCamera camera(count);
  double openMs = 0.0;
  double planMs = 0.0;
  double planUiMs = 0.0;  // of it, the program's own thread
  double perspectiveMs = 0.0;
  double peak = 0.0;
  double selectMs = 0.0;
  double deleteMs = 0.0;
  double undoMs = 0.0;
  double undoFrameMs = 0.0;
  double closeMs = 0.0;
  size_t left = 0;
  size_t restored = 0;
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program->app->session().design().NewDocument();
    bench::ResetPeakMemory();
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    program->app->OpenDocumentFile(design);
    openMs += 1e3 * SecondsSince(start);
    objects = program->app->session().scene().Objects().Size();
    camera.Show(view, View::kPlan);
    start = Clock::now();
    const double planUi = bench::ThreadSeconds();
    program->DrawFrame();
    planMs += 1e3 * SecondsSince(start);
    planUiMs += 1e3 * (bench::ThreadSeconds() - planUi);
    camera.Show(view, View::kPerspective);
    start = Clock::now();
    program->DrawFrame();
    perspectiveMs += 1e3 * SecondsSince(start);
    peak = std::max(peak, bench::ResidentMemory("VmHWM"));
    state.PauseTiming();
    start = Clock::now();
    RunSceneCommand(program->app->session().design(), kSelectAllCommand);
    selectMs += 1e3 * SecondsSince(start);
    start = Clock::now();
    RunSceneCommand(program->app->session().design(), kDeleteCommand);
    deleteMs += 1e3 * SecondsSince(start);
    left = program->app->session().scene().Objects().Size();
    start = Clock::now();
    program->app->OnCommand(App::kUndoCommand);
    undoMs += 1e3 * SecondsSince(start);
    start = Clock::now();
    program->DrawFrame();
    undoFrameMs += 1e3 * SecondsSince(start);
    restored = program->app->session().scene().Objects().Size();
    start = Clock::now();
    program->app->session().design().NewDocument();
    closeMs += 1e3 * SecondsSince(start);
    state.ResumeTiming();
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  state.counters["open_ms"] = benchmark::Counter(openMs, avg);
  state.counters["plan_ms"] = benchmark::Counter(planMs, avg);
  state.counters["plan_ui_cpu_ms"] = benchmark::Counter(planUiMs, avg);
  state.counters["persp_ms"] = benchmark::Counter(perspectiveMs, avg);
  state.counters["peak_mb"] = peak / (1024.0 * 1024.0);
  state.counters["select_ms"] = benchmark::Counter(selectMs, avg);
  state.counters["delete_ms"] = benchmark::Counter(deleteMs, avg);
  state.counters["undo_ms"] = benchmark::Counter(undoMs, avg);
  state.counters["undo_frame_ms"] = benchmark::Counter(undoFrameMs, avg);
  state.counters["close_ms"] = benchmark::Counter(closeMs, avg);
  state.counters["objects"] = static_cast<double>(objects);
  // What the undo brought back: every object the design opened with.
  state.counters["restored"] = static_cast<double>(restored);
  // What the deletion left: the design's own objects (its ground).
  state.counters["left"] = static_cast<double>(left);
}
BENCHMARK(BM_HugePlantDesign)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string root = (fs::temp_directory_path() / "caldrix-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 2;
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (fs::path(root) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (fs::path(root) / "Documents").c_str(), 1);
  const char* display = std::getenv("CALDRIX_BENCH_DISPLAY");
  if (!display || std::string(display) != "1") setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  benchmark::RunSpecifiedBenchmarks();
  caldrix::Running().reset();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(root, error);
  return 0;
}
