// One 1280 x 720 frame of 1,000 mesh draws over 100 meshes through RenderDevice::RenderFrame:
// the CPU submission (clearing, queueing, instance buffers, drawing the shader table, the copy
// to the output) and the GPU time that follows it (waiting until the GPU is idle), timed apart.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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
constexpr int kDraws = 1000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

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
  explicit BenchItems(const std::vector<std::unique_ptr<Mesh>>& meshes) : meshes_(meshes) {}
  void Queue() override {
    Matrix world;
    for (int i = 0; i < kDraws; ++i) {
      world.m[3][0] = static_cast<float>(i % 40) * 0.05f - 1.0f;
      world.m[3][1] = static_cast<float>(i / 40) * 0.05f - 0.6f;
      world.m[3][2] = 5.0f;
      DrawMesh(*meshes_[static_cast<size_t>(i % kMeshes)], nullptr, nullptr, nullptr, world,
               kUnsortedInstanceable);
    }
  }

 private:
  const std::vector<std::unique_ptr<Mesh>>& meshes_;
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

// CPU time to submit one frame; the GPU is drained outside the timing.
void BM_FrameSubmit(benchmark::State& state) {
  Frame& frame = TheFrame();
  BenchItems items(frame.meshes);
  if (!frame.device.RenderFrame(&items, 0xFF808080u, nullptr)) {
    state.SkipWithError("frame failed");
    return;
  }
  frame.device.WaitForGpu();
  for (auto _ : state) {
    frame.device.RenderFrame(&items, 0xFF808080u, nullptr);
    state.PauseTiming();
    frame.device.WaitForGpu();
    state.ResumeTiming();
  }
  state.counters["draws"] = kDraws;
}
BENCHMARK(BM_FrameSubmit)->Unit(benchmark::kMillisecond);

// Time from the end of the submission until the GPU has finished the frame.
void BM_FrameGpu(benchmark::State& state) {
  Frame& frame = TheFrame();
  BenchItems items(frame.meshes);
  for (auto _ : state) {
    state.PauseTiming();
    frame.device.RenderFrame(&items, 0xFF808080u, nullptr);
    state.ResumeTiming();
    frame.device.WaitForGpu();
  }
  state.counters["draws"] = kDraws;
}
BENCHMARK(BM_FrameGpu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  const std::filesystem::path cache =
      std::filesystem::temp_directory_path() /
      ("caldrix-bench-cache-" + std::to_string(std::random_device()()));
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  caldrix::FrameHolder().reset();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(cache, ignored);
  return 0;
}
