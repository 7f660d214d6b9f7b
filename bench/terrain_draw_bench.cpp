// The ground of a 6000 x 6000 lot (16 x 16 tiles) in a 960 x 600 perspective frame on the
// software device: whole frames (queueing, the tile programs, lighting and the effects, until
// the GPU is idle), for flat ground and for rolling hills, with the triangles and tiles drawn.
// Geomipmapping draws a flat tile with 32 triangles; "flat32" is that figure for the tiles
// drawn and "ratio" our triangles over it; the frame without the ground gives the rest of the
// frame's cost. The machine's load is printed with the figures.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "benchframe.h"
#include "benchmain.h"
#include "persist/settings.h"
#include "render/device/device.h"
#include "render/framerender.h"
#include "render/shaders/terrain/tileshaders.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

// The picture's size; a quarter of each side in the smoke run.
const int kWidth = bench::PictureSide(960);
const int kHeight = bench::PictureSide(600);
constexpr float kLot = 6000.0f;

struct GroundFrame : bench::BenchFrame {
  GroundFrame() : BenchFrame(kWidth, kHeight, bench::WithRegistries()) {
    RenderPassParams params = Perspective(10.0f, 48000.0f);
    bench::LookAt(params, {kLot / 2, 700, -1200}, {kLot / 2, 0, kLot / 2}, {0, 1, 0});
    params.fieldOfView = 1.0f;
    Use(params);
    terrain = std::make_unique<Terrain>(ObjectRef{});
    settings.TerrainResIndex = 0;
    terrain->Rebuild(kLot, kLot, settings);
    SetFrameQueue([this] { terrain->Draw(); });
  }
  ~GroundFrame() {
    SetFrameQueue(nullptr);
    terrain.reset();
  }

  // Flat ground, or hills up to 10 units high with steeper ripples in one corner.
  void Shape(bool hills) {
    TerrainGrid& grid = terrain->Grid();
    for (int32_t row = 0; row < grid.VertsZ(); ++row) {
      for (int32_t col = 0; col < grid.VertsX(); ++col) {
        const float x = static_cast<float>(col) * grid.CellSizeX();
        const float z = static_cast<float>(row) * grid.CellSizeZ();
        float h = 0.0f;
        if (hills) {
          h = 10.0f * std::sin(x / 700.0f) * std::sin(z / 900.0f);
          if (x < 1500 && z < 1500) h += 8.0f * std::sin(x / 20.0f) * std::cos(z / 25.0f);
        }
        grid.Heights()[grid.Index(col, row)] = h;
      }
    }
    grid.UpdateHeightRange();
    grid.ComputeNormals(!hills);
    terrain->BuildTiles({0, 0, grid.CellsX(), grid.CellsZ()}, !hills);
  }

  Settings settings;
  std::unique_ptr<Terrain> terrain;
};

std::unique_ptr<GroundFrame>& FrameHolder() {
  static std::unique_ptr<GroundFrame> frame;
  return frame;
}

GroundFrame& TheFrame() {
  if (!FrameHolder()) FrameHolder() = std::make_unique<GroundFrame>();
  return *FrameHolder();
}

// 0 flat ground, 1 hills, 2 the same frame without the ground (the rest of the frame's cost).
void BM_GroundFrame(benchmark::State& state) {
  GroundFrame& frame = TheFrame();
  frame.Shape(state.range(0) == 1);
  GroundFrame* shown = &frame;
  SetFrameQueue([shown, &state] {
    if (state.range(0) != 2) shown->terrain->Draw();
  });
  if (!frame.TimeFrames(state, nullptr, 0xFF808080u)) return;
  const TileParentShader* tiles = GetTileParentShader();
  const double drawn = tiles ? static_cast<double>(tiles->itemsDrawn) : 0.0;
  const double triangles = tiles ? static_cast<double>(tiles->trianglesDrawn) : 0.0;
  state.counters["tiles"] = drawn;
  state.counters["triangles"] = triangles;
  state.counters["flat32"] = drawn * 32.0;
  state.counters["ratio"] = drawn > 0.0 ? triangles / (drawn * 32.0) : 0.0;
  state.counters["lotTiles"] = static_cast<double>(frame.terrain->Tiles().size());
}
BENCHMARK(BM_GroundFrame)
    ->ArgNames({"ground"})
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  return caldrix::bench::MainWithPrivateCache(
      argc, argv, [] { caldrix::FrameHolder().reset(); }, true);
}
