// Joining holes into an outline (Polyline::MergeHoles): a wobbly outline with holes of 200
// points laid out on a grid inside it, every vertex a bridge candidate. The answer is checked
// once before timing: every hole joined, each curve recovered whole.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "benchmain.h"
#include "foundation/polylines/polyline.h"

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kHolePoints = 200;

Polyline WobblyRing(std::mt19937& random, float cx, float cz, float radius, int count,
                    bool clockwise) {
  std::uniform_real_distribution<float> wobble(0.9f, 1.0f);
  Polyline ring;
  ring.closed = true;
  for (int i = 0; i < count; ++i) {
    const double a = (clockwise ? -kTwoPi : kTwoPi) * i / count;
    const float r = radius * wobble(random);
    ring.points.push_back(
        {cx + r * static_cast<float>(std::cos(a)), 0.0f, cz + r * static_cast<float>(std::sin(a))});
  }
  return ring;
}

// An outline of `outerPoints` about the origin and `holeCount` holes on a square grid inside
// the square inscribed in it.
void MakeInput(int outerPoints, int holeCount, Polyline& outer, std::vector<Polyline>& holes) {
  std::mt19937 random(2024);
  constexpr float kRadius = 1000.0f;
  outer = WobblyRing(random, 0, 0, kRadius, outerPoints, false);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holeCount))));
  const float span = kRadius * 1.2f;  // inside the inscribed square of side 1.41 radii
  const float pitch = span / side;
  holes.clear();
  for (int h = 0; h < holeCount; ++h) {
    const float cx = -span / 2 + pitch * (h % side + 0.5f);
    const float cz = -span / 2 + pitch * (h / side + 0.5f);
    holes.push_back(WobblyRing(random, cx, cz, pitch * 0.3f, kHolePoints, true));
  }
}

void MergeHoles(benchmark::State& state) {
  const int outerPoints = static_cast<int>(state.range(0));
  const int holeCount = static_cast<int>(state.range(1));
  Polyline outer;
  std::vector<Polyline> holes;
  MakeInput(outerPoints, holeCount, outer, holes);
  std::vector<Polyline*> list;
  for (Polyline& hole : holes) list.push_back(&hole);

  Polyline merged = outer;
  merged.MergeHoles(list);
  std::vector<std::vector<Point3>> curves;
  merged.SplitByCurve(curves);
  if (merged.points.size() != outer.points.size() + holes.size() * (kHolePoints + 2) ||
      curves.size() != holes.size() + 1) {
    state.SkipWithError("holes were not joined");
    return;
  }
  for (auto _ : state) {
    merged = outer;
    merged.MergeHoles(list);
    benchmark::DoNotOptimize(merged.points.data());
  }
  state.counters["points"] = static_cast<double>(merged.points.size());
}
// Outer points and holes; the smoke run leaves out the million points.
void MergeCases(benchmark::internal::Benchmark* b) {
  b->Args({1000, 5})->Args({4000, 20})->Args({16000, 80});
  if (!bench::Smoke()) b->Args({1000000, 1000});
}
BENCHMARK(MergeHoles)->Apply(MergeCases)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
