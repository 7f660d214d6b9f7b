// The rebuild of a free-form pool of 200 outline points with coping and a raised spa standing
// in it (both pools' update and build, as the scene's pool pass runs them after an edit; the
// goal is under 50 ms), and the pool's inner and outer wall paths (the prepared outline and
// its offset by the wall width) beside Clipper's mitred offset of the same outline (when it
// is linked in). The paths check their areas against each other once before they are timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/polylines/polylinemeasure.h"
#include "mesh/stripbuilder.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "pools/pool.h"

#ifdef CALDRIX_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace caldrix {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kWallWidth = 9.0f;

// A wobbly free-form outline of `count` points about `centre`, radii about 150 to 250 inches
// (`scale` 1), anticlockwise seen from above.
std::vector<Point3> FreeForm(int count, float cx, float cz, float scale) {
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    const double a = 2.0 * kPi * i / count;
    const double r = scale * (200.0 + 35.0 * std::sin(3.0 * a + 0.4) + 15.0 * std::sin(5.0 * a));
    points.push_back(
        {static_cast<float>(cx + r * std::cos(a)), 0.0f, static_cast<float>(cz - r * std::sin(a))});
  }
  return points;
}

struct PoolScene {
  std::unique_ptr<Pool> pool;
  std::unique_ptr<Pool> spa;
};

std::unique_ptr<Pool> MakePool(const std::vector<Point3>& points, float height) {
  auto pool = std::make_unique<Pool>(ObjectRef{});
  pool->InitFromPoints(points, std::vector<int32_t>(points.size(), CurvePoint::kAutoSmooth), {});
  pool->copingType = 2;
  pool->copingHeight = 2.0f;
  pool->wallWidth = kWallWidth;
  pool->addTile = true;
  pool->tileSize = 6.0f;
  pool->waterEffect = 2;
  pool->height = height;
  return pool;
}

PoolScene& Scene() {
  static PoolScene* scene = [] {
    auto* s = new PoolScene;
    s->pool = MakePool(FreeForm(200, 0.0f, 0.0f, 1.0f), 0.0f);
    s->spa = MakePool(FreeForm(40, 150.0f, 0.0f, 0.3f), 18.0f);
    return s;
  }();
  return *scene;
}

int CountMeshes(Pool& pool) { return pool.model().Root()->CountMeshes(); }

void RebuildPoolWithSpa(benchmark::State& state) {
  PoolScene& scene = Scene();
  const std::vector<Object*> sorted = {scene.spa.get(), scene.pool.get()};
  const auto rebuild = [&] {
    scene.spa->Update();
    scene.pool->Update();
    scene.spa->Build(sorted);
    scene.pool->Build(sorted);
  };
  rebuild();
  if (CountMeshes(*scene.pool) < 5 || CountMeshes(*scene.spa) < 5 || scene.pool->overlaps.empty()) {
    state.SkipWithError("the pool or the spa built no shell");
    return;
  }
  for (auto _ : state) {
    rebuild();
    benchmark::DoNotOptimize(scene.pool->model().Root());
  }
  state.counters["meshes"] = CountMeshes(*scene.pool) + CountMeshes(*scene.spa);
}
BENCHMARK(RebuildPoolWithSpa)->Name("PoolRebuild/Caldrix/200")->Unit(benchmark::kMillisecond);

// The prepared outline and its outer face, as the loft makes them.
void WallPaths(const std::vector<Point3>& outline, std::vector<Point3>& inner,
               std::vector<Point3>& outer) {
  StripOptions options;
  options.width = kWallWidth;
  options.closed = true;
  options.kind = StripKind::kNone;
  StripBuilder strip;
  MeshList none;
  strip.Build(none, nullptr, outline, std::vector<uint8_t>(outline.size(), 1),
              std::vector<uint8_t>(outline.size(), 0), options);
  inner = strip.outline;
  outer = strip.offsetEdge;
}

double AreaOf(const std::vector<Point3>& points) { return std::abs(GetPolygonAreaXZ(points)); }

void PathsCaldrix(benchmark::State& state) {
  const std::vector<Point3> outline = FreeForm(static_cast<int>(state.range(0)), 0, 0, 1.0f);
  std::vector<Point3> inner;
  std::vector<Point3> outer;
  WallPaths(outline, inner, outer);
  if (outer.size() != inner.size() || AreaOf(outer) <= AreaOf(inner)) {
    state.SkipWithError("the outer wall path does not enclose the inner one");
    return;
  }
  for (auto _ : state) {
    WallPaths(outline, inner, outer);
    benchmark::DoNotOptimize(outer.data());
  }
  state.counters["area"] = AreaOf(outer);
}
BENCHMARK(PathsCaldrix)->Name("WallPaths/Caldrix")->Arg(200)->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CLIPPER
constexpr double kClipperScale = 10000.0;

ClipperLib::Path ToClipperPath(const std::vector<Point3>& points) {
  ClipperLib::Path path;
  for (const Point3& p : points) {
    path.push_back({static_cast<ClipperLib::cInt>(std::llround(p.x * kClipperScale)),
                    static_cast<ClipperLib::cInt>(std::llround(p.z * kClipperScale))});
  }
  return path;
}

void PathsClipper(benchmark::State& state) {
  const std::vector<Point3> outline = FreeForm(static_cast<int>(state.range(0)), 0, 0, 1.0f);
  const ClipperLib::Path path = ToClipperPath(outline);
  ClipperLib::Paths solution;
  const auto offset = [&] {
    ClipperLib::ClipperOffset clipper(32.0);
    clipper.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    clipper.Execute(solution, kWallWidth * kClipperScale);
  };
  offset();
  double area = 0;
  for (const auto& p : solution) area += ClipperLib::Area(p);
  area = std::abs(area) / (kClipperScale * kClipperScale);
  std::vector<Point3> inner;
  std::vector<Point3> outer;
  WallPaths(outline, inner, outer);
  const double ours = AreaOf(outer);
  if (std::abs(area - ours) > 1e-3 * std::max(area, ours)) {
    state.SkipWithError("Clipper's offset differs from the pool's outer wall path");
    return;
  }
  for (auto _ : state) {
    offset();
    benchmark::DoNotOptimize(solution.data());
  }
  state.counters["area"] = area;
}
BENCHMARK(PathsClipper)->Name("WallPaths/Clipper")->Arg(200)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
