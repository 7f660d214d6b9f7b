// A camera tour's frame list: a closed tour of 100 stops round a garden (each stop aimed at
// the middle, a hold at every tenth, a dissolve at every twenty-fifth) built at 30 and at 60
// frames a second. Frames built per second are reported beside the time.
#include <cmath>
#include <cstdio>
#include <vector>

#include "animation/tervalocam.h"
#include "benchmain.h"
#include "objects/sceneservices.h"

namespace caldrix {
namespace {

void BuildTourFrames(benchmark::State& state) {
  BasicSceneServices services;
  SetSceneServices(&services);
  const int stops = bench::Workload(100, 20);
  std::vector<Point3> points;
  for (int i = 0; i < stops; ++i) {
    const float a = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(stops);
    // A wavy ring about 80 feet across.
    const float r = 480.0f + 60.0f * std::sin(5.0f * a);
    points.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
  }
  TervaloCam tour(ObjectRef{});
  tour.InitFromPoints(points, std::vector<int32_t>(points.size(), 1), true);
  CurvePointList& path = tour.path.curves[0]->points;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i % 10 == 0) path[i].data[TervaloCam::kHoldSlot] = 1.0f;
    if (i % 25 == 12) path[i].data[TervaloCam::kTransitionSlot] = 2.0f;
  }
  tour.Update();
  tour.frameRate = static_cast<float>(state.range(0));
  int64_t frames = 0;
  for (auto _ : state) {
    tour.builtFrameRate = 0.0f;
    frames = tour.BuildFrames();
    benchmark::DoNotOptimize(frames);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["frames_per_s"] = benchmark::Counter(
      static_cast<double>(frames) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  SetSceneServices(nullptr);
}

BENCHMARK(BuildTourFrames)
    ->Name("TourBuildFrames/caldrix")
    ->Arg(30)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
