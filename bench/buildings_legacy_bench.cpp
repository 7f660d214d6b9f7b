// The parts of a house that older designs and stone veneer add. The veneer of a 12-corner house
// (a cross of 24 x 36 ft arms, every wall veneered 36 inches high with a flat cap; goal: under
// 10 ms), with its polygons and triangles printed. A whole rebuild of a 40-corner house the
// old way (walls, boards, skeleton roof, fascia, floor). Then that house's straight skeleton
// alone beside CGAL's interior straight skeleton (when it is linked in) on the same outline
// with one pitch; each checks its answer once before it is timed: the faces cover the outline
// and both skeletons reach the same highest point.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "benchmain.h"
#include "benchskeleton.h"
#include "buildings/building.h"
#include "buildings/buildingbuilder.h"
#include "buildings/legacybuilder.h"
#include "buildings/veneerbuilder.h"
#include "foundation/math/angles.h"
#include "foundation/skeleton/straightskeleton.h"
#include "materials/material.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/objectref.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

constexpr double kPitch = 35 * kPi / 180;

std::vector<Point3> Cross() {
  return {{432, 0, 0},    {720, 0, 0},    {720, 0, 432},  {1152, 0, 432},
          {1152, 0, 720}, {720, 0, 720},  {720, 0, 1152}, {432, 0, 1152},
          {432, 0, 720},  {0, 0, 720},    {0, 0, 432},    {432, 0, 432}};
}

// A wavy outline about 40 ft across with five dents and noise (a fixed seed), anticlockwise
// seen from above.
std::vector<Point3> Wavy(int count) {
  std::mt19937 random(static_cast<unsigned>(count));
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<Point3> outline;
  for (int i = count; i > 0; --i) {
    const double a = (static_cast<double>(i) - 0.4 * unit(random)) * 2 * kPi / count;
    const double r = 240 + 45 * std::sin(5 * a) + 6 * unit(random);
    outline.push_back({static_cast<float>(r * std::cos(a)), 0.0f, static_cast<float>(r * std::sin(a))});
  }
  return outline;
}

std::unique_ptr<Building> House(const std::vector<Point3>& corners) {
  auto house = std::make_unique<Building>(ObjectRef{});
  house->outline.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(corners.size(), 0), true);
  house->outline.segmentData = true;
  house->ResetEdgeData();
  house->outline.UpdatePolyline(0, 0.0f);
  return house;
}

void VeneerCaldrix(benchmark::State& state) {
  std::unique_ptr<Building> house = House(Cross());
  house->addVeneer = true;
  BuildingBuilder(*house).Build();
  const std::vector<Point3> walls = house->veneerSegments;
  if (walls.size() != 24) {
    state.SkipWithError("the house did not mark its twelve walls");
    return;
  }
  const MaterialRef material =
      std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, Building::kVeneerTag, -1, false));
  VeneerBuilder::Settings settings;
  size_t polygons = 0;
  int triangles = 0;
  for (auto _ : state) {
    ModelPart part("Veneer", &house->model());
    VeneerBuilder builder;
    builder.Build(walls, part, material, material, settings);
    polygons = builder.polygons().size();
    triangles = part.CountTriangles();
    benchmark::DoNotOptimize(part.Meshes().data());
  }
  state.counters["polygons"] = static_cast<double>(polygons);
  state.counters["triangles"] = triangles;
}
BENCHMARK(VeneerCaldrix)->Name("Veneer/Caldrix/12")->Unit(benchmark::kMillisecond);

void LegacyRebuild(benchmark::State& state) {
  std::unique_ptr<Building> house = House(Wavy(40));
  house->useLegacy = true;
  bool ok = false;
  for (auto _ : state) {
    ok = BuildLegacyBuilding(*house);
    benchmark::DoNotOptimize(house->model().Root());
  }
  if (!ok) state.SkipWithError("the old kind of house did not build");
  state.counters["triangles"] = house->model().Root()->CountTriangles();
}
BENCHMARK(LegacyRebuild)->Name("LegacyRebuild/Caldrix/40")->Unit(benchmark::kMillisecond);

// The skeleton input of the 40-corner house, as its builder gives it (x and z to 0.1).
std::vector<CSkeletonPoint> SkeletonInput() {
  std::vector<CSkeletonPoint> points;
  for (const Point3& p : House(Wavy(40))->GetOutlinePoints(0.0f)) points.push_back({p.x, 0.0, p.z, kPitch});
  return points;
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

// The highest point of our skeleton, or -1 when its faces do not cover the outline.
double OurHighest(const std::vector<CSkeletonPoint>& outline) {
  std::vector<std::vector<CSkeletonPoint>> contours = {outline};
  CStraightSkeleton skeleton;
  skeleton.MakeSkeleton(contours);
  const std::vector<CSkeletonLine> lines = skeleton.MakeFaceLines(contours[0]);
  if (lines.empty()) return -1;
  double covered = 0, highest = 0;
  std::vector<DPoint3> face;
  for (size_t edge = 0; edge < contours[0].size(); ++edge) {
    if (!WalkSkeletonFace(lines, static_cast<int>(edge), face)) return -1;
    covered += ChartArea(face);
    for (const DPoint3& p : face) highest = std::max(highest, p.y);
  }
  std::vector<DPoint3> corners;
  for (const CSkeletonPoint& p : contours[0]) corners.push_back({p.x, p.y, p.z});
  const double area = std::abs(ChartArea(corners));
  return std::abs(std::abs(covered) - area) <= 1e-6 * area ? highest : -1;
}

void LegacySkeletonCaldrix(benchmark::State& state) {
  const std::vector<CSkeletonPoint> outline = SkeletonInput();
  const double highest = OurHighest(outline);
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
BENCHMARK(LegacySkeletonCaldrix)->Name("LegacySkeleton/Caldrix/40")->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CGAL
void LegacySkeletonCgal(benchmark::State& state) {
  const std::vector<CSkeletonPoint> outline = SkeletonInput();
  // CGAL takes the interior on the left in its (x, y) chart: our (x, z) points reversed.
  const std::vector<bench::SkeletonKernel::Point_2> points =
      bench::CgalOutline(outline, [](const CSkeletonPoint& p) { return std::pair{p.x, p.z}; });
  const std::optional<double> latest = bench::CgalLatestSkeletonTime(points);
  if (!latest) {
    state.SkipWithError("CGAL found no skeleton");
    return;
  }
  const double highest = *latest * std::tan(kPitch);
  if (std::abs(highest - OurHighest(outline)) > 1e-6 * highest) {
    state.SkipWithError("CGAL's highest point differs from ours");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        CGAL::create_interior_straight_skeleton_2(points.begin(), points.end()).get());
  }
  state.counters["height"] = highest;
}
BENCHMARK(LegacySkeletonCgal)->Name("LegacySkeleton/CGAL/40")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
