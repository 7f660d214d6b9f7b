// The Delaunay triangulation of scattered ground-plane points with DelaunayTriangulation,
// beside CGAL's Delaunay_triangulation_2 of the same points (when it is linked in), from 10,000
// to 1,000,000 points spread evenly over a square. Each case checks its answer once before it is
// timed: every point in a triangle, as many triangles as Euler's formula gives for the number
// of boundary edges and, where CGAL is linked in, the very triangles CGAL makes (a count
// against our own hull edges alone cannot see triangles missing along the hull). Where CGAL is
// linked in, a third row times both on the same points in turn within one run and prints the
// ratio beside them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "foundation/math/box3.h"
#include "mesh/delaunaytriangulation.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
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

#ifdef CALDRIX_HAVE_CGAL
// Triangles as sorted index triples, sorted: the same set whatever the order of corners.
using TriangleSet = std::vector<std::array<int32_t, 3>>;
TriangleSet Sorted(TriangleSet triangles) {
  for (auto& t : triangles) std::sort(t.begin(), t.end());
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;
using IndexedDelaunay = CGAL::Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<
                CGAL::Triangulation_vertex_base_with_info_2<int32_t, Kernel>>>;

// CGAL's triangles of the points, by input index.
TriangleSet CgalTriangles(const std::vector<Point3>& source) {
  std::vector<std::pair<Kernel::Point_2, int32_t>> points;
  points.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    points.emplace_back(Kernel::Point_2(source[i].x, source[i].z), static_cast<int32_t>(i));
  }
  const IndexedDelaunay delaunay(points.begin(), points.end());
  TriangleSet triangles;
  triangles.reserve(delaunay.number_of_faces());
  for (auto f : delaunay.finite_face_handles()) {
    triangles.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
  }
  return Sorted(std::move(triangles));
}
#endif

// Why our triangulation of the points is wrong, or null: a point in no triangle, fewer
// triangles than Euler's formula gives for our hull, or (where CGAL is linked in) other triangles
// than CGAL's. Fills `triangles` with ours.
const char* OursWrong(const Box3& bounds, std::vector<Point3>& points,
                      std::vector<int32_t>& triangles) {
  std::vector<int32_t> hull;
  DelaunayTriangulation().Build(bounds, points, nullptr, triangles, &hull);
  std::vector<uint8_t> used(points.size(), 0);
  for (const int32_t v : triangles) used[static_cast<size_t>(v)] = 1;
  const size_t hullEdges = hull.size() / 2;
  if (std::find(used.begin(), used.end(), 0) != used.end() ||
      triangles.size() / 3 != 2 * points.size() - 2 - hullEdges) {
    return "the triangulation is incomplete";
  }
#ifdef CALDRIX_HAVE_CGAL
  TriangleSet ours;
  ours.reserve(triangles.size() / 3);
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    ours.push_back({triangles[t], triangles[t + 1], triangles[t + 2]});
  }
  if (Sorted(std::move(ours)) != CgalTriangles(points)) return "the triangles differ from CGAL's";
#endif
  return nullptr;
}

void TriangulateCaldrix(benchmark::State& state) {
  std::vector<Point3> points = ScatteredPoints(state.range(0));
  const Box3 bounds = BoundsOf(points);
  std::vector<int32_t> triangles;
  if (const char* wrong = OursWrong(bounds, points, triangles)) {
    state.SkipWithError(wrong);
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
// CGAL's input: the (x, z) of the points.
std::vector<Kernel::Point_2> CgalPoints(const std::vector<Point3>& source) {
  std::vector<Kernel::Point_2> points;
  points.reserve(source.size());
  for (const Point3& p : source) points.emplace_back(p.x, p.z);
  return points;
}

// True when CGAL's triangulation holds every point in as many triangles as Euler's formula
// gives for its hull.
bool CgalComplete(const std::vector<Kernel::Point_2>& points) {
  Delaunay delaunay(points.begin(), points.end());
  size_t hullEdges = 0;
  for (auto c = delaunay.incident_vertices(delaunay.infinite_vertex()), end = c;;) {
    ++hullEdges;
    if (++c == end) break;
  }
  return delaunay.number_of_vertices() == points.size() &&
         delaunay.number_of_faces() == 2 * points.size() - 2 - hullEdges;
}

void TriangulateCgal(benchmark::State& state) {
  const std::vector<Kernel::Point_2> points = CgalPoints(ScatteredPoints(state.range(0)));
  if (!CgalComplete(points)) {
    state.SkipWithError("CGAL's triangulation is incomplete");
    return;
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

// Ours and CGAL's on the same points in turn within one run (TimeInTurn): the separate rows
// above are seconds apart, and the machine's load moving between them moves their ratio. Both
// answers are checked as the separate rows check them. Reports each side's time per
// triangulation and the ratio of the totals.
void TriangulateInTurn(benchmark::State& state) {
  std::vector<Point3> source = ScatteredPoints(state.range(0));
  const Box3 bounds = BoundsOf(source);
  const std::vector<Kernel::Point_2> points = CgalPoints(source);
  std::vector<int32_t> triangles;
  if (const char* wrong = OursWrong(bounds, source, triangles)) {
    state.SkipWithError(wrong);
    return;
  }
  if (!CgalComplete(points)) {
    state.SkipWithError("CGAL's triangulation is incomplete");
    return;
  }
  auto ours = [&] {
    DelaunayTriangulation delaunay;
    delaunay.Build(bounds, source, nullptr, triangles, nullptr);
    benchmark::DoNotOptimize(triangles.data());
  };
  auto theirs = [&] {
    Delaunay delaunay(points.begin(), points.end());
    benchmark::DoNotOptimize(delaunay.number_of_faces());
  };
  const bench::InTurnSeconds total = bench::TimeInTurn(state, ours, theirs);
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()), 1e3, "caldrix_ms",
                           "cgal_ms");
  state.counters["triangles"] = static_cast<double>(triangles.size() / 3);
}
BENCHMARK(TriangulateInTurn)
    ->Name("DelaunayInTurn/both")
    ->RangeMultiplier(10)
    ->Range(10000, bench::LargestSize(1000000))
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
