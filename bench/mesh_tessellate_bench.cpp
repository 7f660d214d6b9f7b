// Triangulating a rough outline (a jagged star: every point at a random radius between half and
// all of the outer radius, so the contour zigzags) with PolygonTessellator, beside CGAL's
// constrained Delaunay triangulation of the same polygon (when it is linked in), from 100 to
// 100,000 points. Each case checks its answer once before it is timed: n − 2 triangles that
// cover the polygon's area.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "mesh/polygontessellator.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#endif

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The jagged star of `count` points in the ground plane, anticlockwise seen from above.
std::vector<Point3> RoughOutline(int64_t count) {
  std::mt19937 random(8128);
  std::uniform_real_distribution<float> radius(500.0f, 1000.0f);
  std::vector<Point3> outline;
  outline.reserve(count);
  for (int64_t i = 0; i < count; ++i) {
    const double a = kTwoPi * static_cast<double>(i) / static_cast<double>(count);
    const float r = radius(random);
    outline.push_back(
        {r * static_cast<float>(std::cos(a)), 0.0f, r * static_cast<float>(-std::sin(a))});
  }
  return outline;
}

// |area| of the outline in the ground plane.
double OutlineArea(const std::vector<Point3>& outline) {
  double sum = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Point3& a = outline[i];
    const Point3& b = outline[(i + 1) % outline.size()];
    sum += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  return std::abs(sum) / 2;
}

double TriangleArea(const Point3& a, const Point3& b, const Point3& c) {
  return std::abs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.z) - a.z) -
                  (static_cast<double>(b.z) - a.z) * (static_cast<double>(c.x) - a.x)) /
         2;
}

bool CloseTo(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max(a, b); }

void TessellateCaldrix(benchmark::State& state) {
  const std::vector<Point3> outline = RoughOutline(state.range(0));
  PolygonTessellator tessellator;
  if (!tessellator.Tessellate(&outline, 1) ||
      tessellator.indices.size() != 3 * (outline.size() - 2)) {
    state.SkipWithError("tessellation failed");
    return;
  }
  double area = 0;
  for (size_t t = 0; t < tessellator.indices.size(); t += 3) {
    area += TriangleArea(tessellator.vertices[tessellator.indices[t]],
                         tessellator.vertices[tessellator.indices[t + 1]],
                         tessellator.vertices[tessellator.indices[t + 2]]);
  }
  if (!CloseTo(area, OutlineArea(outline))) {
    state.SkipWithError("triangles do not cover the outline");
    return;
  }
  for (auto _ : state) {
    tessellator.Tessellate(&outline, 1);
    benchmark::DoNotOptimize(tessellator.indices.data());
  }
  state.counters["triangles"] = static_cast<double>(tessellator.indices.size() / 3);
}
BENCHMARK(TessellateCaldrix)
    ->Name("Tessellate/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CGAL
// The constrained triangulation covers the convex hull; its faces inside the polygon are found
// by a flood fill that flips at every constraint, as CGAL's polygon triangulation example does.
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
struct FaceInfo {
  int nesting = -1;
  bool Inside() const { return nesting % 2 == 1; }
};
using FaceBase =
    CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel,
                                              CGAL::Constrained_triangulation_face_base_2<Kernel>>;
using Tds =
    CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<Kernel>, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

void MarkNesting(Cdt& cdt) {
  for (Cdt::Face_handle f : cdt.all_face_handles()) f->info().nesting = -1;
  std::vector<Cdt::Face_handle> border = {cdt.infinite_face()};
  std::vector<Cdt::Face_handle> queue;
  for (int level = 0; !border.empty(); ++level) {
    std::vector<Cdt::Face_handle> next;
    for (Cdt::Face_handle start : border) {
      if (start->info().nesting != -1) continue;
      queue = {start};
      start->info().nesting = level;
      while (!queue.empty()) {
        const Cdt::Face_handle f = queue.back();
        queue.pop_back();
        for (int i = 0; i < 3; ++i) {
          const Cdt::Face_handle n = f->neighbor(i);
          if (n->info().nesting != -1) continue;
          if (cdt.is_constrained({f, i})) {
            next.push_back(n);
          } else {
            n->info().nesting = level;
            queue.push_back(n);
          }
        }
      }
    }
    border = std::move(next);
  }
}

// Triangulates and returns the number of triangles inside and their area.
size_t TriangulateCgal(const std::vector<Kernel::Point_2>& points,
                       const std::vector<std::pair<size_t, size_t>>& edges, double& area) {
  Cdt cdt;
  cdt.insert_constraints(points.begin(), points.end(), edges.begin(), edges.end());
  MarkNesting(cdt);
  size_t inside = 0;
  area = 0;
  for (Cdt::Face_handle f : cdt.finite_face_handles()) {
    if (!f->info().Inside()) continue;
    ++inside;
    area += std::abs(CGAL::to_double(cdt.triangle(f).area()));
  }
  return inside;
}

void TessellateCgal(benchmark::State& state) {
  const std::vector<Point3> outline = RoughOutline(state.range(0));
  std::vector<Kernel::Point_2> points;
  std::vector<std::pair<size_t, size_t>> edges;
  for (size_t i = 0; i < outline.size(); ++i) {
    points.emplace_back(outline[i].x, outline[i].z);
    edges.emplace_back(i, (i + 1) % outline.size());
  }
  double area = 0;
  if (TriangulateCgal(points, edges, area) != outline.size() - 2 ||
      !CloseTo(area, OutlineArea(outline))) {
    state.SkipWithError("CGAL's triangulation differs");
    return;
  }
  size_t triangles = 0;
  for (auto _ : state) {
    triangles = TriangulateCgal(points, edges, area);
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(TessellateCgal)
    ->Name("Tessellate/CGAL")
    ->RangeMultiplier(10)
    ->Range(100, bench::LargestSize(100000))
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
