// The ripple simulation on the GPU: one step of a still-water grid of 256, 1,024 and 2,048
// cells a side (a repeating ripple stamped each step, then the wave step), until the GPU is
// idle, beside a plain copy pass over a target of the same size and format (the device's
// fill-rate floor); both times and their ratio are printed. And a whole 960 x 600 perspective
// frame with 20 pools of water (surfaces, masks, simulations stepping), with the GPU memory
// their buffers and simulation states hold. The software device rasterizes on the submitting
// thread; the machine's load is printed with the figures.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/shaders/water/ripplesim.h"
#include "render/subpasses.h"
#include "watersurfaces/waterjet.h"
#include "watersurfaces/waterpool.h"
#include "watersurfaces/watersim.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);

struct RippleFrame : bench::BenchFrame {
  RippleFrame() : BenchFrame(kWidth, kHeight, bench::WithLibrary(CALDRIX_SOURCE_DIR, [] {})) {
    RenderPass::InitDefault(pass, kPassPerspective, 64, 64);
    RenderPass::Apply(&pass);
  }
};

// A square of water `side` inches wide at (x, 0, z), texture coordinates ground inches / 36.
std::unique_ptr<WaterPool> MakePool(float x, float z, float side) {
  const WaterPoolVertex vertices[] = {
      {x, 0, z, x / 36, z / 36},
      {x, 0, z + side, x / 36, (z + side) / 36},
      {x + side, 0, z, (x + side) / 36, z / 36},
      {x + side, 0, z + side, (x + side) / 36, (z + side) / 36},
  };
  const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
  Box3 box;
  for (const WaterPoolVertex& v : vertices) box.AddPoint({v.x, v.y, v.z});
  return std::make_unique<WaterPool>(vertices, 4, indices, 6, box, 3, 0xFFB08040u, true);
}

// The pools' draws for every frame, the animation clock moving a step each frame so that every
// simulation steps.
class PoolItems : public RenderItems {
 public:
  explicit PoolItems(std::vector<std::unique_ptr<WaterPool>>& pools) : pools_(pools) {}
  void Queue() override {
    GetRenderInputs().animationClock += WaterSim::kStepTime;
    ++GetRenderInputs().frameCounter;
    for (auto& pool : pools_) pool->Draw();
  }

 private:
  std::vector<std::unique_ptr<WaterPool>>& pools_;
};

// The scene side of the frame's mirrors: with `reflect`, every pool queues its reflection mask.
class PoolMirrors : public SubPassScene {
 public:
  PoolMirrors(std::vector<std::unique_ptr<WaterPool>>& pools, bool reflect)
      : pools_(pools), reflect_(reflect) {
    SetSubPassScene(this);
  }
  ~PoolMirrors() override { SetSubPassScene(nullptr); }
  void QueryShadowCasters(std::vector<Object*>&, const Matrix&, const Box3&, float&, float&,
                          bool) override {}
  void QueueSnowDepth() override {}
  bool RebuiltInLastUpdate() override { return false; }
  void QueueMirrors() override {
    if (!reflect_) return;
    for (auto& pool : pools_) pool->DrawReflectionMask();
  }

 private:
  std::vector<std::unique_ptr<WaterPool>>& pools_;
  bool reflect_;
};

std::unique_ptr<RippleFrame>& RippleFrameHolder() {
  static std::unique_ptr<RippleFrame> frame;
  return frame;
}

RippleFrame& TheRippleFrame() {
  if (!RippleFrameHolder()) RippleFrameHolder() = std::make_unique<RippleFrame>();
  return *RippleFrameHolder();
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_WaterSimStep(benchmark::State& state) {
  RippleFrame& frame = TheRippleFrame();
  const int cells = static_cast<int>(state.range(0));
  WaterTexRect rect;
  rect.Add(0.0f, 0.0f);
  rect.Add(static_cast<float>(cells) / 36.0f, static_cast<float>(cells) / 36.0f);
  WaterSim sim(rect, kWaterSimPool);
  if (!sim.HasState() || sim.width() != cells) {
    state.SkipWithError("no simulation state");
    return;
  }
  // A ripple at the centre every step.
  sim.AddSource(rect.maxU * 0.5f, rect.maxV * 0.5f, false, 0.0f, 0.01f, 0.0f, true);
  RenderTarget source, target;
  if (CreateRenderTarget(gpu::Format::kR16G16B16A16Float, cells, cells, &source, true) !=
          gpu::Status::kOk ||
      CreateRenderTarget(gpu::Format::kR16G16B16A16Float, cells, cells, &target, true) !=
          gpu::Status::kOk) {
    state.SkipWithError("no copy targets");
    return;
  }
  CopyShader* copy = GetCopyShader();
  Shader* ripples = GetShader(kShaderWaterRipple);
  Shader* steps = GetShader(kShaderWaterSim);
  float now = 0.0f;
  double stepTotal = 0.0;
  double copyTotal = 0.0;
  const auto step = [&] {
    now += WaterSim::kStepTime;
    sim.StepAt(now, kRenderInteractive);
    ripples->Draw();
    steps->Draw();
    EndShaderFrame();
    sim.ClearQueued();
    frame.device.WaitForGpu();
  };
  step();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const auto t1 = std::chrono::steady_clock::now();
    copy->Copy(target.renderTargetView, source.shaderResourceView, cells, cells);
    frame.device.WaitForGpu();
    const auto t2 = std::chrono::steady_clock::now();
    stepTotal += Milliseconds(t1 - t0);
    copyTotal += Milliseconds(t2 - t1);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cells"] = cells;
  state.counters["step_ms"] = stepTotal / n;
  state.counters["copy_ms"] = copyTotal / n;
  state.counters["step/copy"] = copyTotal > 0.0 ? stepTotal / copyTotal : 0.0;
}
BENCHMARK(BM_WaterSimStep)
    ->ArgNames({"cells"})
    ->Arg(256)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// 20 pools of 240 inches a side on a 5 x 4 grid in front of the camera, each with a ripple;
// with argument 1 they also reflect (one group of planes: one reflection rendered and copied
// through the pools' masks each frame).
void BM_WaterPoolFrame(benchmark::State& state) {
  RippleFrame& frame = TheRippleFrame();
  RenderPassParams params = frame.Perspective(6.0f, 48000.0f);
  // Low and near enough that the nearer pools still reflect (their masks fade out farther off).
  bench::LookAt(params, {600.0f, 240.0f, -120.0f}, {600.0f, 0.0f, 480.0f}, {0.0f, 1.0f, 0.0f});
  frame.Use(params);
  std::vector<std::unique_ptr<WaterPool>> pools;
  double bytes = 0.0;
  for (int i = 0; i < 20; ++i) {
    pools.push_back(MakePool(static_cast<float>(i % 5) * 260.0f,
                             static_cast<float>(i / 5) * 260.0f, 240.0f));
    const WaterSim* sim = pools.back()->simulation();
    if (sim && sim->HasState()) bytes += 2.0 * sim->width() * sim->height() * 8.0;
    bytes += 4 * sizeof(WaterPoolVertex) + 6 * sizeof(uint32_t);
    pools.back()->AddRipple(nullptr, {static_cast<float>(i % 5) * 260.0f + 120.0f, 0.0f,
                                      static_cast<float>(i / 5) * 260.0f + 120.0f},
                            0, 0.0f, 1.0f, 0.0f, true);
  }
  PoolItems items(pools);
  const bool reflect = state.range(0) != 0;
  PoolMirrors mirrors(pools, reflect);
  for (const auto& pool : pools)
    if (reflect && pool->reflection()) bytes += 4 * sizeof(Point3) + 6 * sizeof(uint32_t);
  if (!frame.TimeFrames(state, &items, 0xFF808080u)) return;
  state.counters["pools"] = 20;
  state.counters["mirror_groups"] =
      GetMirrorMaskShader() ? GetMirrorMaskShader()->groupsRendered : 0;
  state.counters["gpu_MiB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_WaterPoolFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A jumping jet's arc of 2400 points rewritten and uploaded once a frame.
void BM_WaterJetUpload(benchmark::State& state) {
  TheRippleFrame();
  constexpr int kPoints = 2400;
  std::vector<WaterVertex> arc(kPoints);
  std::vector<uint32_t> indices;
  for (int i = 0; i + 3 < kPoints; i += 2) {
    const auto n = static_cast<uint32_t>(i);
    indices.insert(indices.end(), {n, n + 1, n + 2, n + 1, n + 3, n + 2});
  }
  WaterJet jet(arc.data(), kPoints, indices.data(), static_cast<int32_t>(indices.size()));
  if (!jet.geometry(0).vertices) {
    state.SkipWithError("no jet buffers");
    return;
  }
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 30.0f;
    for (int i = 0; i < kPoints; ++i) arc[i].y = static_cast<float>(i % 2) + t;
    jet.Update();
    gpu::Finish();
  }
  state.counters["points"] = kPoints;
  state.counters["bytes/frame"] = kPoints * sizeof(WaterVertex);
  state.counters["uploads"] = jet.uploads();
}
BENCHMARK(BM_WaterJetUpload)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(
      argc, argv, [] { caldrix::RippleFrameHolder().reset(); }, true);
}
