// Triangle trees of 10 thousand to 2 million triangles: building them and picking through them,
// beside Embree 3 on the same mesh and the same rays when it is linked in. Picks are single
// rays for the nearest hit, both faces counted, one thread; builds count the CPU time of every
// thread they use. Embree's device is made once, outside every timed loop. A pick on either side
// yields the hit's distance, point and blended normal, as a pick in the program needs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "benchembree.h"
#include "benchmain.h"
#include "foundation/geometry/meshvertex.h"
#include "mesh/meshbvh.h"
#include "mesh_ratio.h"

#ifdef CALDRIX_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace caldrix {
namespace {

constexpr int kRaysPerBatch = 4096;

struct Ray {
  Point3 origin;
  Point3 direction;
  float length;
};

struct Workload {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Ray> rays;

  int VertexCount() const { return static_cast<int>(vertices.size()); }
  int IndexCount() const { return static_cast<int>(indices.size()); }
};

// Rolling ground of about `triangles` triangles in cells of 12 inches, picked as from a camera
// standing off one corner and looking across it, so that rays graze the ground.
Workload Terrain(int64_t triangles) {
  const int cells = static_cast<int>(std::sqrt(double(triangles) / 2.0));
  const int side = cells + 1;
  const float width = cells * 12.0f;
  Workload w;
  w.vertices.reserve(size_t(side) * side);
  for (int j = 0; j < side; ++j) {
    for (int i = 0; i < side; ++i) {
      const float x = i * 12.0f;
      const float z = j * 12.0f;
      const float y = 60.0f * std::sin(x * 0.004f) * std::cos(z * 0.005f) +
                      8.0f * std::sin(x * 0.05f + z * 0.03f);
      w.vertices.push_back({{x, y, z}, {0, 1, 0}, x / 36, z / 36});
    }
  }
  w.indices.reserve(size_t(cells) * cells * 6);
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      const uint32_t d = j * side + i, e = d + side;
      w.indices.insert(w.indices.end(), {d, e, d + 1, d + 1, e, e + 1});
    }
  }
  std::mt19937 random(static_cast<uint32_t>(triangles));
  std::uniform_real_distribution<float> across(0, width);
  const Point3 eye{-0.1f * width, 0.3f * width, -0.1f * width};
  for (int r = 0; r < kRaysPerBatch; ++r) {
    Point3 direction = Point3{across(random), 0, across(random)} - eye;
    direction.Normalize();
    w.rays.push_back({eye, direction, 3 * width});
  }
  return w;
}

// Loose small triangles filling a cube, as a cloud of leaves or parts: rays start anywhere
// inside and run in any direction.
Workload Scatter(int64_t triangles) {
  const float size = 100.0f * std::cbrt(float(triangles));
  std::mt19937 random(static_cast<uint32_t>(triangles) + 1);
  std::uniform_real_distribution<float> place(0, size);
  std::uniform_real_distribution<float> spread(-30, 30);
  std::uniform_real_distribution<float> unit(-1, 1);
  Workload w;
  for (int64_t t = 0; t < triangles; ++t) {
    const Point3 a{place(random), place(random), place(random)};
    for (const Point3& p : {a, a + Point3{spread(random), spread(random), spread(random)},
                            a + Point3{spread(random), spread(random), spread(random)}}) {
      w.indices.push_back(static_cast<uint32_t>(w.vertices.size()));
      w.vertices.push_back({p, {0, 1, 0}});
    }
  }
  while (w.rays.size() < kRaysPerBatch) {
    Point3 direction{unit(random), unit(random), unit(random)};
    if (direction.Normalize() < 0.1f) continue;
    w.rays.push_back({{place(random), place(random), place(random)}, direction, 2 * size});
  }
  return w;
}

// Workloads are made once per shape and size: the large ones take seconds.
const Workload& GetWorkload(int shape, int64_t triangles) {
  static std::map<std::pair<int, int64_t>, std::unique_ptr<Workload>> cache;
  std::unique_ptr<Workload>& slot = cache[{shape, triangles}];
  if (!slot)
    slot = std::make_unique<Workload>(shape == 0 ? Terrain(triangles) : Scatter(triangles));
  return *slot;
}

// The distance to the nearest hit, or -1 for a miss; the ray also holds the hit's point and
// normal.
float PickOurs(const MeshBvh& tree, const Workload& w, const Ray& r) {
  BvhRay ray(r.origin, r.direction, r.length, false, false);
  if (!tree.Intersect(w.vertices.data(), w.indices.data(), ray)) return -1.0f;
  benchmark::DoNotOptimize(ray.hitNormal);
  return ray.bestDistance;
}

void BuildOurs(benchmark::State& state, int shape) {
  const Workload& w = GetWorkload(shape, state.range(0));
  for (auto _ : state) {
    MeshBvh tree;
    tree.Build(w.vertices.data(), w.indices.data(), w.VertexCount(), w.IndexCount());
    benchmark::DoNotOptimize(tree.Nodes().data());
  }
  state.SetItemsProcessed(state.iterations() * (w.IndexCount() / 3));
}

void PicksOurs(benchmark::State& state, int shape) {
  const Workload& w = GetWorkload(shape, state.range(0));
  MeshBvh tree;
  tree.Build(w.vertices.data(), w.indices.data(), w.VertexCount(), w.IndexCount());
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Ray& r : w.rays) hits += PickOurs(tree, w, r) >= 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hit share"] = double(hits) / kRaysPerBatch;
  state.SetItemsProcessed(state.iterations() * kRaysPerBatch);
}

#ifdef CALDRIX_HAVE_EMBREE
// One device for the whole run, as a program keeps one: making it (thread pool, CPU probe)
// is no part of building a tree.
RTCDevice SharedDevice() {
  struct Device {
    RTCDevice device = rtcNewDevice(nullptr);
    ~Device() { rtcReleaseDevice(device); }
  };
  static const Device shared;
  return shared.device;
}

struct EmbreeScene {
  RTCScene scene = nullptr;

  explicit EmbreeScene(const Workload& w) {
    RTCDevice device = SharedDevice();
    scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Positions are read in place from the vertex records (Embree reads 16 bytes from the
    // last one, which the normal that follows it covers).
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                               w.vertices.data(), 0, sizeof(MeshVertex), w.vertices.size());
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                               w.indices.data(), 0, 3 * sizeof(uint32_t), w.indices.size() / 3);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
  }
  ~EmbreeScene() { rtcReleaseScene(scene); }
  EmbreeScene(const EmbreeScene&) = delete;
  EmbreeScene& operator=(const EmbreeScene&) = delete;

  // A pick yields what ours does: the distance, the point and the normal blended from the
  // corners' normals (stored in the scene's triangle).
  float Pick(const Workload& w, const Ray& r, Point3& point, Point3& normal) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit = bench::EmbreeRay(r.origin, r.direction, r.length);
    rtcIntersect1(scene, &context, &hit);
    if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return -1.0f;
    const uint32_t* corner = w.indices.data() + 3 * size_t(hit.hit.primID);
    const Point3& n0 = w.vertices[corner[0]].normal;
    const Point3& n1 = w.vertices[corner[1]].normal;
    const Point3& n2 = w.vertices[corner[2]].normal;
    point = r.origin + r.direction * hit.ray.tfar;
    normal = n0 + (n1 - n0) * hit.hit.u + (n2 - n0) * hit.hit.v;
    normal.Normalize();
    return hit.ray.tfar;
  }
};

// Both must find the same nearest hits before either is timed; rays that graze an edge may
// fall either way, so a few disagreements are allowed.
bool SameHits(const Workload& w, const EmbreeScene& embree) {
  MeshBvh tree;
  tree.Build(w.vertices.data(), w.indices.data(), w.VertexCount(), w.IndexCount());
  int differ = 0;
  for (const Ray& r : w.rays) {
    const float ours = PickOurs(tree, w, r);
    Point3 point, normal;
    const float theirs = embree.Pick(w, r, point, normal);
    if ((ours < 0) != (theirs < 0) || std::fabs(ours - theirs) > 1e-3f * (1 + ours)) ++differ;
  }
  return differ * 200 <= kRaysPerBatch;
}

void BuildEmbree(benchmark::State& state, int shape) {
  const Workload& w = GetWorkload(shape, state.range(0));
  SharedDevice();
  for (auto _ : state) {
    EmbreeScene scene(w);
    benchmark::DoNotOptimize(scene.scene);
  }
  state.SetItemsProcessed(state.iterations() * (w.IndexCount() / 3));
}

void PicksEmbree(benchmark::State& state, int shape) {
  const Workload& w = GetWorkload(shape, state.range(0));
  const EmbreeScene embree(w);
  if (!SameHits(w, embree)) {
    state.SkipWithError("Embree and the triangle tree disagree on the nearest hits");
    return;
  }
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    Point3 point, normal;
    for (const Ray& r : w.rays) {
      hits += embree.Pick(w, r, point, normal) >= 0;
      benchmark::DoNotOptimize(normal);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hit share"] = double(hits) / kRaysPerBatch;
  state.SetItemsProcessed(state.iterations() * kRaysPerBatch);
}

// Ours and Embree's on the same rays in turn within one run (TimeInTurn): the separate rows
// above are a minute or more apart at the large sizes. Reports each side's time per batch and
// the ratio of the totals.
void PicksInTurn(benchmark::State& state, int shape) {
  const Workload& w = GetWorkload(shape, state.range(0));
  MeshBvh tree;
  tree.Build(w.vertices.data(), w.indices.data(), w.VertexCount(), w.IndexCount());
  const EmbreeScene embree(w);
  if (!SameHits(w, embree)) {
    state.SkipWithError("Embree and the triangle tree disagree on the nearest hits");
    return;
  }
  auto ours = [&] {
    int hits = 0;
    for (const Ray& r : w.rays) hits += PickOurs(tree, w, r) >= 0;
    benchmark::DoNotOptimize(hits);
  };
  auto theirs = [&] {
    int hits = 0;
    Point3 point, normal;
    for (const Ray& r : w.rays) {
      hits += embree.Pick(w, r, point, normal) >= 0;
      benchmark::DoNotOptimize(normal);
    }
    benchmark::DoNotOptimize(hits);
  };
  const bench::InTurnSeconds total = bench::TimeInTurn(state, ours, theirs);
  bench::SetInTurnCounters(state, total, static_cast<double>(state.iterations()), 1e3,
                           "caldrix_ms", "embree_ms");
  state.SetItemsProcessed(state.iterations() * 2 * kRaysPerBatch);
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(10000);
  if (!bench::Smoke()) b->Arg(100000)->Arg(1000000)->Arg(2000000);
  b->Unit(benchmark::kMillisecond);
}

void BuildSizes(benchmark::internal::Benchmark* b) {
  Sizes(b);
  b->MeasureProcessCPUTime();
}

BENCHMARK_CAPTURE(BuildOurs, terrain, 0)->Name("BuildTerrain/Caldrix")->Apply(BuildSizes);
BENCHMARK_CAPTURE(BuildOurs, scatter, 1)->Name("BuildScatter/Caldrix")->Apply(BuildSizes);
BENCHMARK_CAPTURE(PicksOurs, terrain, 0)->Name("PickTerrain/Caldrix")->Apply(Sizes);
BENCHMARK_CAPTURE(PicksOurs, scatter, 1)->Name("PickScatter/Caldrix")->Apply(Sizes);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK_CAPTURE(BuildEmbree, terrain, 0)->Name("BuildTerrain/Embree")->Apply(BuildSizes);
BENCHMARK_CAPTURE(BuildEmbree, scatter, 1)->Name("BuildScatter/Embree")->Apply(BuildSizes);
BENCHMARK_CAPTURE(PicksEmbree, terrain, 0)->Name("PickTerrain/Embree")->Apply(Sizes);
BENCHMARK_CAPTURE(PicksEmbree, scatter, 1)->Name("PickScatter/Embree")->Apply(Sizes);
BENCHMARK_CAPTURE(PicksInTurn, terrain, 0)->Name("PickTerrainInTurn/both")->Apply(Sizes);
BENCHMARK_CAPTURE(PicksInTurn, scatter, 1)->Name("PickScatterInTurn/both")->Apply(Sizes);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  return caldrix::bench::RunWithRatios(argc, argv, "Caldrix");
}
