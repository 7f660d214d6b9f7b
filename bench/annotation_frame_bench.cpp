// One plan frame of 2,000 linear dimensions (filled heads, no text: the text is the rich-text
// drawing's own cost) on the device, beside the same frame drawing the same straight lines
// and the same head outlines as plain wide polylines built once (the floor). Both sides are
// timed in turn within one run; each frame waits until the GPU has finished. The counters
// give each side's milliseconds per frame, their ratio and how many head geometries the
// dimensions' frame built (its cache keeps 100).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "annotation/arrowshapes.h"
#include "annotation/caddim.h"
#include "benchmain.h"
#include "benchplan.h"
#include "mesh/plangeometry.h"
#include "mesh_ratio.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

constexpr float kHalfExtent = 2400.0f;  // inches either side of the origin

struct DimScene {
  DimScene() {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    const int side = bench::PictureSide(1024);
    set = std::make_unique<RenderTargetSet>(side, side, nullptr, false);
    pass.Setup(bench::TopDownPlanParams(set.get(), kHalfExtent));
    RenderPass::Apply(&pass);
  }
  ~DimScene() {
    dims.clear();
    lines.clear();
    ArrowShapes::Release();
    RenderPass::Apply(&device.DefaultPass());
    set.reset();
    ReleaseShaders();
    SetSuperFileMgr(nullptr);
  }
  // `count` dimensions in rows across the picture, each 80 inches long at a slant of its own,
  // and the same lines as plain polylines.
  void Build(int count) {
    if (static_cast<int>(dims.size()) == count) return;
    dims.clear();
    lines.clear();
    const std::vector<Prop> look = {Prop(CadDim::kArrowStyleProp, "1", Prop::kListBox),
                                    Prop(CadDim::kArrowSizeProp, "12", Prop::kFloat),
                                    Prop(CadDim::kTextProp, "", 17)};
    const LineStyle style = CadDim::kDefaultLineStyle;
    for (int i = 0; i < count; ++i) {
      const float x = -kHalfExtent + 100.0f * static_cast<float>(i % 48);
      const float z = -kHalfExtent + 50.0f * static_cast<float>(i / 48);
      const float rise = static_cast<float>(i % 7) * 4.0f;
      auto dim = std::make_unique<CadDim>(ObjectRef{});
      dim->Setup(
          {Point3{x, 0, z}, {x, 0, z + 20}, {x + 80, 0, z + 20 + rise}, {x + 80, 0, z + rise}},
          look);
      dim->Update();
      for (const auto& piece : dim->Pieces())
        lines.push_back(std::make_unique<WideLine>(style, piece->Curves(), false, kKeepHeight, 0.0f,
                                                   true, false));
      for (const Matrix* m : {&dim->arrowMatrix0, &dim->arrowMatrix1})
        lines.push_back(std::make_unique<WideLine>(
            style, std::vector<std::vector<Point3>>{ArrowShapes::Get().TransformArrow(1, *m)}, true,
            kKeepHeight, 0.0f, true, false));
      dims.push_back(std::move(dim));
    }
  }
  void Frame(bool dimensions) {
    BeginShaderFrame();
    if (dimensions) {
      for (const auto& dim : dims) dim->Draw();
    } else {
      const LineStyle style = CadDim::kDefaultLineStyle;
      for (const auto& line : lines) line->Draw(style, -9999999.0f);
    }
    GetPlanShader()->Draw();
    EndShaderFrame();
    device.VertexTemporaries().EndFrame();
    gpu::Finish();
  }

  SuperFileMgr files;
  RenderDevice device;
  std::unique_ptr<RenderTargetSet> set;
  RenderPass pass;
  std::vector<std::unique_ptr<CadDim>> dims;
  std::vector<std::unique_ptr<WideLine>> lines;
};

DimScene* theScene = nullptr;

DimScene& TheScene() {
  if (!theScene) {
    ReleaseMeshDefaults();
    theScene = new DimScene;
  }
  return *theScene;
}

void ReleaseScene() {
  delete theScene;
  theScene = nullptr;
}

void BM_DimensionFrame(benchmark::State& state) {
  DimScene& scene = TheScene();
  const int count = static_cast<int>(state.range(0));
  scene.Build(count);
  // Every dimension drew its two heads: the frame queued as many lines as the floor holds.
  if (scene.dims.size() != static_cast<size_t>(count) || scene.lines.size() < scene.dims.size()) {
    state.SkipWithError("the dimensions were not built");
    return;
  }
  scene.Frame(true);
  scene.Frame(false);
  const uint64_t before = ArrowShapes::Get().geometryBuilds;
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state, [&] { scene.Frame(true); }, [&] { scene.Frame(false); });
  const double frames = static_cast<double>(state.iterations());
  bench::SetInTurnCounters(state, total, frames, 1e3, "dimensions ms", "polylines ms");
  state.counters["head builds per frame"] =
      static_cast<double>(ArrowShapes::Get().geometryBuilds - before) / frames;
}
BENCHMARK(BM_DimensionFrame)
    ->ArgNames({"dimensions"})
    ->Apply([](benchmark::internal::Benchmark* b) {
      bench::SizeCases(b, {200, 2000}, 200);
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(argc, argv, &caldrix::ReleaseScene);
}
