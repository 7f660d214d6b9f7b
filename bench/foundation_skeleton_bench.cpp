// The straight skeleton of roof outlines from 4 to 1,000 points, with its face lines linked, beside
// CGAL's interior straight skeleton (when it is linked in) on the same outline with one pitch
// for every edge. Each case checks its answer once before it is timed: our faces cover the
// outline, and both skeletons reach the same highest point.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "benchmain.h"
#include "benchskeleton.h"
#include "foundation/math/angles.h"
#include "foundation/skeleton/straightskeleton.h"
#include "mesh_ratio.h"

namespace caldrix {
namespace {

constexpr double kPitch = 30 * kPi / 180;

// A wavy outline round the origin, about 160 inches across, with five dents and noise of up to
// a third of the point spacing (a fixed seed per size), so that it keeps its character from 4
// to 1,000 points; clockwise in the (x, z) chart as the skeleton takes it.
std::vector<CSkeletonPoint> Outline(int64_t count) {
  std::mt19937 random(static_cast<unsigned>(count));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double spacing = 2 * kPi * 80 / static_cast<double>(count);
  std::vector<CSkeletonPoint> outline;
  for (int64_t i = count; i > 0; --i) {
    const double a = (static_cast<double>(i) - 0.4 * unit(random)) * 2 * kPi / count;
    const double r = 80 + 15 * std::sin(5 * a) + spacing / 3 * unit(random);
    outline.push_back({r * std::cos(a), 0.0, r * std::sin(a), kPitch});
  }
  return outline;
}

double ChartArea(const std::vector<DPoint3>& points) {
  double twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const DPoint3& a = points[i];
    const DPoint3& b = points[(i + 1) % points.size()];
    twice += a.x * b.z - b.x * a.z;
  }
  return twice / 2;
}

// The skeleton and its face lines; the highest point, or -1 when the faces do not cover the
// outline.
double BuildRoof(const std::vector<CSkeletonPoint>& outline) {
  std::vector<std::vector<CSkeletonPoint>> contours = {outline};
  CStraightSkeleton skeleton;
  skeleton.MakeSkeleton(contours);
  const std::vector<CSkeletonLine> lines = skeleton.MakeFaceLines(contours[0]);
  if (lines.empty()) return -1;
  double covered = 0;
  double highest = 0;
  std::vector<DPoint3> face;
  for (size_t edge = 0; edge < contours[0].size(); ++edge) {
    if (!WalkSkeletonFace(lines, static_cast<int>(edge), face)) return -1;
    covered += ChartArea(face);
    for (const DPoint3& p : face) highest = std::max(highest, p.y);
  }
  std::vector<DPoint3> corners;
  for (const CSkeletonPoint& p : contours[0]) corners.push_back({p.x, p.y, p.z});
  const double area = -ChartArea(corners);
  return std::abs(covered - area) <= 1e-6 * area ? highest : -1;
}

void Sizes(benchmark::internal::Benchmark* b) {
  bench::SizeCases(b, {4, 16, 64, 250, 1000}, 250);
  b->Unit(benchmark::kMicrosecond);
}

void SkeletonCaldrix(benchmark::State& state) {
  const std::vector<CSkeletonPoint> outline = Outline(state.range(0));
  const double highest = BuildRoof(outline);
  if (highest < 0) {
    state.SkipWithError("the roof faces do not cover the outline");
    return;
  }
  for (auto _ : state) {
    std::vector<std::vector<CSkeletonPoint>> contours = {outline};
    CStraightSkeleton skeleton;
    skeleton.MakeSkeleton(contours);
    benchmark::DoNotOptimize(skeleton.MakeFaceLines(contours[0]).data());
  }
  state.counters["height"] = highest;
}
BENCHMARK(SkeletonCaldrix)->Name("Skeleton/Caldrix")->Apply(Sizes);

#ifdef CALDRIX_HAVE_CGAL
void SkeletonCgal(benchmark::State& state) {
  const std::vector<CSkeletonPoint> outline = Outline(state.range(0));
  const std::vector<bench::SkeletonKernel::Point_2> points =
      bench::CgalOutline(outline, [](const CSkeletonPoint& p) { return std::pair{p.x, p.z}; });
  const std::optional<double> latest = bench::CgalLatestSkeletonTime(points);
  if (!latest) {
    state.SkipWithError("CGAL found no skeleton");
    return;
  }
  const double highest = *latest * std::tan(kPitch);
  if (std::abs(highest - BuildRoof(outline)) > 1e-6 * highest) {
    state.SkipWithError("CGAL's highest point differs from ours");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CGAL::create_interior_straight_skeleton_2(points.begin(), points.end()).get());
  }
  state.counters["height"] = highest;
}
BENCHMARK(SkeletonCgal)->Name("Skeleton/CGAL")->Apply(Sizes);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
