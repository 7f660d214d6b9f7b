// The union of two overlapping closed meshes with CsgSolid, beside CGAL's
// Polygon_mesh_processing::corefine_and_compute_union of the same meshes (when it is linked
// in): two spheres of about 10,000 triangles each (1,000 in the smoke run), a third of a radius
// apart, so that their surfaces meet at a shallow angle. Each case checks its answer once
// before it is timed: our union must be closed, with a volume between the larger operand's and
// the sum of both; with CGAL present the two volumes agree within 1e-3. Times are the CPU time
// of the whole process, as our cutting runs on several threads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/angles.h"
#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace caldrix {
namespace {

constexpr double kSphereRadius = 100.0;

struct SphereArrays {
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
};

// A latitude-longitude sphere of 2 · slices · (stacks - 1) triangles around `centre`, wound
// counter-clockwise seen from outside (as CGAL wants; our boolean takes either winding).
SphereArrays Sphere(const Point3& centre, int slices, int stacks) {
  SphereArrays out;
  const auto add = [&](double theta, double phi) {
    const Point3 n{static_cast<float>(std::sin(theta) * std::cos(phi)),
                   static_cast<float>(std::cos(theta)),
                   static_cast<float>(std::sin(theta) * std::sin(phi))};
    out.vertices.push_back({centre + n * static_cast<float>(kSphereRadius), n, 0.0f, 0.0f});
  };
  add(0.0, 0.0);  // north pole
  for (int i = 1; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) add(kPi * i / stacks, kTwoPi * j / slices);
  }
  add(kPi, 0.0);  // south pole
  const auto ring = [&](int i, int j) { return 1 + (i - 1) * slices + (j % slices); };
  const int south = static_cast<int>(out.vertices.size()) - 1;
  const auto triangle = [&](int a, int b, int c) {
    out.indices.insert(out.indices.end(), {a, b, c});
  };
  for (int j = 0; j < slices; ++j) {
    triangle(0, ring(1, j + 1), ring(1, j));
    for (int i = 1; i + 1 < stacks; ++i) {
      triangle(ring(i, j), ring(i, j + 1), ring(i + 1, j));
      triangle(ring(i, j + 1), ring(i + 1, j + 1), ring(i + 1, j));
    }
    triangle(south, ring(stacks - 1, j), ring(stacks - 1, j + 1));
  }
  return out;
}

// The two operands for `triangles` triangles each.
std::vector<SphereArrays> Operands(int64_t triangles) {
  const int slices = static_cast<int>(std::lround(std::sqrt(triangles)));
  const int stacks = static_cast<int>(triangles / (2 * slices)) + 1;
  return {Sphere({0, 0, 0}, slices, stacks),
          Sphere({static_cast<float>(kSphereRadius / 3), 7.0f, 3.0f}, slices, stacks)};
}

double MeshVolume(const MeshList& meshes) {
  double volume = 0.0;
  for (const auto& mesh : meshes) {
    const MeshGeometry& g = mesh->Geometry();
    for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
      const DPoint3 a = ToDPoint3(g.vertices[g.indices[i]].position);
      const DPoint3 b = ToDPoint3(g.vertices[g.indices[i + 1]].position);
      const DPoint3 c = ToDPoint3(g.vertices[g.indices[i + 2]].position);
      volume += Dot(a, Cross(b, c)) / 6.0;
    }
  }
  return std::abs(volume);
}

std::vector<const Mesh*> Pointers(const MeshList& meshes) {
  std::vector<const Mesh*> out;
  for (const auto& mesh : meshes) out.push_back(mesh.get());
  return out;
}

// Our union's volume, filled by the first run so that CGAL's can be checked against it.
double caldrixUnionVolume = 0.0;

MeshList Unite(const Mesh& a, const Mesh& b) {
  CsgSolid solid;
  solid.SetOperand({&a}, false);
  solid.SetSecondOperand({&b});
  solid.Run(CsgOperation::CsgUnion);
  MeshList out;
  solid.ListA().ToMeshes(out);
  return out;
}

void UnionCaldrix(benchmark::State& state) {
  const std::vector<SphereArrays> operands = Operands(state.range(0));
  MeshList meshes;
  for (const SphereArrays& s : operands) meshes.push_back(Mesh::Create({}, s.indices, s.vertices));
  const MeshList check = Unite(*meshes[0], *meshes[1]);
  const double volume = MeshVolume(check);
  MeshList first;
  first.push_back(Mesh::Create({}, operands[0].indices, operands[0].vertices));
  const double single = MeshVolume(first);
  if (!(volume > single && volume < 2 * single) || !IsClosedSolid(Pointers(check))) {
    state.SkipWithError("the union is wrong");
    return;
  }
  caldrixUnionVolume = volume;
  for (auto _ : state) {
    MeshList out = Unite(*meshes[0], *meshes[1]);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["triangles"] = static_cast<double>(operands[0].indices.size() / 3);
}
BENCHMARK(UnionCaldrix)
    ->Name("MeshUnion/Caldrix")
    ->Arg(bench::LargestSize(10000))
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

SurfaceMesh ToSurfaceMesh(const SphereArrays& s) {
  SurfaceMesh mesh;
  std::vector<SurfaceMesh::Vertex_index> vertices;
  for (const MeshVertex& v : s.vertices) {
    vertices.push_back(mesh.add_vertex({v.position.x, v.position.y, v.position.z}));
  }
  for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
    mesh.add_face(vertices[static_cast<size_t>(s.indices[i])],
                  vertices[static_cast<size_t>(s.indices[i + 1])],
                  vertices[static_cast<size_t>(s.indices[i + 2])]);
  }
  return mesh;
}

void UnionCgal(benchmark::State& state) {
  const std::vector<SphereArrays> operands = Operands(state.range(0));
  const SurfaceMesh a = ToSurfaceMesh(operands[0]);
  const SurfaceMesh b = ToSurfaceMesh(operands[1]);
  {
    SurfaceMesh x = a;
    SurfaceMesh y = b;
    SurfaceMesh out;
    if (!CGAL::Polygon_mesh_processing::corefine_and_compute_union(x, y, out)) {
      state.SkipWithError("CGAL's union failed");
      return;
    }
    const double volume = CGAL::to_double(CGAL::Polygon_mesh_processing::volume(out));
    if (caldrixUnionVolume > 0 && std::abs(volume - caldrixUnionVolume) > 1e-3 * volume) {
      state.SkipWithError("the unions' volumes differ");
      return;
    }
  }
  for (auto _ : state) {
    // Corefinement changes its operands: each run cuts fresh copies.
    state.PauseTiming();
    SurfaceMesh x = a;
    SurfaceMesh y = b;
    SurfaceMesh out;
    state.ResumeTiming();
    CGAL::Polygon_mesh_processing::corefine_and_compute_union(x, y, out);
    benchmark::DoNotOptimize(out.number_of_faces());
  }
  state.counters["triangles"] = static_cast<double>(operands[0].indices.size() / 3);
}
BENCHMARK(UnionCgal)
    ->Name("MeshUnion/CGAL")
    ->Arg(bench::LargestSize(10000))
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
