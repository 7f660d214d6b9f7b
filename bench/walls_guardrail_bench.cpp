// The rebuild of a guardrail 1000 feet long along a winding road: its posts, blocks, bolt
// heads and the swept rail, with the program's own W-beam profile. The first build is checked
// (posts where the spacing asks, a rail) before the rebuilds are timed; the counters give the
// posts and triangles of one build.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "persist/superfilemgr.h"
#include "walls/guardrail.h"

namespace caldrix {

Guardrail& Road();

namespace {

constexpr float kRoadLength = 12000.0f;

// A road of gentle S-bends along x, sampled every 10 feet: corner points every 120 inches.
std::vector<Point3> WindingRoad() {
  std::vector<Point3> points;
  for (float x = 0.0f; x <= kRoadLength; x += 120.0f)
    points.push_back({x, 0.0f, 600.0f * std::sin(x / 1800.0f)});
  return points;
}

}  // namespace

Guardrail& Road() {
  static Guardrail* guardrail = [] {
    static SuperFileMgr files;
    SetSuperFileMgr(&files);
    if (Guardrail::LoadProfile() != GuardrailProfileStatus::kLoaded) std::abort();
    auto* made = new Guardrail(ObjectRef{});
    const std::vector<Point3> points = WindingRoad();
    made->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    made->Update();
    // Every corner point carries a post, and each run of 120 to 160 inches between them
    // splits into two intervals of the 75-inch spacing.
    if (made->posts.size() != 2 * points.size() - 1 || made->triangleCount == 0) std::abort();
    return made;
  }();
  return *guardrail;
}

namespace {

void GuardrailRebuildCaldrix(benchmark::State& state) {
  Guardrail& guardrail = Road();
  for (auto _ : state) {
    guardrail.MarkDirty(Object::kDirtyFull);
    guardrail.Update();
    benchmark::DoNotOptimize(guardrail.triangleCount);
  }
  state.counters["posts"] = static_cast<double>(guardrail.posts.size());
  state.counters["triangles"] = static_cast<double>(guardrail.triangleCount);
}
BENCHMARK(GuardrailRebuildCaldrix)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const caldrix::Guardrail& guardrail = caldrix::Road();
  std::printf("1000-ft guardrail: %zu posts, %zu triangles\n", guardrail.posts.size(),
              guardrail.triangleCount);
  return caldrix::bench::Main(argc, argv);
}
