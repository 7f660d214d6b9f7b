// The closed solids of a pool seat and a ten-step flight of stairs built in a 40 x 20 ft pool,
// and the pool's finish meshes (walls and floor) cut away where the seat and the stairs stand,
// as the pool's measurement clips them: our build and clip, and our clip alone beside CGAL's
// clip of the same finish meshes by the same solids (when it is linked in). CGAL's
// corefinement difference needs closed operands on both sides and the finish is an open
// surface, so its clip (corefinement of a surface by a closed solid) is the like-for-like
// answer. Both answers are checked once before they are timed: what our clip keeps and what
// CGAL's keeps inside the solids add up to the whole finish.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/dpoint3.h"
#include "materials/material.h"
#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "pools/pool.h"
#include "pools/poolpartbuilder.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"
#include "render/textures/texture.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace caldrix {
namespace {

std::vector<Point3> Rectangle(float x, float z, float w, float d) {
  return {{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + d}, {x, 0, z + d}};
}

PoolPartEdges Edges() {
  PoolPartEdges edges;
  edges.surface = edges.coping = edges.tile = edges.sides = std::make_shared<Material>();
  return edges;
}

struct PartsCase {
  std::unique_ptr<Pool> pool;
  std::unique_ptr<PoolSeat> seat;
  std::unique_ptr<PoolStairs> stairs;
  std::vector<const Mesh*> finish;
  double finishArea = 0.0;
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

double MeshArea(const std::vector<const Mesh*>& meshes) {
  std::vector<std::vector<DPoint3>> triangles;
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      std::vector<DPoint3> tri;
      for (int k = 0; k < 3; ++k) {
        const Point3& p = g.vertices[g.indices[t + k]].position;
        tri.push_back({p.x, p.y, p.z});
      }
      triangles.push_back(tri);
    }
  }
  return Area(triangles);
}

// Builds both parts in the pool: true when each made its closed solid.
bool BuildParts(PartsCase& c) {
  const std::vector<Object*> pools = {c.pool.get()};
  PoolPartEdges seatEdges = Edges();
  c.seat->model().SetRootPart(std::make_unique<ModelPart>("", &c.seat->model()));
  BuildPoolSeat(seatEdges, c.seat->outline, c.seat->model(), false, 18.0f, pools, c.seat->built);
  PoolPartEdges stairsEdges = Edges();
  c.stairs->model().SetRootPart(std::make_unique<ModelPart>("", &c.stairs->model()));
  BuildPoolStairs(stairsEdges, c.stairs->outline, c.stairs->model(), false, 6.0f, 12.0f, 10, 6.0f,
                  pools, c.stairs->built);
  return c.seat->built.solidMesh && c.stairs->built.solidMesh;
}

PartsCase& Case() {
  static PartsCase* made = [] {
    auto* c = new PartsCase;
    c->pool = std::make_unique<Pool>(ObjectRef{});
    const std::vector<Point3> outline = Rectangle(0, 0, 480, 240);
    c->pool->InitFromPoints(outline, std::vector<int32_t>(4, CurvePoint::kCorner), {});
    c->pool->wallWidth = 9.0f;
    c->pool->copingType = 2;
    c->pool->copingHeight = 2.0f;
    c->pool->ResetDepthShape(72.0f);
    c->pool->Update();
    c->pool->Build({c->pool.get()});
    c->seat = std::make_unique<PoolSeat>(ObjectRef{});
    const std::vector<Point3> seat = Rectangle(300, 12, 160, 24);
    c->seat->outline.SetFromPoints(Matrix::Identity, seat, std::vector<int32_t>(4, 0), true);
    c->seat->outline.UpdatePolyline(0, 0.0f);
    c->stairs = std::make_unique<PoolStairs>(ObjectRef{});
    const std::vector<Point3> stairs = Rectangle(20, 90, 40, 60);
    c->stairs->outline.SetFromPoints(Matrix::Identity, stairs, std::vector<int32_t>(4, 0), true);
    c->stairs->outline.UpdatePolyline(0, 0.0f);
    std::vector<Mesh*> meshes;
    c->pool->model().Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
    for (const Mesh* mesh : meshes) {
      const MaterialRef& m = mesh->GetMaterial();
      if (m && (m->type == Pool::kFinishTag || m->type == Pool::kFloorTag))
        c->finish.push_back(mesh);
    }
    c->finishArea = MeshArea(c->finish);
    BuildParts(*c);
    return c;
  }();
  return *made;
}

double ClipOurs(const PartsCase& c) {
  CsgSolid csg;
  csg.SetSecondOperand({c.seat->built.solidMesh.get(), c.stairs->built.solidMesh.get()});
  csg.ListA().AddMeshes(c.finish);
  csg.Run(CsgOperation::CsgClip);
  std::vector<std::vector<DPoint3>> kept;
  csg.ListA().ToPointLists(kept);
  return Area(kept);
}

// What our clip keeps, filled by the first run so that CGAL's can be checked against it.
double g_keptArea = -1.0;

bool CheckedOurs(benchmark::State& state, PartsCase& c) {
  if (c.finish.empty() || !c.seat->built.solidMesh || !c.stairs->built.solidMesh) {
    state.SkipWithError("the pool, the seat or the stairs did not build");
    return false;
  }
  g_keptArea = ClipOurs(c);
  if (!(g_keptArea > 0.0 && g_keptArea < c.finishArea)) {
    state.SkipWithError("our clip kept nothing or everything");
    return false;
  }
  state.counters["finish triangles"] = 0;
  for (const Mesh* mesh : c.finish) state.counters["finish triangles"] += mesh->IndexCount() / 3;
  state.counters["kept %"] = 100.0 * g_keptArea / c.finishArea;
  return true;
}

void PoolPartSolidsAndClip(benchmark::State& state) {
  PartsCase& c = Case();
  if (!CheckedOurs(state, c)) return;
  for (auto _ : state) {
    BuildParts(c);
    benchmark::DoNotOptimize(ClipOurs(c));
  }
}
BENCHMARK(PoolPartSolidsAndClip)
    ->Name("PoolPartSolidsAndClip/Caldrix/10")
    ->Unit(benchmark::kMillisecond);

void FinishClipCaldrix(benchmark::State& state) {
  PartsCase& c = Case();
  if (!CheckedOurs(state, c)) return;
  for (auto _ : state) benchmark::DoNotOptimize(ClipOurs(c));
}
BENCHMARK(FinishClipCaldrix)->Name("PoolFinishClip/Caldrix/10")->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

SurfaceMesh ToSurface(const std::vector<const Mesh*>& meshes) {
  SurfaceMesh out;
  for (const Mesh* mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    std::vector<SurfaceMesh::Vertex_index> ids;
    for (const MeshVertex& v : g.vertices)
      ids.push_back(out.add_vertex(Kernel::Point_3(v.position.x, v.position.y, v.position.z)));
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
      out.add_face(ids[g.indices[t]], ids[g.indices[t + 1]], ids[g.indices[t + 2]]);
  }
  return out;
}

// The finish inside each solid: what our clip took away.
double ClipCgal(const PartsCase& c, const SurfaceMesh& seat, const SurfaceMesh& stairs) {
  double inside = 0.0;
  for (const SurfaceMesh* solid : {&seat, &stairs}) {
    SurfaceMesh finish = ToSurface(c.finish);
    SurfaceMesh clipper = *solid;
    CGAL::Polygon_mesh_processing::clip(finish, clipper);
    inside += CGAL::to_double(CGAL::Polygon_mesh_processing::area(finish));
  }
  return inside;
}

void FinishClipCgal(benchmark::State& state) {
  PartsCase& c = Case();
  const SurfaceMesh seat = ToSurface({c.seat->built.solidMesh.get()});
  const SurfaceMesh stairs = ToSurface({c.stairs->built.solidMesh.get()});
  // CGAL's clip needs closed solids that do not cross themselves, and a finish that does not
  // either; on anything else it may crash rather than say so.
  const SurfaceMesh finish = ToSurface(c.finish);
  for (const SurfaceMesh* mesh : {&seat, &stairs, &finish}) {
    if ((mesh != &finish && !CGAL::is_closed(*mesh)) ||
        CGAL::Polygon_mesh_processing::does_self_intersect(*mesh)) {
      state.SkipWithError("a mesh is not one CGAL can clip with (open or crossing itself)");
      return;
    }
  }
  const double inside = ClipCgal(c, seat, stairs);
  if (g_keptArea >= 0.0 && std::fabs(inside + g_keptArea - c.finishArea) > 1e-3 * c.finishArea) {
    state.SkipWithError("CGAL's cut and ours do not add up to the finish");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(ClipCgal(c, seat, stairs));
}
BENCHMARK(FinishClipCgal)->Name("PoolFinishClip/CGAL/10")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
