// Tessellation of long curved outlines: automatic smooth points, arc points and the polyline
// built from a curve with ids, at growing point counts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "benchmain.h"
#include "foundation/curves/curve.h"
#include "foundation/polylines/polyline.h"

namespace caldrix {
namespace {

// A closed wavy ring of `count` points (radius about 5000 inches, fixed seed), every point of
// the given type, tangents computed.
Curve MakeOutline(int count, int type) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  std::vector<Point3> positions(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    const float radius = 5000.0f + 400.0f * std::sin(angle * 7.0f) + jitter(random) * 50.0f;
    positions[static_cast<size_t>(i)] = {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
  }
  const std::vector<int32_t> types(static_cast<size_t>(count), type);
  Curve curve;
  if (!curve.SetPoints(positions, &types, true)) std::abort();
  return curve;
}

// Every segment contributes at least its start point, and the result stays near the ring.
void Verify(benchmark::State& state, const Curve& curve, const std::vector<Point3>& out) {
  bool ok = out.size() >= curve.points.size();
  for (const Point3& p : out) {
    const float r = std::hypot(p.x, p.z);
    ok = ok && r > 4000.0f && r < 6000.0f;
  }
  if (!ok) state.SkipWithError("tessellation result out of shape");
}

// Adaptive tessellation with the default settings, of an outline of automatic smooth points
// (cubic segments) or of arc points (circle pieces).
template <int kType>
void BM_Tessellate(benchmark::State& state) {
  const Curve curve = MakeOutline(static_cast<int>(state.range(0)), kType);
  std::vector<Point3> out;
  curve.Tessellate(out);
  Verify(state, curve, out);
  for (auto _ : state) {
    curve.Tessellate(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["points_out"] = static_cast<double>(out.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_Tessellate, CurvePoint::kAutoSmooth)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Tessellate, CurvePoint::kArc)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

// What an outline update does: the polyline with per-vertex records, then its measures.
void BM_BuildPolylineWithIds(benchmark::State& state) {
  const Curve curve = MakeOutline(static_cast<int>(state.range(0)), CurvePoint::kAutoSmooth);
  Polyline polyline;
  polyline.BuildFromCurve(curve, 0, true);
  Verify(state, curve, polyline.points);
  if (polyline.vertexInfo.size() != polyline.points.size()) {
    state.SkipWithError("one record per point expected");
  }
  for (auto _ : state) {
    polyline.BuildFromCurve(curve, 0, true);
    benchmark::DoNotOptimize(polyline.GetLength());
    benchmark::DoNotOptimize(polyline.GetBounds());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildPolylineWithIds)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
