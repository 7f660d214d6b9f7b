// Whole 960 x 600 perspective frames through RenderDevice::RenderFrame with 0, 1,000 and 10,000
// mesh draws over 100 meshes: queueing, instance buffers, the shader table, the effects and the
// copy to the output, until the GPU is idle. The software device rasterizes on the submitting
// thread whenever a pass changes targets, so submission and GPU time cannot be told apart there:
// only whole frames are timed. The machine's load is printed with the figures; pin the run
// (taskset -c N) for one core.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "mesh/mesh.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/device/textureviews.h"
#include "render/framerender.h"
#include "render/renderinputs.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

constexpr int kMeshes = 100;
constexpr int kWidth = 960;
constexpr int kHeight = 600;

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
      world.m[3][0] = static_cast<float>(i % 100) * 0.02f - 1.0f;
      world.m[3][1] = static_cast<float>(i / 100) * 0.012f - 0.6f;
      world.m[3][2] = 5.0f;
      DrawMesh(*meshes_[static_cast<size_t>(i % kMeshes)], nullptr, nullptr, nullptr, world,
               kUnsortedInstanceable);
    }
  }

 private:
  const std::vector<std::unique_ptr<Mesh>>& meshes_;
  int draws_;
};

// One device, shader table, mesh set, target set and pass for the whole run.
struct Frame {
  Frame() {
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    for (int i = 0; i < kMeshes; ++i) {
      const float s = 0.01f * static_cast<float>(i + 1);
      std::vector<MeshVertex> vertices = {{{0, 0, 0}, {0, 0, -1}, 0, 0},
                                          {{0, s, 0}, {0, 0, -1}, 0, 1},
                                          {{s, s, 0}, {0, 0, -1}, 1, 1},
                                          {{s, 0, 0}, {0, 0, -1}, 1, 0}};
      meshes.push_back(Mesh::Create(nullptr, {0, 1, 2, 0, 2, 3}, vertices));
      shading.keys[meshes.back().get()] = static_cast<uint32_t>(i * 2654435761u);
    }
    SetMeshShadingSource(&shading);
    CreateTextureWithViews(platform::gpu::Format::kR8G8B8A8Unorm, kWidth, kHeight, &output,
                           &outputView, nullptr, nullptr, false, 0, nullptr, 0, 0);
    targets = std::make_unique<RenderTargetSet>(kWidth, kHeight, &outputView, false);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = targets.get();
    params.projection.SetPerspective(1.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    pass.Setup(params);
    RenderPass::Apply(&pass);
    device.noAccumulation = true;
  }
  ~Frame() {
    RenderPass::Apply(&device.DefaultPass());
    SetMeshShadingSource(nullptr);
    targets.reset();
    meshes.clear();
    ReleaseShaders();
  }
  RenderDevice device;
  BenchShading shading;
  std::vector<std::unique_ptr<Mesh>> meshes;
  platform::gpu::Texture output;
  platform::gpu::View outputView;
  std::unique_ptr<RenderTargetSet> targets;
  RenderPass pass;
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
  BenchItems items(frame.meshes, draws);
  if (!frame.device.RenderFrame(&items, 0xFF808080u, nullptr)) {
    state.SkipWithError("frame failed");
    return;
  }
  frame.device.WaitForGpu();
  for (auto _ : state) {
    frame.device.RenderFrame(&items, 0xFF808080u, nullptr);
    frame.device.WaitForGpu();
  }
  state.counters["draws"] = draws;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"draws"})
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The machine's load averages, as uptime prints them: other programs share the cores.
std::string LoadAverages() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  const caldrix::bench::PrivateCacheFolder cache;
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::AddCustomContext("load", caldrix::LoadAverages());
  benchmark::RunSpecifiedBenchmarks();
  caldrix::FrameHolder().reset();
  benchmark::Shutdown();
  return 0;
}
