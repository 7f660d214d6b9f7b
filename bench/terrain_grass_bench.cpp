// 3D grass on a 6000 x 6000 lot wholly laid with one lawn area, seen from eye height in a
// 960 x 600 perspective frame on the software device (taken for a full one, so that the grass
// programs are made): whole frames with the blades drawn at each grass quality and without
// grass, and, on the processor alone, the regrowing of the blades around the camera after a
// move. The counters give the blades drawn per frame, near and far.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/shaders/shadertable.h"
#include "render/shaders/terrain/grassshaders.h"
#include "scene/sceneobjectlist.h"
#include "terrain/grassmap.h"
#include "terrain/region.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);
// The lot's side; the smoke run lays a small lawn (a sixteenth of the blades' area).
const float kLot = bench::Workload(6000.0f, 1500.0f);

struct LawnFrame : bench::BenchFrame {
  LawnFrame() : BenchFrame(kWidth, kHeight, bench::WithRegistries()) {
    device.deviceType = kDeviceDx11Class;
    CreateShaders();
    RenderPassParams params = Perspective(10.0f, 48000.0f);
    bench::LookAt(params, {kLot / 2, 60, kLot / 2 - 600}, {kLot / 2, 0, kLot / 2}, {0, 1, 0});
    params.fieldOfView = 1.0f;
    Use(params);
    terrain = std::make_unique<Terrain>(ObjectRef{});
    settings.TerrainResIndex = 0;
    terrain->Rebuild(kLot, kLot, settings);
    Box2 rect;
    terrain->UpdateRegion(std::vector<Object*>{terrain.get()}, rect);
    lawn = std::make_unique<Region>(ObjectRef{});
    lawn->shape.outline.points = {{0, 0, 0}, {kLot, 0, 0}, {kLot, 0, kLot}, {0, 0, kLot}};
    lawn->shape.outline.closed = true;
    lawn->addGrass = true;
    lawn->grassHeight = 2;
    lawn->UpdateBounds();
    objects.Insert(lawn.get(), false);
    SetFrameQueue([this] { terrain->Draw(); });
  }
  ~LawnFrame() {
    SetFrameQueue(nullptr);
    ReleaseGrassMap();
    objects.Remove(lawn.get());
    lawn.reset();
    terrain.reset();
  }

  Settings settings;
  std::unique_ptr<Terrain> terrain;
  std::unique_ptr<Region> lawn;
  SceneObjectList objects;
};

std::unique_ptr<LawnFrame>& FrameHolder() {
  static std::unique_ptr<LawnFrame> frame;
  return frame;
}

LawnFrame& TheFrame() {
  if (!FrameHolder()) FrameHolder() = std::make_unique<LawnFrame>();
  return *FrameHolder();
}

// Grass quality 0..2, or -1 for a frame without a grass map.
void BM_LawnFrame(benchmark::State& state) {
  LawnFrame& frame = TheFrame();
  const int quality = static_cast<int>(state.range(0));
  if (quality < 0) {
    ReleaseGrassMap();
  } else {
    CreateGrassMap(quality)->SetObjects(&frame.objects);
  }
  if (!frame.TimeFrames(state, nullptr, 0xFF808080u)) return;
  const GrassInstShader* grass = GetGrassInstShader();
  state.counters["nearBlades"] = grass ? static_cast<double>(grass->bladesDrawn[0]) : 0.0;
  state.counters["farBlades"] = grass ? static_cast<double>(grass->bladesDrawn[1]) : 0.0;
}
BENCHMARK(BM_LawnFrame)
    ->ArgNames({"quality"})
    ->Arg(-1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Regrowing the blades around the camera on the lawn (processor time).
void BM_GrowBlades(benchmark::State& state) {
  LawnFrame& frame = TheFrame();
  const int quality = static_cast<int>(state.range(0));
  std::vector<GrassBlade> blades[kGrassLevels];
  const std::vector<const Region*> areas = {frame.lawn.get()};
  for (auto _ : state) {
    GrassMap::GrowBlades(areas, &frame.terrain->Grid(), {kLot / 2, 60, kLot / 2},
                         GrassMap::BladeSpacing(quality), GrassMap::BladeBudget(quality), blades);
    benchmark::DoNotOptimize(blades[0].data());
  }
  state.counters["blades"] = static_cast<double>(blades[0].size() + blades[1].size());
}
BENCHMARK(BM_GrowBlades)
    ->ArgNames({"quality"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(
      argc, argv, [] { caldrix::FrameHolder().reset(); }, true);
}
