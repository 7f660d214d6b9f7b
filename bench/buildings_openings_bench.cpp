// Doors and windows cut into a house's walls. First the rebuild one moved window causes: a
// 12-corner house (a cross of 24 x 36 ft arms) with 20 windows and veneer on every wall, the
// window slid an inch along its wall each step, the walls, roof and veneer rebuilt (goal: under
// 16 ms). Then the wall cut alone: the 12 wall faces split round the 20 openings by our cut,
// beside CGAL's Polygon_mesh_processing::clip of the same faces by the openings' boxes (when it
// is linked in); the face area our cut keeps and the area CGAL keeps inside the boxes add up
// to the whole walls' area within 1e-3, checked once before timing. Both again with the
// openings' clip solids (the boxes door and window models give, 9 inches through the wall)
// cutting the walls instead of their rectangles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "buildings/building.h"
#include "buildings/buildingbuilder.h"
#include "buildings/veneerbuilder.h"
#include "buildings/wallopenings.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/objectref.h"
#include "render/textures/texture.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace caldrix {
namespace {

constexpr float kWallTop = 96.0f;

std::vector<Point3> CrossCorners() {
  return {{432, 0, 0},    {720, 0, 0},    {720, 0, 432},  {1152, 0, 432},
          {1152, 0, 720}, {720, 0, 720},  {720, 0, 1152}, {432, 0, 1152},
          {432, 0, 720},  {0, 0, 720},    {0, 0, 432},    {432, 0, 432}};
}

// 20 windows 36 x 48 at 36 above the base: two on each of the eight end walls, one on each
// of the four short inner walls.
std::vector<WallOpening> Windows() {
  const std::vector<Point3> c = CrossCorners();
  std::vector<WallOpening> out;
  for (size_t i = 0; i < c.size(); ++i) {
    const Point3& a = c[i];
    const Point3& b = c[(i + 1) % c.size()];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    const Point3 d{(b.x - a.x) / length, 0.0f, (b.z - a.z) / length};
    const int count = out.size() + 2 <= 20 && i % 3 != 2 ? 2 : 1;
    for (int k = 0; k < count; ++k) {
      const float middle = length * static_cast<float>(k + 1) / static_cast<float>(count + 1);
      out.push_back({{a.x + d.x * (middle - 18), 0, a.z + d.z * (middle - 18)},
                     {a.x + d.x * (middle + 18), 0, a.z + d.z * (middle + 18)}, 36.0f, 84.0f});
    }
  }
  out.resize(20);
  return out;
}

// The opening's box from 6 inside the wall to 3 outside (the walls here run along x or z).
void GiveClipSolid(WallOpening& o) {
  const float dx = o.end.x - o.start.x, dz = o.end.z - o.start.z;
  const float length = std::hypot(dx, dz);
  const float nx = -dz / length, nz = dx / length;
  Box3 box;
  for (float depth : {-6.0f, 3.0f}) {
    box.AddPoint({o.start.x + nx * depth, o.bottom, o.start.z + nz * depth});
    box.AddPoint({o.end.x + nx * depth, o.top, o.end.z + nz * depth});
  }
  MeshBuilder builder(true);
  builder.AddBox(box, Matrix::Identity, 1.0f, true, 0.0f, false);
  MeshList meshes;
  builder.EmitMesh(meshes, nullptr, true);
  o.clip = {std::move(meshes.front())};
  o.clipBox = box;
}

std::vector<WallOpening> WindowsWithSolids() {
  std::vector<WallOpening> out = Windows();
  for (WallOpening& o : out) GiveClipSolid(o);
  return out;
}

std::unique_ptr<Building> VeneeredHouse() {
  auto house = std::make_unique<Building>(ObjectRef{});
  house->outline.SetFromPoints(Matrix::Identity, CrossCorners(), std::vector<int32_t>(12, 0), true);
  house->outline.segmentData = true;
  house->ResetEdgeData();
  house->outline.UpdatePolyline(0, 0.0f);
  house->openings = Windows();
  return house;
}

void MoveOneWindow(benchmark::State& state, bool solids) {
  std::unique_ptr<Building> house = VeneeredHouse();
  if (solids) house->openings = WindowsWithSolids();
  const MaterialRef stone =
      std::make_shared<Material>(Material::FromColor({1, 1, 1, 1}, nullptr, Building::kVeneerTag, -1, false));
  ModelPart veneer("Veneer", &house->model());
  VeneerBuilder::Settings settings;
  // Every wall veneered, in the outline's winding.
  const std::vector<Point3> corners = CrossCorners();
  std::vector<Point3> pairs;
  for (size_t i = 0; i < corners.size(); ++i) {
    pairs.push_back(corners[i]);
    pairs.push_back(corners[(i + 1) % corners.size()]);
  }
  float step = 1.0f;
  bool ok = true;
  for (auto _ : state) {
    // The first window slides an inch along its wall (x), back and forth.
    step = -step;
    house->openings[0].start.x += step;
    house->openings[0].end.x += step;
    // The window's model gives its solid anew where it now stands.
    if (solids) GiveClipSolid(house->openings[0]);
    house->outline.UpdatePolyline(0, 0.0f);
    BuildingBuilder builder(*house);
    ok = builder.Build() && ok;
    settings.openings = house->openings;
    veneer.MutableMeshes().clear();
    VeneerBuilder().Build(pairs, veneer, stone, stone, settings);
    benchmark::DoNotOptimize(house->model().Root());
  }
  if (!ok) state.SkipWithError("the house did not build");
  state.counters["openings"] = static_cast<double>(house->openings.size());
  state.counters["wall triangles"] = house->model().Root()->FindByName("Walls")->CountTriangles();
  state.counters["veneer triangles"] = veneer.CountTriangles();
}
BENCHMARK_CAPTURE(MoveOneWindow, rectangles, false)
    ->Name("MoveOneWindow/Caldrix/20")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MoveOneWindow, solids, true)
    ->Name("MoveOneWindowSolids/Caldrix/20")
    ->Unit(benchmark::kMillisecond);

// ---- The wall cut -------------------------------------------------------------------------

double WallArea() {
  double area = 0.0;
  const std::vector<Point3> c = CrossCorners();
  for (size_t i = 0; i < c.size(); ++i)
    area += std::hypot(c[(i + 1) % c.size()].x - c[i].x, c[(i + 1) % c.size()].z - c[i].z) * kWallTop;
  return area;
}

double CutOurs(const std::vector<WallOpening>& openings) {
  const std::vector<Point3> c = CrossCorners();
  double kept = 0.0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Point3& a = c[i];
    const Point3& b = c[(i + 1) % c.size()];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    for (const WallCell& cell : SplitAroundOpenings(length, 0.0f, kWallTop, OpeningsOnWall(openings, a, b)))
      kept += (cell.u1 - cell.u0) * (cell.y1 - cell.y0);
  }
  return kept;
}

// The walls' faces cut by the openings' clip solids, the area kept.
double CutOursBySolids(const std::vector<WallOpening>& openings) {
  const std::vector<Point3> c = CrossCorners();
  std::vector<WallFace> faces;
  for (size_t i = 0; i < c.size(); ++i) {
    const Point3& a = c[i];
    const Point3& b = c[(i + 1) % c.size()];
    const DPoint3 n{0, 0, 0};
    faces.push_back({{{a.x, 0, a.z}, n, 0, 0}, {{b.x, 0, b.z}, n, 0, 0},
                     {{b.x, kWallTop, b.z}, n, 0, 0}, {{a.x, kWallTop, a.z}, n, 0, 0}});
  }
  CutFacesByOpeningSolids(faces, openings);
  double kept = 0.0;
  for (const WallFace& f : faces)
    for (size_t i = 1; i + 1 < f.size(); ++i)
      kept += Cross(f[i].position - f[0].position, f[i + 1].position - f[0].position).Normalize() * 0.5;
  return kept;
}

double g_keptWall = -1.0;

void WallCutCaldrix(benchmark::State& state) {
  const std::vector<WallOpening> openings = Windows();
  g_keptWall = CutOurs(openings);
  const double holes = 20.0 * 36.0 * 48.0;
  if (std::fabs(g_keptWall + holes - WallArea()) > 1e-3 * WallArea()) {
    state.SkipWithError("our cut did not take the 20 openings out");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CutOurs(openings));
  state.counters["kept %"] = 100.0 * g_keptWall / WallArea();
}
BENCHMARK(WallCutCaldrix)->Name("WallCut/Caldrix/20")->Unit(benchmark::kMicrosecond);

void WallCutSolidsCaldrix(benchmark::State& state) {
  const std::vector<WallOpening> openings = WindowsWithSolids();
  const double kept = CutOursBySolids(openings);
  if (std::fabs(kept - CutOurs(openings)) > 1e-3 * WallArea()) {
    state.SkipWithError("the solids did not cut what the rectangles cut");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CutOursBySolids(openings));
  state.counters["kept %"] = 100.0 * kept / WallArea();
}
BENCHMARK(WallCutSolidsCaldrix)->Name("WallCutSolids/Caldrix/20")->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// The 12 wall faces, two triangles each.
SurfaceMesh Walls() {
  SurfaceMesh out;
  const std::vector<Point3> c = CrossCorners();
  for (size_t i = 0; i < c.size(); ++i) {
    const Point3& a = c[i];
    const Point3& b = c[(i + 1) % c.size()];
    const auto p0 = out.add_vertex({a.x, 0, a.z}), p1 = out.add_vertex({b.x, 0, b.z});
    const auto p2 = out.add_vertex({b.x, kWallTop, b.z}), p3 = out.add_vertex({a.x, kWallTop, a.z});
    out.add_face(p0, p1, p2);
    out.add_face(p0, p2, p3);
  }
  return out;
}

// One closed mesh of the 20 openings' boxes, each 4 inches through the wall.
SurfaceMesh Boxes(const std::vector<WallOpening>& openings) {
  SurfaceMesh out;
  for (const WallOpening& o : openings) {
    const float dx = o.end.x - o.start.x, dz = o.end.z - o.start.z;
    const float length = std::hypot(dx, dz);
    const Kernel::Vector_3 n(-dz / length * 2.0, 0, dx / length * 2.0);
    const Kernel::Point_3 a(o.start.x, o.bottom, o.start.z), b(o.end.x, o.bottom, o.end.z);
    const Kernel::Vector_3 up(0, o.top - o.bottom, 0);
    std::vector<SurfaceMesh::Vertex_index> v;
    for (int k = 0; k < 8; ++k) {
      Kernel::Point_3 p = (k & 1) ? b : a;
      p = p + ((k & 2) ? up : Kernel::Vector_3(0, 0, 0)) + ((k & 4) ? n : -n);
      v.push_back(out.add_vertex(p));
    }
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces) out.add_face(v[static_cast<size_t>(f[0])], v[static_cast<size_t>(f[1])], v[static_cast<size_t>(f[2])]);
  }
  return out;
}

void WallCutCgal(benchmark::State& state) {
  const std::vector<WallOpening> openings = Windows();
  const SurfaceMesh boxes = Boxes(openings);
  {
    SurfaceMesh walls = Walls();
    SurfaceMesh clipper = boxes;
    CGAL::Polygon_mesh_processing::clip(walls, clipper);
    const double inside = CGAL::to_double(CGAL::Polygon_mesh_processing::area(walls));
    if (g_keptWall >= 0.0 && std::fabs(inside + g_keptWall - WallArea()) > 1e-3 * WallArea()) {
      state.SkipWithError("CGAL's cut and ours do not add up to the walls");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    SurfaceMesh walls = Walls();
    SurfaceMesh clipper = boxes;
    state.ResumeTiming();
    CGAL::Polygon_mesh_processing::clip(walls, clipper);
    benchmark::DoNotOptimize(walls.number_of_faces());
  }
}
BENCHMARK(WallCutCgal)->Name("WallCut/CGAL/20")->Unit(benchmark::kMicrosecond);
BENCHMARK(WallCutCgal)->Name("WallCutSolids/CGAL/20")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
