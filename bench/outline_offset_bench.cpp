// Outline offsets beside Clipper's (when it is linked in), on the same smooth closed outlines of
// 100 to 100,000 points. The jobs are the same, the means differ, and the names say which is
// which:
// - "WavefrontOffsetOut|In": a closed outline offset outward or inward without loops. Ours moves
//   each vertex along its mitre at the speed that keeps it on both offset lines and drops the
//   vertices whose segment collapses (one point per input point, no boolean); Clipper offsets
//   every edge with mitred joins and unions the pieces. Both give the loop-free offset outline,
//   checked equal in area.
// - "CurveOffsetAndFit": ours offsets a closed curve of corners whole (tessellation, joins,
//   boundary trace) and fits an editable curve to the result, more work than Clipper's
//   offset-and-union, which is all it is paired with.
// Each case checks the area of its result once before it is timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/curves/curve.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/polylines/polylineoffset.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace caldrix {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Offsets in inches: a tenth of the outline's smallest radius.
constexpr float kDistance = 5.0f;

// A smooth wobbly outline of `count` points, radii between about 50 and 100, anticlockwise in
// x right, z up (facing down): a tessellated ground outline. Its left side is its inside.
std::vector<Point3> Blob(int64_t count) {
  std::vector<Point3> points;
  for (int64_t i = 0; i < count; ++i) {
    const double a = 2.0 * kPi * static_cast<double>(i) / static_cast<double>(count);
    const double r = 75.0 + 15.0 * std::sin(3.0 * a + 0.3) + 8.0 * std::sin(7.0 * a + 0.6);
    points.push_back(
        {static_cast<float>(r * std::cos(a)), 0.0f, static_cast<float>(r * std::sin(a))});
  }
  return points;
}

double Area(const std::vector<Point3>& points) { return std::abs(GetPolygonAreaXZ(points)); }

// Outward grows the blob: to the right of its direction of travel, a negative distance.
std::vector<Point3> OffsetPolyline(const std::vector<Point3>& blob, bool outward) {
  PolylineOffset offset(32.0);
  offset.Compute(blob, outward ? -kDistance : kDistance, true);
  std::vector<Point3> out;
  offset.GetOffsetPoints(out);
  return out;
}

Curve CornerCurve(const std::vector<Point3>& blob) {
  Curve curve;
  curve.SetPoints(blob, nullptr, true);
  for (CurvePoint& p : curve.points) {
    p.type = CurvePoint::kCorner;
    p.handleIn = p.handleOut = p.position;
  }
  return curve;
}

double CurveArea(const Curve& curve) {
  std::vector<Point3> outline;
  curve.Tessellate(outline);
  return Area(outline);
}

void PolylineCaldrix(benchmark::State& state, bool outward) {
  const std::vector<Point3> blob = Blob(state.range(0));
  std::vector<Point3> out = OffsetPolyline(blob, outward);
  if (out.size() != blob.size() || !(Area(out) > 0)) {
    state.SkipWithError("polyline offset failed");
    return;
  }
  for (auto _ : state) {
    out = OffsetPolyline(blob, outward);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["area"] = Area(out);
}
BENCHMARK_CAPTURE(PolylineCaldrix, outward, true)
    ->Name("WavefrontOffsetOut/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PolylineCaldrix, inward, false)
    ->Name("WavefrontOffsetIn/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

void CurveCaldrix(benchmark::State& state) {
  const Curve source = CornerCurve(Blob(state.range(0)));
  Curve curve = source;
  if (!curve.Offset(kDistance, false) || !(CurveArea(curve) > CurveArea(source))) {
    state.SkipWithError("curve offset failed");
    return;
  }
  for (auto _ : state) {
    curve = source;
    benchmark::DoNotOptimize(curve.Offset(kDistance, false));
  }
  state.counters["points"] = static_cast<double>(curve.points.size());
  state.counters["area"] = CurveArea(curve);
}
BENCHMARK(CurveCaldrix)
    ->Name("CurveOffsetAndFit/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CLIPPER
// Clipper works on integers: ten-thousandths of an inch.
constexpr double kClipperScale = 10000.0;

ClipperLib::Path ToClipper(const std::vector<Point3>& points) {
  ClipperLib::Path path;
  for (const Point3& p : points) {
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.z * kClipperScale))});
  }
  return path;
}

double ClipperArea(const ClipperLib::Paths& paths) {
  double area = 0;
  for (const auto& path : paths) area += ClipperLib::Area(path);
  return std::abs(area) / (kClipperScale * kClipperScale);
}

bool CloseTo(double a, double b, double relative) {
  return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// The same mitre limit as ours: 32 times the distance.
void ClipperOffset(const ClipperLib::Path& path, double distance, ClipperLib::Paths& solution) {
  ClipperLib::ClipperOffset offset(32.0);
  offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  offset.Execute(solution, distance * kClipperScale);
}

void Clipper(benchmark::State& state, bool outward, bool againstCurve) {
  const std::vector<Point3> blob = Blob(state.range(0));
  const ClipperLib::Path path = ToClipper(blob);
  const double distance = outward ? kDistance : -kDistance;
  ClipperLib::Paths solution;
  ClipperOffset(path, distance, solution);
  double ours = 0;
  if (againstCurve) {
    Curve curve = CornerCurve(blob);
    curve.Offset(kDistance, false);
    ours = CurveArea(curve);
  } else {
    ours = Area(OffsetPolyline(blob, outward));
  }
  if (!CloseTo(ClipperArea(solution), ours, 1e-3)) {
    state.SkipWithError("Clipper's offset differs from ours");
    return;
  }
  for (auto _ : state) {
    ClipperOffset(path, distance, solution);
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["area"] = ClipperArea(solution);
}
BENCHMARK_CAPTURE(Clipper, outward, true, false)
    ->Name("WavefrontOffsetOut/Clipper")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Clipper, inward, false, false)
    ->Name("WavefrontOffsetIn/Clipper")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Clipper, curve, true, true)
    ->Name("CurveOffsetAndFit/Clipper")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
