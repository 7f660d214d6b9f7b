// Rebuilding a pool coping: a closed wavy outline of 500 points (a kidney-like ring whose radius
// swings by a tenth) built by the coping builder with each coping kind, a tile band and a
// bottom, as a pool decking does on every edit. The counter "frame" is the rebuild's share of
// a 16 ms frame (1 would take the whole frame).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "benchmain.h"
#include "mesh/copingbuilder.h"

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFrameSeconds = 0.016;

// `count` points on a ring of radius about 300, with the slab on the right of the direction.
std::vector<Point3> WavyRing(int count) {
  std::vector<Point3> ring;
  ring.reserve(count);
  for (int i = 0; i < count; ++i) {
    const double a = kTwoPi * i / count;
    const double r = 300.0 * (1.0 + 0.1 * std::sin(5 * a));
    ring.push_back(
        {static_cast<float>(r * std::sin(a)), 0.0f, static_cast<float>(r * std::cos(a))});
  }
  return ring;
}

void BM_CopingRebuild(benchmark::State& state) {
  const int count = static_cast<int>(state.range(1));
  const std::vector<std::vector<Point3>> outlines = {WavyRing(count)};
  const std::vector<std::vector<uint8_t>> flags = {std::vector<uint8_t>(count, 1)};
  const std::vector<std::vector<uint8_t>> corners = {std::vector<uint8_t>(count, 0)};
  CopingOptions options;
  options.thickness = 4;
  options.kind = static_cast<StripKind>(state.range(0));
  options.copingWidth = 12;
  options.copingHeight = 2;
  options.copingOverhang = 1;
  options.addTile = true;
  options.tileHeight = 6;
  options.addBottom = true;
  const CopingBuilder builder;
  std::vector<std::vector<Point3>> outer, inner;
  int64_t triangles = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MeshList surface, walls, coping, tiles;
    builder.Build(surface, walls, coping, tiles, outlines, flags, corners, options, outer, inner);
    triangles = 0;
    for (const MeshList* list : {&surface, &walls, &coping, &tiles}) {
      for (const auto& mesh : *list) triangles += mesh->IndexCount() / 3;
    }
    benchmark::DoNotOptimize(triangles);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  if (triangles == 0) state.SkipWithError("the coping built nothing");
  state.counters["triangles"] = static_cast<double>(triangles);
  // Wall time per rebuild, as the frame sees it.
  state.counters["frame"] = elapsed.count() /
                            static_cast<double>(std::max<int64_t>(state.iterations(), 1)) /
                            kFrameSeconds;
}

// Kinds: 1 Flat, 2 Bullnose, 4 Rough cut.
BENCHMARK(BM_CopingRebuild)
    ->ArgNames({"kind", "points"})
    ->Args({1, 500})
    ->Args({2, 500})
    ->Args({4, 500})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
