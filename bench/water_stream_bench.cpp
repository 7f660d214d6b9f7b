// The water of a 600-foot stream: a winding centre line widened to 60 inches, its rim points
// every 12 and its inner points, triangulated, kept by their centres and given flow
// coordinates along the flow path. Beside it the triangulation of the very same points alone,
// ours and (when it is linked in) CGAL's Delaunay_triangulation_2, with the ratio. The first
// build is checked (water with triangles over every point); the triangles ours has fewer
// than CGAL's are printed and counted.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "benchmain.h"
#include "mesh_ratio.h"
#include "foundation/math/box3.h"
#include "mesh/delaunaytriangulation.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "water/registertypes.h"
#include "water/stream.h"
#include "water/watertools.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace caldrix {
namespace {

constexpr float kStreamLength = 7200.0f;
constexpr int kCentrePoints = 25;

struct StreamScene {
  CreatorRegistry registry;
  ObjectTable* table = nullptr;
  Stream* stream = nullptr;
  std::vector<Point3> points;
  Box3 bounds;
};

StreamScene& TheStream() {
  static StreamScene* scene = [] {
    auto* s = new StreamScene;
    RegisterObjectTypes(s->registry);
    RegisterWater(s->registry);
    BuildPropTemplates(s->registry);
    s->table = new ObjectTable(s->registry);
    SetObjectTable(s->table);
    s->stream = dynamic_cast<Stream*>(s->table->CreateObject(Stream::TypeId));
    if (!s->stream) std::abort();
    std::vector<Point3> centre;
    for (int i = 0; i < kCentrePoints; ++i) {
      const float x = kStreamLength * static_cast<float>(i) / (kCentrePoints - 1);
      centre.push_back({x, 0.0f, 240.0f * std::sin(x / 900.0f)});
    }
    const std::vector<int32_t> types(centre.size(), 1);
    std::vector<Point3> outline;
    std::vector<int32_t> outlineTypes;
    AddStreamTool::BuildStreamOutline(centre, types, 60.0f, outline, outlineTypes);
    s->stream->InitFromCenterline(outline, outlineTypes, centre, types,
                                  GetPropTemplate(Stream::TypeId));
    s->stream->Update();
    if (s->stream->waters.Empty() || s->stream->waterIndices.size() < 3) std::abort();
    for (const WaterPoolVertex& v : s->stream->waterVertices) {
      s->points.push_back({v.x, 0.0f, v.z});
      s->bounds.AddPoint({v.x, 0.0f, v.z});
    }
    std::printf("stream water: %zu points, %zu triangles\n", s->points.size(),
                s->stream->waterIndices.size() / 3);
    return s;
  }();
  return *scene;
}

void BuildStreamWater(benchmark::State& state) {
  StreamScene& scene = TheStream();
  for (auto _ : state) {
    scene.stream->BuildWaterSurface();
    benchmark::DoNotOptimize(scene.stream->waterIndices.data());
  }
  state.counters["points"] = static_cast<double>(scene.stream->waterVertices.size());
}
BENCHMARK(BuildStreamWater)->Name("StreamWater/Build")->Unit(benchmark::kMillisecond);

size_t OurTriangles(const StreamScene& scene) {
  std::vector<Point3> points = scene.points;
  std::vector<int32_t> triangles;
  DelaunayTriangulation().Build(scene.bounds, points, nullptr, triangles, nullptr);
  return triangles.size() / 3;
}

void TriangulateCaldrix(benchmark::State& state) {
  const StreamScene& scene = TheStream();
  size_t count = 0;
  for (auto _ : state) {
    count = OurTriangles(scene);
    benchmark::DoNotOptimize(count);
  }
  state.counters["triangles"] = static_cast<double>(count);
}
BENCHMARK(TriangulateCaldrix)->Name("StreamDelaunay/Caldrix")->Arg(600)->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel>;

void TriangulateCgal(benchmark::State& state) {
  const StreamScene& scene = TheStream();
  std::vector<Kernel::Point_2> points;
  for (const Point3& p : scene.points) points.emplace_back(p.x, p.z);
  // Counted against ours: a triangle ours leaves out (along the hull, where the water's rim
  // lies) is printed and counted rather than hidden.
  const Delaunay check(points.begin(), points.end());
  const size_t ours = OurTriangles(scene);
  if (check.number_of_vertices() != points.size()) {
    state.SkipWithError("CGAL's triangulation is incomplete");
    return;
  }
  if (check.number_of_faces() != ours) {
    std::printf("triangles: ours %zu, CGAL's %zu\n", ours,
                static_cast<size_t>(check.number_of_faces()));
  }
  state.counters["missing"] =
      static_cast<double>(check.number_of_faces()) - static_cast<double>(ours);
  size_t faces = 0;
  for (auto _ : state) {
    const Delaunay delaunay(points.begin(), points.end());
    faces = delaunay.number_of_faces();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["triangles"] = static_cast<double>(faces);
}
BENCHMARK(TriangulateCgal)->Name("StreamDelaunay/CGAL")->Arg(600)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  return caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
}
