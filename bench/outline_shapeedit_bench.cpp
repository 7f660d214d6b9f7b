// Point editing on large outlines: rebuilding a 10,000-point outline with point ids, picking
// its points from a view above, and rounding up to 10,000 corners, fresh or already rounded.
// Each case checks its result once before it is timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "outline/shape.h"

namespace caldrix {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A closed wobbly outline of `count` corner and smooth points, radius about 1000.
void MakeOutline(Shape& shape, int64_t count) {
  std::vector<Point3> points;
  std::vector<int32_t> types;
  for (int64_t i = 0; i < count; ++i) {
    const double a = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(count);
    const double r = 1000.0 + 80.0 * std::sin(9.0 * a);
    points.push_back(
        {static_cast<float>(r * std::cos(a)), 0.0f, static_cast<float>(r * std::sin(a))});
    types.push_back(i % 2 == 0 ? CurvePoint::kCorner : CurvePoint::kAutoSmooth);
  }
  shape.SetFromPoints(Matrix::Identity, points, types, true);
}

// One pixel per world unit seen from above, depth from y = 5000 down to y = -5000.
ScreenView TopView() {
  ScreenView view;
  view.viewRect = {0, 0, 2400, 2400};
  Matrix& m = view.viewProjection;
  m.m[0][0] = 1.0f / 1200.0f;
  m.m[1][1] = 0.0f;
  m.m[1][2] = -0.0001f;
  m.m[2][1] = 1.0f / 1200.0f;
  m.m[2][2] = 0.0f;
  m.m[3][2] = 0.5f;
  return view;
}

void BM_UpdatePolyline(benchmark::State& state) {
  Shape shape;
  MakeOutline(shape, state.range(0));
  shape.UpdatePolyline(0, 0.0f);
  if (shape.outline.points.size() < static_cast<size_t>(state.range(0))) {
    state.SkipWithError("outline lost points");
    return;
  }
  for (auto _ : state) {
    shape.UpdatePolyline(0, 0.0f);
    benchmark::DoNotOptimize(shape.outline.points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdatePolyline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PickPointsAndHandles(benchmark::State& state) {
  Shape shape;
  MakeOutline(shape, state.range(0));
  const Point3 target = shape.curves[0]->points[3].position;
  const ScreenView view = TopView();
  {
    PickRecord pick({target.x, 5000, target.z + 0.1f}, {target.x, -5000, target.z + 0.1f}, 0);
    shape.PickPointsAndHandles(pick, view, nullptr);
    if (!pick.hit || SubObjectId::PointIndex(pick.subObjectId) != 3) {
      state.SkipWithError("pick missed its point");
      return;
    }
  }
  for (auto _ : state) {
    PickRecord pick({target.x, 5000, target.z + 0.1f}, {target.x, -5000, target.z + 0.1f}, 0);
    shape.PickPointsAndHandles(pick, view, nullptr);
    benchmark::DoNotOptimize(pick.subObjectId);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PickPointsAndHandles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A star of `count` corners, every corner selected.
void MakeStar(Shape& shape, int64_t count) {
  std::vector<Point3> points;
  for (int64_t i = 0; i < count; ++i) {
    const double a = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(count);
    const double r = i % 2 == 0 ? 1000.0 : 900.0;
    points.push_back(
        {static_cast<float>(r * std::cos(a)), 0.0f, static_cast<float>(r * std::sin(a))});
  }
  shape.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), true);
  for (int64_t i = 0; i < count; ++i) {
    shape.SelectPoint(SubObjectId::Make(static_cast<int>(i), 0), true);
  }
}

// Rounds every selected corner of `start` with radius `radius` on a fresh copy each time (the
// copy is timed too: the fillet tool rounds a copy of the start outline at every step).
void RoundCopies(benchmark::State& state, const Shape& start, float radius, size_t atLeast) {
  Shape shape;
  shape.CopyFrom(start, 0);
  shape.RoundCorners(radius, false, false);
  if (shape.curves[0]->points.size() < atLeast) {
    state.SkipWithError(
        ("corners not rounded: " + std::to_string(shape.curves[0]->points.size())).c_str());
    return;
  }
  for (auto _ : state) {
    shape.CopyFrom(start, 0);
    shape.RoundCorners(radius, false, false);
    benchmark::DoNotOptimize(shape.curves[0]->points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every corner of a star rounded with radius 1.
void BM_RoundCorners(benchmark::State& state) {
  Shape start;
  MakeStar(start, state.range(0));
  RoundCopies(state, start, 1.0f, static_cast<size_t>(3 * state.range(0)));
}
BENCHMARK(BM_RoundCorners)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The star's corners rounded with radius 1, then rounded again with radius 2: each fillet is
// recognised, taken back to its corner and replaced.
void BM_RoundRoundedCorners(benchmark::State& state) {
  Shape start;
  MakeStar(start, state.range(0));
  start.RoundCorners(1.0f, false, false);
  RoundCopies(state, start, 2.0f, static_cast<size_t>(3 * state.range(0)));
}
BENCHMARK(BM_RoundRoundedCorners)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
