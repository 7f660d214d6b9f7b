// Rebuilding paths and patios as the update pass does after a change: a winding path of 200
// centre points with its surface swept along the drawn line, and a bordered patio whose
// outline has 200 points, with the triangles of the result printed beside the time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "benchmain.h"
#include "foundation/polylines/wideoutline.h"
#include "hardscape/path.h"
#include "hardscape/patio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/objectref.h"

namespace caldrix {
namespace {

// The same width goes into the edges built from the centre line and into dirWidth, so the path's
// outline and its drawn line agree.
constexpr float kPathWidth = 48.0f;

// A gentle S-curve: `count` points, 24 inches apart along x.
std::vector<Point3> Winding(int count) {
  // x/900 is the phase in radians: 200 points end at x = 4776, about 5.3 radians and so most of
  // one wave, while 20 points end at x = 456, about 0.5 radians, a single slight bend.
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i) * 24.0f;
    points.push_back({x, 0.0f, 240.0f * std::sin(x / 900.0f)});
  }
  return points;
}

void BM_RebuildPathSurface(benchmark::State& state) {
  const std::vector<Point3> centre = Winding(static_cast<int>(state.range(0)));
  const std::vector<int32_t> types(centre.size(), 0);
  std::vector<Point3> outline;
  std::vector<int32_t> outlineTypes;
  BuildEdgesFromCenterline(centre, types, outline, outlineTypes,
                           std::vector<float>(centre.size(), kPathWidth));
  Path path(ObjectRef{});
  path.shape.SetFromPoints(Matrix::Identity, outline, outlineTypes, true);
  path.dirShape.SetFromPoints(Matrix::Identity, centre, types, false);
  path.dirWidth = kPathWidth;
  path.useDir = true;
  // Setup stays outside the timed loop. Each pass marks the path fully dirty before Update, so
  // that every iteration asks for a whole rebuild and not just the first.
  for (auto _ : state) {
    path.MarkDirty(Object::kDirtyFull);
    path.Update();
    benchmark::DoNotOptimize(path.surfaceModel().Root());
  }
  // Counted once after the timing, on the model the last pass left; zero triangles turns the
  // result into an error, so a rebuild that makes nothing can't pass as a fast one.
  const int triangles = path.surfaceModel().Root()->CountTriangles();
  if (triangles == 0) state.SkipWithError("the path built no surface");
  state.counters["triangles"] = triangles;
}

BENCHMARK(BM_RebuildPathSurface)
    ->ArgNames({"points"})
    ->Arg(200)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

void BM_RebuildPatio(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Point3> outline;
  for (int i = 0; i < count; ++i) {
    // The negative angle sets the direction round the outline, and i stops short of count, so the
    // first point isn't repeated. With 4 points the radii are 300, 260, 300 and 340, giving (300,
    // 0), (0, -260), (-300, 0) and (0, 340) in x and z.
    const float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    const float r = 300.0f + 40.0f * std::sin(5.0f * a);
    outline.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
  }
  Patio patio(ObjectRef{});
  patio.outline.SetFromPoints(Matrix::Identity, outline, std::vector<int32_t>(outline.size(), 0),
                              true);
  patio.outline.SetPointData(Patio::kBorderSlot, 1.0f, true);
  patio.outline.SetPointData(Patio::kCornerSlot, 1.0f, true);
  for (auto _ : state) {
    patio.MarkDirty(Object::kDirtyFull);
    patio.Update();
    benchmark::DoNotOptimize(patio.model().Root());
  }
  const int triangles = patio.model().Root()->CountTriangles();
  if (triangles == 0) state.SkipWithError("the patio built nothing");
  state.counters["triangles"] = triangles;
}

BENCHMARK(BM_RebuildPatio)->ArgNames({"points"})->Arg(200)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
