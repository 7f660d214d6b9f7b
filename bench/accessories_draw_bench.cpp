// Whole 960 x 600 perspective frames of 1,000 placed accessories (the starter library's wooden
// bench, every accessory an instance of the one loaded model sharing its geometry), drawn as the
// design draws them: each accessory queues its model's meshes, which the renderer batches into
// instanced draws. Timed until the GPU is idle, on the software device where there is no other;
// Google Benchmark prints the machine's load with the figures; pin the run (taskset -c N) for one
// core.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "benchframe.h"
#include "benchmain.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "persist/memstream.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);
constexpr const char* kBenchModel = "data\\accessory\\garden\\bench_wood.cxm";

class Accessories : public RenderItems {
 public:
  explicit Accessories(std::vector<std::unique_ptr<Accessory>>& placed) : placed_(placed) {}
  void Queue() override {
    for (auto& accessory : placed_) accessory->Draw();
  }

 private:
  std::vector<std::unique_ptr<Accessory>>& placed_;
};

// One device, shader table, model, accessory set, target set and pass for the whole run.
struct Frame : bench::BenchFrame {
  Frame() : BenchFrame(kWidth, kHeight, bench::WithLibrary(CALDRIX_SOURCE_DIR, RegisterMaterials)) {
    const auto path =
        std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/accessory/garden/bench_wood.cxm";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
    loaded = source.ReadStream(stream, nullptr);
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view) -> Model* {
      Frame& frame = *Holder();
      frame.instances.push_back(std::make_unique<Model>("bench|instance"));
      frame.instances.back()->CopyFrom(frame.source);
      return frame.instances.back().get();
    };
    SetModelCacheHooks(hooks);
    Use(Perspective(10.0f, 20000.0f));
  }
  ~Frame() {
    placed.clear();
    instances.clear();
    SetModelCacheHooks({});
  }
  // Rows of 25 benches from 2 m in front of the camera (40 rows for 1,000), turned every way.
  void Place(int count) {
    if (static_cast<int>(placed.size()) == count) return;
    placed.clear();
    instances.clear();
    for (int i = 0; i < count; ++i) {
      auto accessory = std::make_unique<Accessory>(ObjectRef{static_cast<int32_t>(i + 1), 1});
      const float x = static_cast<float>(i % 25 - 12) * 250.0f;
      const float z = 200.0f + static_cast<float>(i / 25) * 200.0f;
      accessory->Setup(kBenchModel, {x, -150.0f, z}, {0, 0, 0},
                       {0, static_cast<float>(i * 37 % 360), 0}, 0.0f, false, false, true);
      accessory->Update();
      placed.push_back(std::move(accessory));
    }
  }

  static std::unique_ptr<Frame>& Holder() {
    static std::unique_ptr<Frame> frame;
    return frame;
  }

  Model source{kBenchModel};
  bool loaded = false;
  std::vector<std::unique_ptr<Model>> instances;
  std::vector<std::unique_ptr<Accessory>> placed;
};

Frame& TheFrame() {
  if (!Frame::Holder()) Frame::Holder() = std::make_unique<Frame>();
  return *Frame::Holder();
}

// One whole frame of the accessories: queueing, batching, rendering until the GPU is idle. The
// empty frame is the cost of the passes alone.
void BM_FrameAccessories(benchmark::State& state) {
  Frame& frame = TheFrame();
  if (!frame.loaded) {
    state.SkipWithError("the starter bench did not read");
    return;
  }
  frame.Place(static_cast<int>(state.range(0)));
  Accessories items(frame.placed);
  if (!frame.TimeFrames(state, &items, 0xFF808080u)) return;
}
BENCHMARK(BM_FrameAccessories)
    ->ArgNames({"accessories"})
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(argc, argv, [] { caldrix::Frame::Holder().reset(); });
}
