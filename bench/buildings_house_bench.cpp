// A house rebuilt as the update pass does after a change: a 12-corner outline (a cross of
// 24 x 36 ft arms) with hip roofs, corner trim, gutters on every eave and a dormer standing on
// one wall (the shared stretch cuts the roof and the gutter), with the roof attempts and
// triangles printed beside the time (goal: under 30 ms). Then the shared-wall cut alone: the
// house's roof surface with the dormer's box taken out of it by our clip, beside CGAL's
// Polygon_mesh_processing::clip of the same meshes (when it is linked in). Each case checks
// its answer once before it is timed: the roof area our clip keeps and the area CGAL keeps
// inside the box add up to the uncut roof's area within 1e-3.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "buildings/building.h"
#include "buildings/buildingbuilder.h"
#include "buildings/gutters.h"
#include "materials/material.h"
#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/objectref.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace caldrix {
namespace {

// The cross: four arms of 288 x 432 around a 288 square, 12 corners.
std::vector<Point3> Cross() {
  return {{432, 0, 0},    {720, 0, 0},    {720, 0, 432},  {1152, 0, 432},
          {1152, 0, 720}, {720, 0, 720},  {720, 0, 1152}, {432, 0, 1152},
          {432, 0, 720},  {0, 0, 720},    {0, 0, 432},    {432, 0, 432}};
}

// The gutter section the house sweeps (the rectangle of the gutter models).
void SetGutterSection() {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  const std::vector<Point3> profile = {{0, 0, 0}, {0, -5, 0}, {5, -5, 0}, {5.5f, 0.5f, 0}};
  for (const Point3& p : profile) {
    vertices.push_back({p, {0, 1, 0}, 0, 0});
    vertices.push_back({{p.x, p.y, 24}, {0, 1, 0}, 0, 1});
  }
  for (int32_t k = 0; k + 1 < static_cast<int32_t>(profile.size()); ++k)
    for (int32_t i : {2 * k, 2 * k + 2, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 1}) indices.push_back(i);
  GutterSweeper::Profile(0) = ExtractGutterProfile(*Mesh::Create({}, indices, vertices), 0.01f);
}

// The house with the dormer's stretch on the west wall of the north arm (x = 432, z 780..1080).
std::unique_ptr<Building> House() {
  auto house = std::make_unique<Building>(ObjectRef{});
  house->outline.SetFromPoints(Matrix::Identity, Cross(), std::vector<int32_t>(12, 0), true);
  house->outline.segmentData = true;
  house->ResetEdgeData();
  house->outline.UpdatePolyline(0, 0.0f);
  house->adjoiningSegments = {{ObjectRef{1, 1}, 432.0, 780.0, 432.0, 1080.0}};
  return house;
}

void HouseRebuild(benchmark::State& state) {
  SetGutterSection();
  std::unique_ptr<Building> house = House();
  bool ok = false;
  size_t cutters = 0;
  for (auto _ : state) {
    house->outline.UpdatePolyline(0, 0.0f);
    BuildingBuilder builder(*house);
    ok = builder.Build();
    cutters = builder.CutterCount();
    benchmark::DoNotOptimize(house->model().Root());
  }
  if (!ok || cutters != 1) state.SkipWithError("the house did not build with its dormer cut");
  state.counters["roof attempts"] = house->roofAttempts;
  state.counters["triangles"] = house->model().Root()->CountTriangles();
  state.counters["corners"] = 12;
}
BENCHMARK(HouseRebuild)->Name("HouseRebuild/Caldrix/12")->Unit(benchmark::kMillisecond);

// ---- The shared-wall cut ------------------------------------------------------------------

struct CutCase {
  std::vector<MeshVertex> roofVertices;
  std::vector<int32_t> roofIndices;
  std::unique_ptr<Mesh> roof;
  std::unique_ptr<Mesh> box;
  double roofArea = 0.0;
};

double Area(const std::vector<std::vector<DPoint3>>& polygons) {
  double area = 0.0;
  for (const auto& p : polygons)
    for (size_t k = 1; k + 1 < p.size(); ++k) {
      const DPoint3 a = p[k] - p[0], b = p[k + 1] - p[0];
      const DPoint3 c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
      area += 0.5 * std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    }
  return area;
}

// The uncut roof surface of the house (its own coordinates) and the dormer's box there.
const CutCase& Cut() {
  static CutCase c = [] {
    CutCase made;
    std::unique_ptr<Building> house = House();
    house->adjoiningSegments.clear();
    BuildingBuilder builder(*house);
    builder.Build();
    for (const auto& mesh : house->model().Root()->FindByName("Roof")->Meshes()) {
      if (mesh->GetMaterial()->type != Building::kRoofTag) continue;
      const MeshGeometry& g = mesh->Geometry();
      made.roofVertices = g.vertices;
      for (uint32_t i : g.indices) made.roofIndices.push_back(static_cast<int32_t>(i));
    }
    made.roof = Mesh::Create({}, made.roofIndices, made.roofVertices);
    // From just inside the west wall to past the overhang outside it, over the stretch.
    std::vector<MeshVertex> v;
    const Point3 lo{432.0f - 13.0f, -3600.0f, 780.0f}, hi{432.1f, 3600.0f, 1080.0f};
    for (int k = 0; k < 8; ++k)
      v.push_back({{(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z},
                   {0, 1, 0}, 0, 0});
    // Faces wound outward.
    const std::vector<int32_t> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    made.box = Mesh::Create({}, faces, v);
    std::vector<std::vector<DPoint3>> triangles;
    for (size_t t = 0; t + 2 < made.roofIndices.size(); t += 3) {
      std::vector<DPoint3> tri;
      for (int k = 0; k < 3; ++k) {
        const Point3& p = made.roofVertices[static_cast<size_t>(made.roofIndices[t + k])].position;
        tri.push_back({p.x, p.y, p.z});
      }
      triangles.push_back(tri);
    }
    made.roofArea = Area(triangles);
    return made;
  }();
  return c;
}

// The area our clip keeps, filled by the first run so that CGAL's can be checked against it.
double g_keptArea = -1.0;

double ClipOurs(const CutCase& c) {
  CsgSolid csg;
  csg.SetSecondOperand({c.box.get()});
  csg.ListA().AddMeshes({c.roof.get()});
  csg.Run(CsgOperation::CsgClip);
  std::vector<std::vector<DPoint3>> kept;
  csg.ListA().ToPointLists(kept);
  return Area(kept);
}

void SharedWallCutCaldrix(benchmark::State& state) {
  const CutCase& c = Cut();
  g_keptArea = ClipOurs(c);
  if (!(g_keptArea > 0.0 && g_keptArea < c.roofArea)) {
    state.SkipWithError("our clip kept nothing or everything");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ClipOurs(c));
  state.counters["roof triangles"] = static_cast<double>(c.roofIndices.size() / 3);
  state.counters["kept %"] = 100.0 * g_keptArea / c.roofArea;
}
BENCHMARK(SharedWallCutCaldrix)->Name("SharedWallCut/Caldrix/1")->Unit(benchmark::kMicrosecond);

#ifdef CALDRIX_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

SurfaceMesh ToSurface(const std::vector<MeshVertex>& vertices, const std::vector<int32_t>& indices) {
  SurfaceMesh out;
  std::vector<SurfaceMesh::Vertex_index> ids;
  for (const MeshVertex& v : vertices)
    ids.push_back(out.add_vertex(Kernel::Point_3(v.position.x, v.position.y, v.position.z)));
  for (size_t t = 0; t + 2 < indices.size(); t += 3)
    out.add_face(ids[static_cast<size_t>(indices[t])], ids[static_cast<size_t>(indices[t + 1])],
                 ids[static_cast<size_t>(indices[t + 2])]);
  return out;
}

void SharedWallCutCgal(benchmark::State& state) {
  const CutCase& c = Cut();
  const MeshGeometry& boxGeometry = c.box->Geometry();
  std::vector<int32_t> boxIndices(boxGeometry.indices.begin(), boxGeometry.indices.end());
  const SurfaceMesh box = ToSurface(boxGeometry.vertices, boxIndices);
  {
    // What lies inside the box, which our clip took away.
    SurfaceMesh roof = ToSurface(c.roofVertices, c.roofIndices);
    SurfaceMesh clipper = box;
    CGAL::Polygon_mesh_processing::clip(roof, clipper);
    const double inside = CGAL::to_double(CGAL::Polygon_mesh_processing::area(roof));
    if (g_keptArea >= 0.0 && std::fabs(inside + g_keptArea - c.roofArea) > 1e-3 * c.roofArea) {
      state.SkipWithError("CGAL's cut and ours do not add up to the roof");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    SurfaceMesh roof = ToSurface(c.roofVertices, c.roofIndices);
    SurfaceMesh clipper = box;
    state.ResumeTiming();
    CGAL::Polygon_mesh_processing::clip(roof, clipper);
    benchmark::DoNotOptimize(roof.number_of_faces());
  }
}
BENCHMARK(SharedWallCutCgal)->Name("SharedWallCut/CGAL/1")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
