// Building wide-line strips for 10,000 polylines of 100 points (random walks with turns of every
// size, so every join kind is exercised), side by side with the exact widened outline of the
// foundation on the same input. Counter "points/s": polyline points consumed per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/wideoutline.h"
#include "mesh/plangeometry.h"
#include "mesh_ratio.h"

namespace caldrix {
namespace {

// Two benchmarks widen the same seeded random walks, one with BuildWideLineGeom and one with
// BuildWideOutline. Each builds its walks before the timed loop, passes them one by one in every
// iteration with the same 4.0f, and ends in Report, so the two rates differ only by the work per
// point. The walks lie in the plane y = 0 and start at the origin.
constexpr int kPointsPerLine = 100;

std::vector<std::vector<Point3>> Walks(int64_t count) {
  std::mt19937 random(56);
  std::uniform_real_distribution<float> turn(-2.5f, 2.5f);
  std::uniform_real_distribution<float> step(5.0f, 40.0f);
  std::vector<std::vector<Point3>> walks(static_cast<size_t>(count));
  for (std::vector<Point3>& walk : walks) {
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    walk.reserve(kPointsPerLine);
    for (int i = 0; i < kPointsPerLine; ++i) {
      walk.push_back({x, 0.0f, z});
      heading += turn(random);
      const float length = step(random);
      x += length * std::cos(heading);
      z += length * std::sin(heading);
    }
  }
  return walks;
}

void Report(benchmark::State& state, int64_t lines) {
  // The counter takes the points of one iteration, and the library multiplies by the iterations
  // and divides by the time: 10,000 lines give 1,000,000 points.
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(lines * kPointsPerLine),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WideLine_Ours(benchmark::State& state) {
  const std::vector<std::vector<Point3>> walks = Walks(state.range(0));
  // An untimed check that corner values 0, 1 and 2 each yield a strip. It reads walks[0], so the
  // count must be at least 1.
  for (int corner = 0; corner < 3; ++corner) {
    LineStyle style{1, 4.0f, corner, 0, 0xFFFFFFFF};
    if (BuildWideLineGeom(style, {walks[0]}, false, kKeepHeight, 0).IsEmpty()) {
      state.SkipWithError("no strip");
      return;
    }
  }
  const LineStyle style{1, 4.0f, 0, 0, 0xFFFFFFFF};
  for (auto _ : state) {
    for (const std::vector<Point3>& walk : walks) {
      const WideLineGeometry strip = BuildWideLineGeom(style, {walk}, false, kKeepHeight, 0);
      benchmark::DoNotOptimize(strip.vertices.data());
    }
  }
  Report(state, state.range(0));
}

void BM_WideLine_WideOutline(benchmark::State& state) {
  const std::vector<std::vector<Point3>> walks = Walks(state.range(0));
  // One entry per point of a walk, all zero.
  const std::vector<uint8_t> roundCorners(kPointsPerLine, 0);
  std::vector<std::vector<Point3>> outlines;
  std::vector<Point3> along, against;
  for (auto _ : state) {
    for (const std::vector<Point3>& walk : walks) {
      BuildWideOutline(walk, 4.0f, roundCorners, outlines, along, against, false);
      benchmark::DoNotOptimize(outlines.data());
    }
  }
  Report(state, state.range(0));
}

BENCHMARK(BM_WideLine_Ours)
    ->Name("WideLine/Caldrix")
    ->Arg(bench::Workload<int64_t>(10000, 100))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideLine_WideOutline)
    ->Name("WideLine/WideOutline")
    ->Arg(bench::Workload<int64_t>(10000, 100))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
