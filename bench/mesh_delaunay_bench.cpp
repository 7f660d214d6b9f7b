// The Delaunay triangulation of scattered ground-plane points with DelaunayTriangulation,
// beside CGAL's Delaunay_triangulation_2 of the same points (when it is linked in), from 10,000
// to 1,000,000 points spread evenly over a square. Each case checks its answer once before it is
// timed: every point in a triangle, and as many triangles as Euler's formula gives for the
// number of boundary edges.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/math/box3.h"
#include "mesh/delaunaytriangulation.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace caldrix {
namespace {

// `count` points spread evenly over a square 10,000 on a side, heights random.
std::vector<Point3> ScatteredPoints(int64_t count) {
  std::mt19937 random(496);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Point3> points;
  points.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    points.push_back({unit(random) * 10000.0f, unit(random) * 100.0f, unit(random) * 10000.0f});
  }
  return points;
}

Box3 BoundsOf(const std::vector<Point3>& points) {
  Box3 box;
  for (const Point3& p : points) box.AddPoint(p);
  return box;
}

void TriangulateCaldrix(benchmark::State& state) {
  std::vector<Point3> points = ScatteredPoints(state.range(0));
  const Box3 bounds = BoundsOf(points);
  std::vector<int32_t> triangles;
  std::vector<int32_t> hull;
  DelaunayTriangulation().Build(bounds, points, nullptr, triangles, &hull);
  std::vector<uint8_t> used(points.size(), 0);
  for (const int32_t v : triangles) used[static_cast<size_t>(v)] = 1;
  const size_t hullEdges = hull.size() / 2;
  if (std::find(used.begin(), used.end(), 0) != used.end() ||
      triangles.size() / 3 != 2 * points.size() - 2 - hullEdges) {
    state.SkipWithError("the triangulation is incomplete");
    return;
  }
  for (auto _ : state) {
    DelaunayTriangulation delaunay;
    delaunay.Build(bounds, points, nullptr, triangles, nullptr);
    benchmark::DoNotOptimize(triangles.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles.size() / 3);
}
BENCHMARK(TriangulateCaldrix)
    ->Name("Delaunay/Caldrix")
    ->RangeMultiplier(10)
    ->Range(10000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;

void TriangulateCgal(benchmark::State& state) {
  const std::vector<Point3> source = ScatteredPoints(state.range(0));
  std::vector<Kernel::Point_2> points;
  points.reserve(source.size());
  for (const Point3& p : source) points.emplace_back(p.x, p.z);
  {
    Delaunay delaunay(points.begin(), points.end());
    size_t hullEdges = 0;
    for (auto c = delaunay.incident_vertices(delaunay.infinite_vertex()), end = c;;) {
      ++hullEdges;
      if (++c == end) break;
    }
    if (delaunay.number_of_vertices() != points.size() ||
        delaunay.number_of_faces() != 2 * points.size() - 2 - hullEdges) {
      state.SkipWithError("CGAL's triangulation is incomplete");
      return;
    }
  }
  size_t faces = 0;
  for (auto _ : state) {
    Delaunay delaunay(points.begin(), points.end());
    faces = delaunay.number_of_faces();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["triangles"] = static_cast<double>(faces);
}
BENCHMARK(TriangulateCgal)
    ->Name("Delaunay/CGAL")
    ->RangeMultiplier(10)
    ->Range(10000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
