// See-through items: whole 960 x 600 perspective frames through RenderDevice::RenderFrame with
// 0, 100, 1,000 and 5,000 glass panes queued in shuffled distance order (each its own draw,
// sorted farthest first by the alpha parent, lit forward), until the GPU is idle; and the
// sorting alone: n items queued in shuffled order, read in drawing order, returned. The
// software device rasterizes on the submitting thread, so only whole frames are timed; the
// machine's load is printed with the figures; pin the run (taskset -c N) for one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "mesh/mesh.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);

// Every mesh is pale blue glass.
class GlassShading : public MeshShadingSource {
 public:
  void Describe(const Mesh&, MeshShading* shading) const override {
    shading->colour = {0.7f, 0.85f, 1.0f, 0.35f};
    shading->cull = false;
    shading->renderGroup = 125;
  }
};

// Panes on a 50 x 100 grid in front of the camera, queued in a shuffled order.
class PaneItems : public RenderItems {
 public:
  PaneItems(const Mesh& pane, int count) : pane_(pane) {
    for (int i = 0; i < count; ++i) order_.push_back(i);
    std::mt19937 random(7);
    std::shuffle(order_.begin(), order_.end(), random);
  }
  void Queue() override {
    Matrix world;
    for (int i : order_) {
      world.m[3][0] = static_cast<float>(i % 50) * 0.04f - 1.0f;
      world.m[3][1] = static_cast<float>((i / 50) % 20) * 0.05f - 0.5f;
      world.m[3][2] = 3.0f + static_cast<float>(i / 1000) * 0.5f + static_cast<float>(i % 7) * 0.1f;
      DrawMesh(pane_, nullptr, nullptr, nullptr, world, kUnsortedInstanceable);
    }
  }

 private:
  const Mesh& pane_;
  std::vector<int> order_;
};

// One device, shader table, pane, target set and pass for the whole run.
struct AlphaFrame : bench::BenchFrame {
  AlphaFrame() : BenchFrame(kWidth, kHeight) {
    const float s = 0.06f;
    std::vector<MeshVertex> vertices = {{{0, 0, 0}, {0, 0, -1}, 0, 0},
                                        {{0, s, 0}, {0, 0, -1}, 0, 1},
                                        {{s, s, 0}, {0, 0, -1}, 1, 1},
                                        {{s, 0, 0}, {0, 0, -1}, 1, 0}};
    pane = Mesh::Create(nullptr, {0, 1, 2, 0, 2, 3}, vertices);
    SetMeshShadingSource(&shading);
    Use(Perspective(0.1f, 100.0f));
  }
  ~AlphaFrame() {
    SetMeshShadingSource(nullptr);
    pane.reset();
  }
  GlassShading shading;
  std::unique_ptr<Mesh> pane;
};

// Made on first use and released before main returns, while the shader table and the other
// statics of the renderer still exist.
std::unique_ptr<AlphaFrame>& AlphaFrameHolder() {
  static std::unique_ptr<AlphaFrame> frame;
  return frame;
}

AlphaFrame& TheAlphaFrame() {
  if (!AlphaFrameHolder()) AlphaFrameHolder() = std::make_unique<AlphaFrame>();
  return *AlphaFrameHolder();
}

// One whole frame with n see-through panes: queueing, sorting, drawing, until the GPU is idle.
void BM_AlphaFrame(benchmark::State& state) {
  AlphaFrame& frame = TheAlphaFrame();
  const int panes = static_cast<int>(state.range(0));
  PaneItems items(*frame.pane, panes);
  if (!frame.TimeFrames(state, &items, 0xFF808080u)) return;
  state.counters["panes"] = panes;
}
BENCHMARK(BM_AlphaFrame)
    ->ArgNames({"panes"})
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sorting alone: n items of the glass child queued at shuffled depths, read in drawing
// order and returned to their child.
void BM_AlphaSort(benchmark::State& state) {
  TheAlphaFrame();
  const int count = static_cast<int>(state.range(0));
  std::vector<float> depths;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> depth(1.0f, 5000.0f);
  for (int i = 0; i < count; ++i) depths.push_back(depth(random));
  Shader* glass = GetShader(kShaderAlphaMesh);
  AlphaShader* alpha = GetAlphaShader();
  for (auto _ : state) {
    for (float d : depths) {
      ShaderItem* item = glass->TakeItem();
      item->sortDepth = d;
      glass->Append(item);
    }
    benchmark::DoNotOptimize(alpha->Items().Head());
    alpha->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AlphaSort)->ArgNames({"items"})->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The machine's load averages, as uptime prints them: other programs share the cores.
}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(
      argc, argv, [] { caldrix::AlphaFrameHolder().reset(); }, true);
}
