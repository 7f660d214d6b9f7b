// Building the vertices of a wide interface line in pixels (BuildScreenWideStrip: thinning,
// joins, batches of 500) for 10^3 to 10^6 points of a wavy line with every kind of join,
// beside the floor: writing the same number of vertex bytes into the same batches and handing
// them to the same sink. The console prints the ratio (how many times the floor the building
// costs).

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "benchmain.h"
#include "mesh_ratio.h"
#include "render/shaders/lines/planlinedrawing.h"

namespace caldrix {
namespace {

// A wavy line whose turns run from straight through mitred to reversals.
std::vector<Point2> WavyLine(size_t count) {
  std::vector<Point2> points;
  points.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i);
    points.push_back({t * 3.0f, 40.0f * std::sin(t * 0.05f) + ((i % 97) == 0 ? 30.0f : 0.0f)});
  }
  return points;
}

size_t StripVertices(const std::vector<Point2>& points) {
  size_t total = 0;
  BuildScreenWideStrip(points.data(), points.size(), 4.0f, false,
                       [&](const ScreenLineVertex*, size_t n) { total += n; });
  return total;
}

void WideStripOurs(benchmark::State& state) {
  const std::vector<Point2> points = WavyLine(static_cast<size_t>(state.range(0)));
  const size_t expected = StripVertices(points);
  if (expected < points.size() * 2) {
    state.SkipWithError("the band has fewer vertices than two a point");
    return;
  }
  float sum = 0.0f;
  const ScreenStripSink sink = [&](const ScreenLineVertex* v, size_t n) { sum += v[n - 1].u; };
  for (auto _ : state) {
    BuildScreenWideStrip(points.data(), points.size(), 4.0f, false, sink);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(expected * sizeof(ScreenLineVertex)));
}

// The same vertex count written into a batch of 500 and handed on, with nothing computed.
void WideStripFloor(benchmark::State& state) {
  const std::vector<Point2> points = WavyLine(static_cast<size_t>(state.range(0)));
  const size_t expected = StripVertices(points);
  std::array<ScreenLineVertex, kLineBatchVertices> batch;
  float sum = 0.0f;
  const ScreenStripSink sink = [&](const ScreenLineVertex* v, size_t n) { sum += v[n - 1].u; };
  for (auto _ : state) {
    size_t filled = 0;
    for (size_t i = 0; i < expected; ++i) {
      const Point2& p = points[(i / 2) % points.size()];
      batch[filled++] = {p.x, p.y, static_cast<float>(i & 1), p.x};
      if (filled == batch.size()) {
        sink(batch.data(), filled);
        filled = 0;
      }
    }
    if (filled > 0) sink(batch.data(), filled);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(expected * sizeof(ScreenLineVertex)));
}

void Sizes(benchmark::internal::Benchmark* b) {
  bench::SizeCases(b, {1000, 10000, 100000, 1000000}, 10000);
}

BENCHMARK(WideStripOurs)->Name("WideStrip/Caldrix")->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(WideStripFloor)
    ->Name("WideStrip/VertexWrites")
    ->Apply(Sizes)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
