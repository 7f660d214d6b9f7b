// Whole 960 x 600 perspective frames of a garden at night (22:00, no sun or sky light) with 0,
// 50 and 200 lit garden lights (the starter post lantern, every light an instance of the one
// loaded model) over a flat ground: each light queues its model and its spot light, which the
// renderer adds to the picture through the light-volume programs. Timed until the GPU is idle,
// on the software device where there is no other; Google Benchmark prints the machine's load
// with the figures; pin the run (taskset -c N) for one core.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "lights/light.h"
#include "lights/lightsettings.h"
#include "materials/material.h"
#include "materials/registertypes.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/memstream.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/shaders/meshdraw.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);
constexpr const char* kLampModel = "data\\light\\Light174.cxm";

class Garden : public RenderItems {
 public:
  Garden(std::vector<std::unique_ptr<Light>>& lights, const Mesh& ground)
      : lights_(lights), ground_(ground) {}
  void Queue() override {
    DrawMesh(ground_, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
    for (auto& light : lights_) light->Draw();
  }

 private:
  std::vector<std::unique_ptr<Light>>& lights_;
  const Mesh& ground_;
};

// The materials and the lights' colour temperatures.
void RegisterTypes() {
  RegisterMaterials();
  BuildTemperatureTable(TemperatureColorTable());
}

struct Frame : bench::BenchFrame {
  Frame() : BenchFrame(kWidth, kHeight, bench::WithLibrary(CALDRIX_SOURCE_DIR, RegisterTypes)) {
    const auto path = std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/light/Light174.cxm";
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
    loaded = source.ReadStream(stream, nullptr);
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view) -> Model* {
      Frame& frame = *Holder();
      frame.instances.push_back(std::make_unique<Model>("lamp|instance"));
      frame.instances.back()->CopyFrom(frame.source);
      return frame.instances.back().get();
    };
    SetModelCacheHooks(hooks);
    MeshBuilder builder(true);
    Box3 box;
    box.AddPoint({-6000, -10, -1000});
    box.AddPoint({6000, 0, 12000});
    builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
    MeshList meshes;
    builder.EmitMesh(meshes,
                     std::make_shared<Material>(
                         Material::FromColor({0.5f, 0.5f, 0.5f, 1}, nullptr, 0, -1, false)),
                     true);
    ground = std::move(meshes.front());
    // Night: no sun, no sky light.
    for (float& c : options.colour1) c = 0.0f;
    for (float& c : options.colour2) c = 0.0f;
    options.hourOfDay = 22.0f;
    RenderPassParams params = Perspective(10.0f, 20000.0f);
    bench::LookAt(params, {0, 600, -600}, {0, 0, 2400}, {0, 1, 0});
    params.options = &options;
    Use(params);
  }
  ~Frame() {
    lights.clear();
    instances.clear();
    ground.reset();
    SetModelCacheHooks({});
  }
  // Rows of 20 lights 240 inches apart from 2 m in front of the camera.
  void Place(int count) {
    if (static_cast<int>(lights.size()) == count) return;
    lights.clear();
    instances.clear();
    GetCreatorLight().BuildPropTemplate();
    const std::vector<Prop>& props = GetPropTemplate(Light::TypeId);
    for (int i = 0; i < count; ++i) {
      auto light = std::make_unique<Light>(ObjectRef{static_cast<int32_t>(i + 1), 1});
      const float x = static_cast<float>(i % 20 - 10) * 240.0f;
      const float z = 200.0f + static_cast<float>(i / 20) * 240.0f;
      light->Setup({x, 0.0f, z}, props);
      light->Update();
      lights.push_back(std::move(light));
    }
  }

  static std::unique_ptr<Frame>& Holder() {
    static std::unique_ptr<Frame> frame;
    return frame;
  }

  Model source{kLampModel};
  bool loaded = false;
  std::vector<std::unique_ptr<Model>> instances;
  std::vector<std::unique_ptr<Light>> lights;
  std::unique_ptr<Mesh> ground;
  RenderPassOptions options;
};

Frame& TheFrame() {
  if (!Frame::Holder()) Frame::Holder() = std::make_unique<Frame>();
  return *Frame::Holder();
}

void BM_NightFrameLights(benchmark::State& state) {
  Frame& frame = TheFrame();
  if (!frame.loaded) {
    state.SkipWithError("the starter lamp did not read");
    return;
  }
  frame.Place(static_cast<int>(state.range(0)));
  for (const auto& light : frame.lights) {
    if (light->light.emitters.empty()) {
      state.SkipWithError("a lamp has no light");
      return;
    }
  }
  Garden items(frame.lights, *frame.ground);
  if (!frame.TimeFrames(state, &items, 0xFF000000u)) return;
  state.counters["lights"] = static_cast<double>(frame.lights.size());
}
BENCHMARK(BM_NightFrameLights)
    ->ArgNames({"lights"})
    ->Arg(0)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

// Compiled programs go to a private cache folder, never the user's.
int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(argc, argv, [] { caldrix::Frame::Holder().reset(); });
}
