// The measurement of a 40 x 20 ft pool with a seat and a ten-step flight of stairs in it (the
// finish clipped by their solids, one vertical ray per quarter-inch cell for the water volume,
// about 2.2 million rays), and the volume sampling alone through our triangle trees beside
// Embree 3 on the same triangles and the same rays. Both volumes are checked against each other
// once before they are timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "mesh_ratio.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "pools/pool.h"
#include "pools/poolmeasure.h"
#include "pools/poolseat.h"
#include "pools/poolstairs.h"
#include "pools/registertypes.h"
#include "scene/scene.h"
#include "scene/scenehost.h"

#ifdef CALDRIX_HAVE_EMBREE
#include "benchembree.h"
#endif

namespace caldrix {
namespace {

std::vector<Point3> Rectangle(float x, float z, float w, float d) {
  return {{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + d}, {x, 0, z + d}};
}

// The pool, its seat and stairs (built into it by the design's own update pass), and the
// meshes the volume rays meet: the floor, the seat and the steps.
struct MeasureCase {
  CreatorRegistry registry;
  std::unique_ptr<ObjectTable> table;
  SceneHost host;
  std::unique_ptr<Scene> scene;
  Pool* pool = nullptr;
  PoolSeat* seat = nullptr;
  PoolStairs* stairs = nullptr;
  std::vector<const Mesh*> rayMeshes;
  Box3 box;
};

void AddRayMeshes(Model& model, std::vector<const Mesh*>& out) {
  std::vector<Mesh*> meshes;
  model.Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (const Mesh* mesh : meshes) {
    const int32_t type = mesh->GetMaterial() ? mesh->GetMaterial()->type : -1;
    if (type == 2 || (type >= 6 && type <= 10)) out.push_back(mesh);
  }
}

template <class T>
T* AddPart(MeasureCase& c, const std::vector<Point3>& points) {
  auto* part = dynamic_cast<T*>(c.table->CreateObject(T::TypeId));
  part->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
  c.scene->AddObject(part);
  return part;
}

MeasureCase& Case() {
  static MeasureCase* made = [] {
    auto* c = new MeasureCase;
    RegisterObjectTypes(c->registry);
    RegisterPools(c->registry);
    BuildPropTemplates(c->registry);
    c->table = std::make_unique<ObjectTable>(c->registry);
    SetObjectTable(c->table.get());
    c->scene = std::make_unique<Scene>(c->table->AllocHandle(), &c->host);
    SetSceneServices(c->scene.get());
    const float s = bench::Workload(1.0f, 0.2f);
    c->pool = dynamic_cast<Pool*>(c->table->CreateObject(Pool::TypeId));
    c->pool->InitFromPoints(Rectangle(0, 0, 480 * s, 240 * s), std::vector<int32_t>(4, 0), {});
    c->pool->ResetDepthShape(72.0f);
    c->scene->AddObject(c->pool);
    c->seat = AddPart<PoolSeat>(*c, Rectangle(300 * s, 12 * s, 160 * s, 24 * s));
    c->seat->depth = 18.0f;
    c->stairs = AddPart<PoolStairs>(*c, Rectangle(20 * s, 90 * s, 40 * s, 60 * s));
    c->stairs->rise = 6.0f;
    c->stairs->run = 12.0f;
    c->stairs->numSteps = 10;
    c->stairs->depth = 6.0f;
    c->scene->Tick();
    // Where the seat and the steps stand they are the nearest hit, so the floor under them
    // need not be clipped for the same answer.
    AddRayMeshes(c->pool->model(), c->rayMeshes);
    AddRayMeshes(c->seat->model(), c->rayMeshes);
    AddRayMeshes(c->stairs->model(), c->rayMeshes);
    c->box = c->pool->GetBox3();
    c->box.minX -= 2.0f;
    c->box.maxX += 2.0f;
    c->box.minZ -= 2.0f;
    c->box.maxZ += 2.0f;
    return c;
  }();
  return *made;
}

bool Built(benchmark::State& state, const MeasureCase& c) {
  if (!c.seat->built.clipOperation || !c.stairs->built.clipOperation || c.rayMeshes.size() < 3) {
    state.SkipWithError("the pool, the seat or the stairs did not build");
    return false;
  }
  return true;
}

int64_t Rays(const Box3& box) {
  return static_cast<int64_t>(std::ceil((box.maxX - box.minX) / PoolMeasure::kCell)) *
         static_cast<int64_t>(std::ceil((box.maxZ - box.minZ) / PoolMeasure::kCell));
}

void PoolMeasureCalculate(benchmark::State& state) {
  MeasureCase& c = Case();
  if (!Built(state, c)) return;
  const std::vector<Object*> objects = {c.pool, c.seat, c.stairs};
  const std::unique_ptr<PoolMeasure> first = PoolMeasure::Calculate(*c.pool, objects);
  if (first->attachedParts != 2 || !(first->volume > 0.0)) {
    state.SkipWithError("the seat and the stairs were not taken into account");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(PoolMeasure::Calculate(*c.pool, objects));
  state.counters["rays"] = static_cast<double>(Rays(c.box));
  state.counters["gallons"] = first->volume / 231.0;
}
BENCHMARK(PoolMeasureCalculate)->Name("PoolMeasure/Caldrix")->Unit(benchmark::kMillisecond);

double VolumeOurs(const MeasureCase& c) {
  return PoolMeasure::SampleVolume(c.rayMeshes, c.box, c.pool->topY, c.pool->floorBottomY);
}

void VolumeRaysCaldrix(benchmark::State& state) {
  MeasureCase& c = Case();
  if (!Built(state, c)) return;
  for (auto _ : state) benchmark::DoNotOptimize(VolumeOurs(c));
  state.counters["rays"] = static_cast<double>(Rays(c.box));
  state.counters["gallons"] = VolumeOurs(c) / 231.0;
}
BENCHMARK(VolumeRaysCaldrix)->Name("PoolVolumeRays/Caldrix/1")->Unit(benchmark::kMillisecond);

#ifdef CALDRIX_HAVE_EMBREE
// The same triangles in one Embree scene (with the spare position Embree reads past the end).
struct EmbreeCase {
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
  std::unique_ptr<bench::EmbreeTriangleScene> scene;
};

double VolumeEmbree(const MeasureCase& c, const bench::EmbreeTriangleScene& scene) {
  const float top = c.pool->topY;
  const float start = top + 12.0f;
  const float length = start - (c.pool->floorBottomY - 12.0f);
  double sum = 0.0;
  for (float z = c.box.minZ; z < c.box.maxZ; z += PoolMeasure::kCell) {
    for (float x = c.box.minX; x < c.box.maxX; x += PoolMeasure::kCell) {
      float distance = 0.0f;
      if (scene.Down(x, z, start, length, &distance))
        sum += std::fmax(top - (start - distance), 0.0f);
    }
  }
  return sum * PoolMeasure::kCell * PoolMeasure::kCell;
}

void VolumeRaysEmbree(benchmark::State& state) {
  MeasureCase& c = Case();
  if (!Built(state, c)) return;
  EmbreeCase e;
  for (const Mesh* mesh : c.rayMeshes) {
    const MeshGeometry& g = mesh->Geometry();
    const auto base = static_cast<uint32_t>(e.vertices.size());
    for (const MeshVertex& v : g.vertices) e.vertices.push_back(v.position);
    for (uint32_t index : g.indices) e.indices.push_back(base + index);
  }
  e.vertices.push_back({});
  e.scene = std::make_unique<bench::EmbreeTriangleScene>(e.vertices, e.indices);
  const double ours = VolumeOurs(c);
  const double theirs = VolumeEmbree(c, *e.scene);
  if (!(ours > 0.0) || std::fabs(ours - theirs) > 1e-3 * ours) {
    state.SkipWithError("Embree's volume and ours differ");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(VolumeEmbree(c, *e.scene));
  state.counters["rays"] = static_cast<double>(Rays(c.box));
}
BENCHMARK(VolumeRaysEmbree)->Name("PoolVolumeRays/Embree/1")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
