// The plan outline's fill rebuilt as its update does it (one contour with the bridges to its
// holes, tessellated, welded and emitted as a mesh), beside earcut (when it is linked in)
// triangulating the same outer ring and holes: a waved outline holding √(n/10) round holes on
// a grid, 80 % of the points on the outline (at most 60,000: one curve holds no more), 100 to
// 100,000 points. Each side checks its answer first: triangles covering the outline's area less
// the holes' (earcut also n + 2h − 2 of them). And the revision cloud's scallops generated
// along a closed outline of 2,000 points.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "drawing/cadcloud.h"
#include "drawing/outlinelook.h"
#include "foundation/curves/curve.h"
#include "foundation/polylines/polyline.h"
#include "materials/objectmaterial.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "mesh_ratio.h"
#include "outline/shape.h"

#ifdef CALDRIX_HAVE_EARCUT
#include <mapbox/earcut.hpp>
#endif

namespace caldrix {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A ring of `count` points about (cx, cz), anticlockwise seen from above unless `clockwise`,
// its radius waved by a tenth.
std::vector<Point3> WavedRing(float cx, float cz, float radius, int64_t count, bool clockwise) {
  std::vector<Point3> ring;
  for (int64_t i = 0; i < count; ++i) {
    const double a =
        (clockwise ? -kTwoPi : kTwoPi) * static_cast<double>(i) / static_cast<double>(count);
    const double r = radius * (1.0 + 0.1 * std::sin(7.0 * a));
    ring.push_back(
        {static_cast<float>(cx + r * std::cos(a)), 0.0f, static_cast<float>(cz + r * std::sin(a))});
  }
  return ring;
}

// The outline and its holes: the holes small circles on a grid well inside the outline.
std::vector<std::vector<Point3>> OutlineWithHoles(int64_t points) {
  const auto holes = static_cast<int64_t>(std::max(1.0, std::floor(std::sqrt(points / 10.0))));
  // One curve holds at most 65,536 points: the rest go to the holes.
  const int64_t outer = std::min<int64_t>(points * 4 / 5, 60000);
  const int64_t perHole = std::max<int64_t>(3, (points - outer) / holes);
  std::vector<std::vector<Point3>> rings{WavedRing(0, 0, 10000, outer, false)};
  const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(holes))));
  const float cell = 9000.0f / static_cast<float>(side);
  for (int64_t h = 0; h < holes; ++h) {
    const float x = -4500.0f + cell * (static_cast<float>(h % side) + 0.5f);
    const float z = -4500.0f + cell * (static_cast<float>(h / side) + 0.5f);
    std::vector<Point3> hole;
    for (int64_t i = 0; i < perHole; ++i) {
      const double a = -kTwoPi * static_cast<double>(i) / static_cast<double>(perHole);
      hole.push_back({static_cast<float>(x + cell * 0.3 * std::cos(a)), 0.0f,
                      static_cast<float>(z + cell * 0.3 * std::sin(a))});
    }
    rings.push_back(std::move(hole));
  }
  return rings;
}

double RingArea(const std::vector<Point3>& ring) {
  double twice = 0.0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Point3& a = ring[i];
    const Point3& b = ring[(i + 1) % ring.size()];
    twice += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  return std::fabs(twice) / 2.0;
}

double ExpectedArea(const std::vector<std::vector<Point3>>& rings) {
  double area = RingArea(rings[0]);
  for (size_t i = 1; i < rings.size(); ++i) area -= RingArea(rings[i]);
  return area;
}

#ifdef CALDRIX_HAVE_EARCUT
size_t ExpectedTriangles(const std::vector<std::vector<Point3>>& rings) {
  size_t points = 0;
  for (const auto& ring : rings) points += ring.size();
  return points + 2 * (rings.size() - 1) - 2;
}
#endif

bool CloseTo(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::fabs(b); }

double MeshArea(const Mesh& mesh) {
  const MeshGeometry& g = mesh.Geometry();
  double area = 0.0;
  for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    const Point3 a = g.vertices[g.indices[i]].position;
    const Point3 b = g.vertices[g.indices[i + 1]].position;
    const Point3 c = g.vertices[g.indices[i + 2]].position;
    area += std::fabs((static_cast<double>(b.x) - a.x) * (c.z - a.z) -
                      (static_cast<double>(c.x) - a.x) * (b.z - a.z)) /
            2.0;
  }
  return area;
}

// The outline's polyline as the plan outline's update builds it: holes bridged in.
void BuildOutline(Shape& shape, const std::vector<std::vector<Point3>>& rings) {
  shape.allowHoles = true;
  shape.SetFromPoints(Matrix::Identity, rings[0], std::vector<int32_t>(rings[0].size(), 0), true);
  for (size_t i = 1; i < rings.size(); ++i) {
    auto* hole = new Curve;
    const std::vector<int32_t> types(rings[i].size(), 0);
    hole->SetPoints(rings[i], &types, true);
    hole->SetWinding(0);
    shape.curves.curves.push_back(hole);
  }
  shape.UpdatePolyline(0, 0.0f);
}

void FillCaldrix(benchmark::State& state) {
  const auto rings = OutlineWithHoles(state.range(0));
  Shape shape(0);
  BuildOutline(shape, rings);
  ObjectMaterial material;
  OutlineLook look;
  const Box3 bounds = shape.outline.GetBounds();
  look.Rebuild(shape.outline, true, 0.0f, material, bounds);
  if (!look.fill() || !CloseTo(MeshArea(*look.fill()), ExpectedArea(rings))) {
    state.SkipWithError("the fill does not cover the outline less its holes");
    return;
  }
  for (auto _ : state) {
    look.Rebuild(shape.outline, true, 0.0f, material, bounds);
    benchmark::DoNotOptimize(look.fill());
  }
  state.counters["triangles"] = static_cast<double>(look.fill()->Geometry().indices.size() / 3);
}
BENCHMARK(FillCaldrix)
    ->Name("Fill/Caldrix")
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_EARCUT
void FillEarcut(benchmark::State& state) {
  const auto rings = OutlineWithHoles(state.range(0));
  std::vector<std::vector<std::array<double, 2>>> polygon;
  std::vector<Point3> flat;
  for (const auto& ring : rings) {
    polygon.emplace_back();
    for (const Point3& p : ring) polygon.back().push_back({p.x, p.z});
    flat.insert(flat.end(), ring.begin(), ring.end());
  }
  std::vector<uint32_t> indices = mapbox::earcut<uint32_t>(polygon);
  double area = 0.0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Point3 a = flat[indices[i]], b = flat[indices[i + 1]], c = flat[indices[i + 2]];
    area += std::fabs((static_cast<double>(b.x) - a.x) * (c.z - a.z) -
                      (static_cast<double>(c.x) - a.x) * (b.z - a.z)) /
            2.0;
  }
  if (indices.size() != 3 * ExpectedTriangles(rings) || !CloseTo(area, ExpectedArea(rings))) {
    state.SkipWithError("earcut's triangles differ");
    return;
  }
  for (auto _ : state) {
    indices = mapbox::earcut<uint32_t>(polygon);
    benchmark::DoNotOptimize(indices.data());
  }
  state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
BENCHMARK(FillEarcut)
    ->Name("Fill/earcut")
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMillisecond);
#endif

// Scallops along a waved closed outline of 2,000 points, 40 feet across, at the default
// spacing and variation.
void CloudGenerate(benchmark::State& state) {
  CadCloud cloud{ObjectRef{}};
  const auto ring = WavedRing(0, 0, 240, state.range(0), false);
  cloud.outline.SetFromPoints(Matrix::Identity, ring, std::vector<int32_t>(ring.size(), 0), true);
  cloud.outline.UpdatePolyline(0, 0.0f);
  cloud.BuildCloudShape();
  if (cloud.cloudOutline.curves.empty() || cloud.cloudOutline.curves[0]->points.size() < 40) {
    state.SkipWithError("no scallops");
    return;
  }
  for (auto _ : state) {
    cloud.BuildCloudShape();
    benchmark::DoNotOptimize(cloud.cloudOutline.outline.points.data());
  }
  state.counters["scallops"] = static_cast<double>(cloud.cloudOutline.curves[0]->points.size() / 2);
}
BENCHMARK(CloudGenerate)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
