// The convex hull of point clouds from a thousand to a million points, beside Qhull on the same
// points when it is linked in.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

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

// Every sampled point lies on or below every hull face.
bool HullContainsSample(const std::vector<DPoint3>& points) {
  ConvexHullBuilder builder;
  const std::vector<uint64_t> faces = builder.GetHull(points.data(), points.size(), false, 1e-7);
  if (faces.size() < 12) return false;
  for (size_t i = 0; i < points.size(); i += 1 + points.size() / 500) {
    for (size_t t = 0; t < faces.size(); t += 3) {
      const DPoint3& a = points[faces[t]];
      DPoint3 n = Cross(points[faces[t + 1]] - a, points[faces[t + 2]] - a);
      n.Normalize();
      if (Dot(n, points[i] - a) > 1e-3) return false;
    }
  }
  return true;
}

void HullOurs(benchmark::State& state) {
  const std::vector<DPoint3> points = BallCloud(state.range(0));
  if (!HullContainsSample(points)) {
    state.SkipWithError("a point lies outside the hull");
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
  const size_t ours = ComputeConvexHullIndices(points.data(), points.size()).size();
  int vertices = 0;
  for (auto _ : state) {
    qhT context;
    qhT* qh = &context;
    qh_zero(qh, stderr);
    char options[] = "qhull";
    const int status =
        qh_new_qhull(qh, 3, static_cast<int>(points.size()),
                     reinterpret_cast<coordT*>(points.data()), False, options, nullptr, stderr);
    vertices = status == 0 ? qh->num_vertices : -1;
    qh_freeqhull(qh, !qh_ALL);
    int curlong = 0;
    int totlong = 0;
    qh_memfreeshort(qh, &curlong, &totlong);
  }
  if (vertices != static_cast<int>(ours)) {
    state.SkipWithError("Qhull found a different number of hull vertices");
  }
  state.counters["hull vertices"] = vertices;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(HullOurs)->Name("Hull/Caldrix")->Apply(Sizes);
#ifdef CALDRIX_HAVE_QHULL
BENCHMARK(HullQhull)->Name("Hull/Qhull")->Apply(Sizes);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
