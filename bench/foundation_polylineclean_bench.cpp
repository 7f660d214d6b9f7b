// Polyline cleaning on a noisy line (a slow wave with jitter of up to 0.3), 100 to 100,000
// points:
// - SimplifyPolyline (tolerance 0.5) beside Boost.Geometry's Douglas-Peucker (when it is linked
//   in). The two do different jobs: ours drops points near the line through their kept
//   neighbours, one after another, so its kept line may stray further than the tolerance; the
//   reference keeps every point within its tolerance of the kept line. The reference is
//   therefore given the deviation ours ends with, so that both keep the same tolerance, and
//   both deviations (the largest distance of a dropped point from the kept line) are printed.
// - ReducePolyline of the line and a copy shifted sideways (the two edges of a strip), and of
//   a straight strip, which it reduces to its two ends.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "foundation/polylines/polylineclean.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#endif

namespace caldrix {
namespace {

constexpr float kTolerance = 0.5f;
constexpr float kNoSpan = 9999999.0f;

std::vector<Point3> NoisyLine(int64_t points) {
  std::mt19937 random(4242);
  std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
  std::vector<Point3> line;
  line.reserve(points);
  for (int64_t i = 0; i < points; ++i) {
    const float x = static_cast<float>(i);
    line.push_back({x, 0.0f, 40.0f * std::sin(x * 0.01f) + jitter(random)});
  }
  return line;
}

double SegmentDistance(const Point3& p, const Point3& a, const Point3& b) {
  const double abx = b.x - a.x, abz = b.z - a.z;
  const double apx = p.x - a.x, apz = p.z - a.z;
  const double length = abx * abx + abz * abz;
  const double t = length > 0 ? std::clamp((apx * abx + apz * abz) / length, 0.0, 1.0) : 0.0;
  return std::hypot(apx - t * abx, apz - t * abz);
}

// The largest distance of an input point from the kept line, the kept points being a subset
// of the input in order (matched by position, x rising along the line).
double Deviation(const std::vector<Point3>& line, const std::vector<Point3>& kept) {
  double worst = 0;
  size_t segment = 0;
  for (const Point3& p : line) {
    while (segment + 2 < kept.size() && kept[segment + 1].x < p.x) ++segment;
    worst = std::max(worst, SegmentDistance(p, kept[segment], kept[segment + 1]));
  }
  return worst;
}

bool KeepsTheEnds(const std::vector<Point3>& line, const std::vector<Point3>& kept) {
  return kept.size() >= 2 && kept.size() < line.size() && kept.front() == line.front() &&
         kept.back() == line.back();
}

// --- Simplification --------------------------------------------------------------------------

void SimplifyCaldrix(benchmark::State& state) {
  const std::vector<Point3> line = NoisyLine(state.range(0));
  std::vector<Point3> points = line;
  SimplifyPolyline(points, false, nullptr, kTolerance, kNoSpan);
  if (!KeepsTheEnds(line, points)) {
    state.SkipWithError("simplification kept the wrong points");
    return;
  }
  const double deviation = Deviation(line, points);
  for (auto _ : state) {
    points = line;  // it works in place; a copy costs a small part of the run
    SimplifyPolyline(points, false, nullptr, kTolerance, kNoSpan);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["kept"] = static_cast<double>(points.size());
  state.counters["deviation"] = deviation;
}
BENCHMARK(SimplifyCaldrix)
    ->Name("Simplify/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_BOOST_GEOMETRY
using BoostPoint = boost::geometry::model::d2::point_xy<double>;
using BoostLine = boost::geometry::model::linestring<BoostPoint>;

void SimplifyBoost(benchmark::State& state) {
  const std::vector<Point3> line = NoisyLine(state.range(0));
  std::vector<Point3> ours = line;
  SimplifyPolyline(ours, false, nullptr, kTolerance, kNoSpan);
  const double tolerance = Deviation(line, ours);
  BoostLine input, output;
  for (const Point3& p : line) input.push_back({p.x, p.z});
  boost::geometry::simplify(input, output, tolerance);
  std::vector<Point3> kept;
  for (const BoostPoint& p : output) {
    kept.push_back({static_cast<float>(p.x()), 0.0f, static_cast<float>(p.y())});
  }
  const double deviation = Deviation(line, kept);
  if (!KeepsTheEnds(line, kept) || deviation > tolerance * (1 + 1e-6)) {
    state.SkipWithError("the reference kept the wrong points");
    return;
  }
  for (auto _ : state) {
    output.clear();
    boost::geometry::simplify(input, output, tolerance);
    benchmark::DoNotOptimize(output.data());
  }
  state.counters["kept"] = static_cast<double>(output.size());
  state.counters["deviation"] = deviation;
}
BENCHMARK(SimplifyBoost)
    ->Name("Simplify/BoostGeometry")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
#endif

// --- Reduction of two parallel lines -----------------------------------------------------------

// Times ReducePolyline of a and b (it works in place: a copy of both costs a small part of the
// run), after checking its result with `check`; returns the number of points kept, or -1 after
// skipping the benchmark.
template <typename Check>
double TimeReduction(benchmark::State& state, const std::vector<Point3>& a,
                     const std::vector<Point3>& b, Check check) {
  std::vector<Point3> ra = a, rb = b;
  ReducePolyline(ra, rb, false, nullptr, kTolerance, kNoSpan, nullptr);
  if (ra.size() != rb.size() || !check(ra)) {
    state.SkipWithError("reduction kept the wrong points");
    return -1;
  }
  for (auto _ : state) {
    ra = a;
    rb = b;
    ReducePolyline(ra, rb, false, nullptr, kTolerance, kNoSpan, nullptr);
    benchmark::DoNotOptimize(ra.data());
  }
  state.counters["kept"] = static_cast<double>(ra.size());
  return static_cast<double>(ra.size());
}

void Reduce(benchmark::State& state) {
  const std::vector<Point3> a = NoisyLine(state.range(0));
  std::vector<Point3> b = a;
  for (Point3& p : b) p.z += 3.0f;
  double deviation = 0;
  if (TimeReduction(state, a, b, [&](const std::vector<Point3>& kept) {
        deviation = Deviation(a, kept);
        return KeepsTheEnds(a, kept);
      }) >= 0) {
    state.counters["deviation"] = deviation;
  }
}
BENCHMARK(Reduce)
    ->Name("ReducePolyline")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

// The two edges of a straight strip, sampled every unit along a slanted line (its points
// rounded to float, so not exactly in line): one span from end to end.
void ReduceStraight(benchmark::State& state) {
  const int64_t count = state.range(0);
  std::vector<Point3> a, b;
  a.reserve(count);
  b.reserve(count);
  const float dx = std::cos(0.3f), dz = std::sin(0.3f);
  for (int64_t i = 0; i < count; ++i) {
    const float s = static_cast<float>(i);
    a.push_back({100.0f + s * dx, 0.0f, 50.0f + s * dz});
    b.push_back({100.0f + s * dx - 3.0f * dz, 0.0f, 50.0f + s * dz + 3.0f * dx});
  }
  TimeReduction(state, a, b, [&](const std::vector<Point3>& kept) {
    return kept.size() == 2 && kept.front() == a.front() && kept.back() == a.back();
  });
}
BENCHMARK(ReduceStraight)
    ->Name("ReducePolyline/straight")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
