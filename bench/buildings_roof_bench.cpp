// The roof generator on a rectangle, an L, a U and random orthogonal outlines of 12, 40 and 200
// corners, beside CGAL's interior straight skeleton (when it is linked in) on the same outlines
// with one pitch for every edge. Each case checks its answer once before it is timed: our roof
// closes at the height of the skeleton's highest point. The failure rate of the generator over
// a set of random orthogonal outlines is printed as a counter of the random cases.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "benchmain.h"
#include "benchskeleton.h"
#include "buildings/roof/roofbuilder.h"
#include "mesh/meshbuilder.h"
#include "mesh_ratio.h"

namespace caldrix {
namespace {

constexpr float kPitch = 0.5235988f;  // 30 degrees

// Columns on a 48-inch grid, each with its own top and bottom, neighbours always differing, so
// that `columns` columns give 4 × columns corners. (dz, -dx) points inside.
std::vector<Point2> Orthogonal(int columns, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> cells(1, 4);
  std::vector<int> width, top, bottom;
  for (int c = 0; c < columns; ++c) {
    width.push_back(cells(random));
    int t = cells(random), b = cells(random) - 1;
    while (c > 0 && t == top.back()) t = cells(random);
    while (c > 0 && b == bottom.back()) b = cells(random) - 1;
    top.push_back(t);
    bottom.push_back(b);
  }
  std::vector<Point2> pts;
  float x = 0;
  for (int c = 0; c < columns; ++c) {
    pts.push_back({x, 48.0f * top[c]});
    x += 48.0f * width[c];
    pts.push_back({x, 48.0f * top[c]});
  }
  for (int c = columns - 1; c >= 0; --c) {
    pts.push_back({x, -48.0f * bottom[c]});
    x -= 48.0f * width[c];
    pts.push_back({x, -48.0f * bottom[c]});
  }
  return pts;
}

// Case 0 a rectangle, 1 an L, 2 a U, then random outlines of 12, 40 and 200 corners.
std::vector<Point2> Outline(int64_t which) {
  switch (which) {
    case 0: return {{0, 240}, {360, 240}, {360, 0}, {0, 0}};
    case 1: return {{0, 480}, {240, 480}, {240, 240}, {480, 240}, {480, 0}, {0, 0}};
    case 2:
      return {{0, 360}, {144, 360}, {144, 144}, {336, 144}, {336, 360}, {480, 360}, {480, 0}, {0, 0}};
    case 3: return Orthogonal(3, 12);
    case 4: return Orthogonal(10, 40);
    default: return Orthogonal(50, 200);
  }
}

// The closing height above the wall top, or -1 when the generation failed.
double Generate(const std::vector<Point2>& outline, RoofBuilder& roof, MeshBuilder& surface) {
  const size_t n = outline.size();
  const std::vector<float> pitches(n, kPitch);
  std::vector<RoofEdgeInfo> infos;
  std::vector<std::vector<Point2>> gutters;
  std::vector<Point3> ridges;
  if (!roof.Generate(outline, pitches, pitches, 4800, &surface, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, 0, std::vector<uint8_t>(n, 0),
                     std::vector<int32_t>(n, 0), 12, 1, 0, 96, nullptr, kPitch, kPitch, 0, 0,
                     infos, gutters, ridges, false)) {
    return -1;
  }
  return roof.Levels().back().height;
}

void Cases(benchmark::internal::Benchmark* b) {
  bench::SizeCases(b, {0, 1, 2, 3, 4, 5}, 4);
  b->Unit(benchmark::kMicrosecond);
}

void RoofCaldrix(benchmark::State& state) {
  const std::vector<Point2> outline = Outline(state.range(0));
  double height = 0;
  {
    RoofBuilder roof;
    MeshBuilder surface(false);
    height = Generate(outline, roof, surface);
  }
  if (height < 0) {
    state.SkipWithError("the roof did not close");
    return;
  }
  for (auto _ : state) {
    RoofBuilder roof;
    MeshBuilder surface(false);
    benchmark::DoNotOptimize(Generate(outline, roof, surface));
  }
  state.counters["height"] = height;
  state.counters["corners"] = static_cast<double>(outline.size());
  if (state.range(0) >= 3) {
    // The failure rate over 50 more random outlines of the same size.
    const int columns = static_cast<int>(outline.size() / 4);
    int failed = 0;
    for (unsigned seed = 0; seed < 50; ++seed) {
      RoofBuilder roof;
      MeshBuilder surface(false);
      failed += Generate(Orthogonal(columns, 1000 + seed), roof, surface) < 0;
    }
    state.counters["failed %"] = failed * 2.0;
  }
}
BENCHMARK(RoofCaldrix)->Name("Roof/Caldrix")->Apply(Cases);

#ifdef CALDRIX_HAVE_CGAL
void RoofCgal(benchmark::State& state) {
  const std::vector<Point2> outline = Outline(state.range(0));
  const std::vector<bench::SkeletonKernel::Point_2> points =
      bench::CgalOutline(outline, [](const Point2& p) { return std::pair{p.x, p.y}; });
  const std::optional<double> latest = bench::CgalLatestSkeletonTime(points);
  if (!latest) {
    state.SkipWithError("CGAL found no skeleton");
    return;
  }
  const double highest = *latest * std::tan(static_cast<double>(kPitch));
  RoofBuilder roof;
  MeshBuilder surface(false);
  const double ours = Generate(outline, roof, surface);
  if (std::abs(highest - ours) > 1e-4 * highest) {
    state.SkipWithError("CGAL's highest point differs from our closing height");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CGAL::create_interior_straight_skeleton_2(points.begin(), points.end()).get());
  }
  state.counters["height"] = highest;
  state.counters["corners"] = static_cast<double>(outline.size());
}
BENCHMARK(RoofCgal)->Name("Roof/CGAL")->Apply(Cases);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
