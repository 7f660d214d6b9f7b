// Outline merging and widening beside Clipper (when it is linked in), on the same inputs: 1,000
// to 1,000,000 points for merging (the largest size takes seconds per run, Clipper's longer:
// filter it out for a quick look), 100 to 100,000 for widening. Merging unions blobs scattered at
// coverage 1 (their areas add up to about the field's) and 3 (three deep on average). Each case
// checks its answer once before it is timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "benchmain.h"
#include "foundation/polylines/wideoutline.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace caldrix {
namespace {

using Contours = std::vector<std::vector<Point3>>;

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlobPoints = 50;
constexpr float kBlobRadius = 100.0f;
constexpr float kHalfWidth = 6.0f;

// Star-shaped blobs of 50 points each, wound for positive winding about +Y, scattered so that
// neighbours overlap: `points` in all, their areas adding up to about `coverage` times the
// field's.
Contours Blobs(int64_t points, int64_t coverage) {
  const int count = std::max<int>(2, static_cast<int>(points / kBlobPoints));
  const float field = kBlobRadius * 1.6f * std::sqrt(static_cast<float>(count)) /
                      std::sqrt(static_cast<float>(coverage));
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> place(0.0f, field);
  std::uniform_real_distribution<float> wobble(0.7f, 1.0f);
  Contours blobs(count);
  for (auto& blob : blobs) {
    const float cx = place(random), cz = place(random);
    for (int i = 0; i < kBlobPoints; ++i) {
      // Decreasing angle: anticlockwise about +Y in this chart.
      const double a = -2.0 * kPi * i / kBlobPoints;
      const float r = kBlobRadius * wobble(random);
      blob.push_back({cx + r * static_cast<float>(std::cos(a)), 0.0f,
                      cz + r * static_cast<float>(std::sin(a))});
    }
  }
  return blobs;
}

// A meandering open path of `points` points with steps of 10 and gentle turns.
std::vector<Point3> Meander(int64_t points) {
  std::mt19937 random(777);
  std::uniform_real_distribution<float> turn(-0.35f, 0.35f);
  std::vector<Point3> path;
  float heading = 0.0f, x = 0.0f, z = 0.0f;
  for (int64_t i = 0; i < points; ++i) {
    path.push_back({x, 0.0f, z});
    heading += turn(random);
    x += 10.0f * std::cos(heading);
    z += 10.0f * std::sin(heading);
  }
  return path;
}

double RegionArea(const Contours& contours) {
  double area = 0;
  for (const auto& c : contours) {
    for (size_t i = 0; i < c.size(); ++i) {
      const Point3& a = c[i];
      const Point3& b = c[(i + 1) % c.size()];
      area -= (static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z) / 2;
    }
  }
  return area;
}

// --- Merging -----------------------------------------------------------------------------------

// Sizes by coverage; the smoke run stops at 10,000 points.
void MergeSizes(benchmark::internal::Benchmark* b) {
  const int64_t largest = bench::Workload<int64_t>(1000000, 10000);
  for (int64_t coverage : {1, 3}) {
    for (int64_t points = 1000; points <= largest; points *= 10) {
      b->Args({points, coverage});
    }
  }
  b->ArgNames({"points", "coverage"})->Unit(benchmark::kMillisecond);
}

void MergeCaldrix(benchmark::State& state) {
  const Contours blobs = Blobs(state.range(0), state.range(1));
  Contours result;
  if (!MergeOutlines(blobs, {}, result) || result.empty() || !(RegionArea(result) > 0)) {
    state.SkipWithError("merge failed");
    return;
  }
  for (auto _ : state) {
    MergeOutlines(blobs, {}, result);
    benchmark::DoNotOptimize(result.data());
  }
  state.counters["contours"] = static_cast<double>(result.size());
  state.counters["area"] = RegionArea(result);
}
BENCHMARK(MergeCaldrix)->Name("Merge/Caldrix")->Apply(MergeSizes);

// --- Widening ------------------------------------------------------------------------------------

void WidenCaldrix(benchmark::State& state) {
  const std::vector<Point3> path = Meander(state.range(0));
  const std::vector<uint8_t> round(path.size(), 0);
  Contours outlines;
  std::vector<Point3> along, against;
  BuildWideOutline(path, 2 * kHalfWidth, round, outlines, along, against, false);
  if (outlines.empty() || along.size() != against.size() || !(RegionArea(outlines) > 0)) {
    state.SkipWithError("widening failed");
    return;
  }
  for (auto _ : state) {
    BuildWideOutline(path, 2 * kHalfWidth, round, outlines, along, against, false);
    benchmark::DoNotOptimize(outlines.data());
  }
  state.counters["area"] = RegionArea(outlines);
}
BENCHMARK(WidenCaldrix)
    ->Name("Widen/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CLIPPER

// The reference's answer checked against ours before timing.
bool CloseTo(double a, double b, double relative) {
  return std::abs(a - b) <= relative * std::max(std::abs(a), std::abs(b));
}

// Clipper works on integers: thousandths of an inch, with z mirrored so that our positive
// winding about +Y is Clipper's positive orientation.
constexpr double kClipperScale = 1000.0;

ClipperLib::Path ToClipper(const std::vector<Point3>& points) {
  ClipperLib::Path path;
  path.reserve(points.size());
  for (const Point3& p : points) {
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                    static_cast<ClipperLib::cInt>(std::llround(-p.z * kClipperScale))});
  }
  return path;
}

double ClipperArea(const ClipperLib::Paths& paths) {
  double area = 0;
  for (const auto& path : paths) area += ClipperLib::Area(path);
  return area / (kClipperScale * kClipperScale);
}

void MergeClipper(benchmark::State& state) {
  const Contours blobs = Blobs(state.range(0), state.range(1));
  ClipperLib::Paths subject;
  for (const auto& blob : blobs) subject.push_back(ToClipper(blob));
  ClipperLib::Paths solution;
  auto run = [&] {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftPositive,
                    ClipperLib::pftPositive);
  };
  run();
  Contours ours;
  MergeOutlines(blobs, {}, ours);
  if (!CloseTo(ClipperArea(solution), RegionArea(ours), 1e-4)) {
    state.SkipWithError("Clipper's union differs from ours");
    return;
  }
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["contours"] = static_cast<double>(solution.size());
  state.counters["area"] = ClipperArea(solution);
}
BENCHMARK(MergeClipper)->Name("Merge/Clipper")->Apply(MergeSizes);

void WidenClipper(benchmark::State& state) {
  const std::vector<Point3> path = Meander(state.range(0));
  const ClipperLib::Path line = ToClipper(path);
  ClipperLib::Paths solution;
  // Arcs as fine as ours: 5-degree steps of the half width.
  const double arcTolerance = kHalfWidth * kClipperScale * (1 - std::cos(2.5 * kPi / 180));
  auto run = [&] {
    ClipperLib::ClipperOffset offset(2.0, arcTolerance);
    offset.AddPath(line, ClipperLib::jtRound, ClipperLib::etOpenButt);
    offset.Execute(solution, kHalfWidth * kClipperScale);
  };
  run();
  Contours ours;
  std::vector<Point3> along, against;
  BuildWideOutline(path, 2 * kHalfWidth, std::vector<uint8_t>(path.size(), 0), ours, along, against,
                   false);
  if (!CloseTo(ClipperArea(solution), RegionArea(ours), 2e-3)) {
    state.SkipWithError("Clipper's offset differs from ours");
    return;
  }
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["area"] = ClipperArea(solution);
}
BENCHMARK(WidenClipper)
    ->Name("Widen/Clipper")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
