// The convex hull of point clouds from a thousand to a million points, beside Qhull on the same
// points when it is linked in. Both answers are checked in full before either is timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "benchmain.h"
#include "foundation/math/dpoint3.h"
#include "mesh/convexhull.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_QHULL
extern "C" {
#include <libqhull_r/qhull_ra.h>
}
#endif

namespace caldrix {
namespace {

// Points spread evenly through a ball of radius 1000 inches (a fixed seed per size).
std::vector<DPoint3> BallCloud(int64_t count) {
  std::mt19937_64 random(static_cast<uint64_t>(count));
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<DPoint3> points;
  points.reserve(count);
  while (static_cast<int64_t>(points.size()) < count) {
    const DPoint3 p{unit(random), unit(random), unit(random)};
    if (Dot(p, p) <= 1.0) points.push_back(p * 1000.0);
  }
  return points;
}

// Our hull is right: a closed surface (every edge of a face met once each way), every sampled
// point on or below every face, and the hull vertices those of the faces.
bool OurHullRight(const std::vector<DPoint3>& points, const std::vector<int32_t>& vertices) {
  ConvexHullBuilder builder;
  const std::vector<uint64_t> faces = builder.GetHull(points.data(), points.size(), false, 1e-7);
  if (faces.size() < 12) return false;
  std::vector<std::pair<uint64_t, uint64_t>> edges, reversed;
  for (size_t t = 0; t < faces.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const uint64_t a = faces[t + k], b = faces[t + (k + 1) % 3];
      edges.emplace_back(a, b);
      reversed.emplace_back(b, a);
    }
  }
  std::sort(edges.begin(), edges.end());
  std::sort(reversed.begin(), reversed.end());
  if (edges != reversed || std::adjacent_find(edges.begin(), edges.end()) != edges.end()) {
    return false;
  }
  for (size_t i = 0; i < points.size(); i += 1 + points.size() / 500) {
    for (size_t t = 0; t < faces.size(); t += 3) {
      const DPoint3& a = points[faces[t]];
      DPoint3 n = Cross(points[faces[t + 1]] - a, points[faces[t + 2]] - a);
      n.Normalize();
      if (Dot(n, points[i] - a) > 1e-3) return false;
    }
  }
  std::vector<uint64_t> used(faces);
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  std::vector<uint64_t> listed(vertices.begin(), vertices.end());
  std::sort(listed.begin(), listed.end());
  return listed == used;
}

std::vector<int32_t> SortedHullVertices(const std::vector<DPoint3>& points) {
  std::vector<int32_t> vertices = ComputeConvexHullIndices(points.data(), points.size());
  std::sort(vertices.begin(), vertices.end());
  return vertices;
}

#ifdef CALDRIX_HAVE_QHULL
// Qhull's hull of the points: its vertex count, and their sorted indices when `ids` is given;
// -1 on failure.
int Qhull(std::vector<DPoint3>& points, std::vector<int32_t>* ids) {
  qhT context;
  qhT* qh = &context;
  qh_zero(qh, stderr);
  char options[] = "qhull";
  const int status =
      qh_new_qhull(qh, 3, static_cast<int>(points.size()), reinterpret_cast<coordT*>(points.data()),
                   False, options, nullptr, stderr);
  const int vertices = status == 0 ? qh->num_vertices : -1;
  if (status == 0 && ids) {
    vertexT* vertex;
    FORALLvertices ids->push_back(qh_pointid(qh, vertex->point));
    std::sort(ids->begin(), ids->end());
  }
  qh_freeqhull(qh, !qh_ALL);
  int curlong = 0;
  int totlong = 0;
  qh_memfreeshort(qh, &curlong, &totlong);
  return vertices;
}
#endif

// Both answers in full, before either is timed: our hull is right, and (with Qhull linked)
// both find the same hull vertices.
bool HullsRight(std::vector<DPoint3>& points) {
  const std::vector<int32_t> ours = SortedHullVertices(points);
  if (!OurHullRight(points, ours)) return false;
#ifdef CALDRIX_HAVE_QHULL
  std::vector<int32_t> theirs;
  if (Qhull(points, &theirs) < 0 || theirs != ours) return false;
#endif
  return true;
}

void HullOurs(benchmark::State& state) {
  std::vector<DPoint3> points = BallCloud(state.range(0));
  if (!HullsRight(points)) {
    state.SkipWithError("the hulls are wrong or differ");
    return;
  }
  size_t vertices = 0;
  for (auto _ : state) {
    vertices = ComputeConvexHullIndices(points.data(), points.size()).size();
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["hull vertices"] = double(vertices);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

#ifdef CALDRIX_HAVE_QHULL
void HullQhull(benchmark::State& state) {
  std::vector<DPoint3> points = BallCloud(state.range(0));
  if (!HullsRight(points)) {
    state.SkipWithError("the hulls are wrong or differ");
    return;
  }
  int vertices = 0;
  for (auto _ : state) {
    vertices = Qhull(points, nullptr);
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["hull vertices"] = vertices;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  bench::SizeCases(b, {1000, 10000, 100000, 1000000}, 100000);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(HullOurs)->Name("Hull/Caldrix")->Apply(Sizes);
#ifdef CALDRIX_HAVE_QHULL
BENCHMARK(HullQhull)->Name("Hull/Qhull")->Apply(Sizes);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
