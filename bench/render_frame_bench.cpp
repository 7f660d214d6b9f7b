// Whole 960 x 600 perspective frames through RenderDevice::RenderFrame with 0, 1,000 and 10,000
// mesh draws over 100 meshes: queueing, instance buffers, the shader table, the effects and the
// copy to the output, until the GPU is idle. The software device rasterizes on the submitting
// thread whenever a pass changes targets, so submission and GPU time cannot be told apart there:
// only whole frames are timed. The machine's load is printed with the figures; pin the run
// (taskset -c N) for one core: the CPU column then counts the rasterizer's threads too.
//
// The objects stand side by side in a 100 x 100 grid that fills the view, as a scene's objects
// cover the picture about once; stacked on one spot they would time only overdraw. Each frame
// runs with the effects of a new design's perspective view on the software device (effects:0)
// or with every effect on (effects:1), with the new design's fog and vignette.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "mesh/mesh.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

constexpr int kMeshes = 100;
// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);
constexpr float kFieldOfView = 1.0f;
constexpr float kDistance = 5.0f;
constexpr int kGrid = 100;
// The grid's cell at kDistance: the view's width and height there over the cell count.
const float kCellHeight = 2.0f * kDistance * std::tan(kFieldOfView / 2.0f) / kGrid;
const float kCellWidth = kCellHeight * kWidth / kHeight;

class BenchShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    auto found = keys.find(&mesh);
    shading->batchKey = found == keys.end() ? 0 : found->second;
  }
  std::map<const Mesh*, uint32_t> keys;
};

class BenchItems : public RenderItems {
 public:
  BenchItems(const std::vector<std::unique_ptr<Mesh>>& meshes, int draws)
      : meshes_(meshes), draws_(draws) {}
  void Queue() override {
    Matrix world;
    for (int i = 0; i < draws_; ++i) {
      world.m[3][0] = (static_cast<float>(i % kGrid) - kGrid / 2) * kCellWidth;
      world.m[3][1] = (static_cast<float>(i / kGrid % kGrid) - kGrid / 2) * kCellHeight;
      world.m[3][2] = kDistance;
      DrawMesh(*meshes_[static_cast<size_t>(i % kMeshes)], nullptr, nullptr, nullptr, world,
               kUnsortedInstanceable);
    }
  }

 private:
  const std::vector<std::unique_ptr<Mesh>>& meshes_;
  int draws_;
};

// One device, shader table, mesh set, target set and pass for the whole run.
struct Frame : bench::BenchFrame {
  Frame() : BenchFrame(kWidth, kHeight) {
    for (int i = 0; i < kMeshes; ++i) {
      // Between half and all of a cell.
      const float f = 0.5f + 0.5f * static_cast<float>(i) / (kMeshes - 1);
      const float w = f * kCellWidth;
      const float h = f * kCellHeight;
      std::vector<MeshVertex> vertices = {{{0, 0, 0}, {0, 0, -1}, 0, 0},
                                          {{0, h, 0}, {0, 0, -1}, 0, 1},
                                          {{w, h, 0}, {0, 0, -1}, 1, 1},
                                          {{w, 0, 0}, {0, 0, -1}, 1, 0}};
      meshes.push_back(Mesh::Create(nullptr, {0, 1, 2, 0, 2, 3}, vertices));
      shading.keys[meshes.back().get()] = static_cast<uint32_t>(i * 2654435761u);
    }
    SetMeshShadingSource(&shading);
  }
  // Sets the pass up with the effects `switches` and the fog and vignette of a new design.
  void SetUpPass(uint32_t switches) {
    RenderPassOptions options;
    options.passSwitches = switches;
    float* a = options.atmosphere;
    a[0] = 4800.0f;  // fog start, falloff, amount, height, colour
    a[1] = 1.0f / (6480.0f + 720.0f);
    a[2] = 0.2f;
    a[3] = 600.0f;
    a[4] = 0.82f;
    a[5] = 0.75f;
    a[6] = 0.63f;
    a[7] = 0.5f;  // vignette size and intensity, black
    a[8] = 0.5f;
    RenderPassParams params = Perspective(0.1f, 100.0f);
    params.fieldOfView = kFieldOfView;
    params.options = &options;
    Use(params);
  }
  ~Frame() {
    SetMeshShadingSource(nullptr);
    meshes.clear();
  }
  BenchShading shading;
  std::vector<std::unique_ptr<Mesh>> meshes;
};

// Made on first use and released before main returns, while the shader table and the other
// statics of the renderer still exist.
std::unique_ptr<Frame>& FrameHolder() {
  static std::unique_ptr<Frame> frame;
  return frame;
}

Frame& TheFrame() {
  if (!FrameHolder()) FrameHolder() = std::make_unique<Frame>();
  return *FrameHolder();
}

// One whole frame: submission and rendering until the GPU is idle.
void BM_Frame(benchmark::State& state) {
  Frame& frame = TheFrame();
  const int draws = static_cast<int>(state.range(0));
  const bool everyEffect = state.range(1) != 0;
  frame.SetUpPass(everyEffect ? 0xFFFFFFFFu : Settings::DefaultRenderMasks(true)[0]);
  BenchItems items(frame.meshes, draws);
  if (!frame.TimeFrames(state, &items, 0xFF808080u)) return;
  state.counters["draws"] = draws;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"draws", "effects"})
    ->ArgsProduct({{0, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The machine's load averages, as uptime prints them: other programs share the cores.
}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(
      argc, argv, [] { caldrix::FrameHolder().reset(); }, true);
}
