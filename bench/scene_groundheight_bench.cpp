// The ground height under a point, GetGroundHeightAt, over a garden-sized design: a rolling
// lot of 64 x 64 tiles and 2,000 raised surfaces (decks, patios, steps as boxes), asked at a
// grid of 4,096 points across the lot, beside Embree 3's nearest hit of the same downward rays
// on the same triangles (the terrain's and the boxes' twelve each). Both answers are checked
// against each other before either is timed; the console prints the ratio.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "benchembree.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "mesh_ratio.h"
#include "objects/object.h"
#include "scene/groundheight.h"
#include "scene/scene.h"
#include "scene/sceneterrain.h"

#ifdef CALDRIX_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace caldrix {
namespace {

constexpr int32_t kTiles = 64;
constexpr float kTileSize = 120.0f;
constexpr float kLot = kTiles * kTileSize;
constexpr int kQuerySide = 64;

float HeightAt(float x, float z) {
  return 40.0f * std::sin(x * 0.002f) * std::cos(z * 0.003f) +
         6.0f * std::sin(x * 0.03f + z * 0.02f);
}

// Triangles both sides test: the lot's two a tile, then each box's twelve.
struct Triangles {
  void AddBox(const Box3& b) {
    const auto first = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i)
      vertices.push_back(
          {(i & 1) ? b.maxX : b.minX, (i & 2) ? b.maxY : b.minY, (i & 4) ? b.maxZ : b.minZ});
    static constexpr uint32_t kFaces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (uint32_t index : kFaces) indices.push_back(first + index);
  }
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
};

Triangles& LotTriangles() {
  static Triangles lot = [] {
    Triangles t;
    for (int j = 0; j <= kTiles; ++j)
      for (int i = 0; i <= kTiles; ++i) {
        const float x = i * kTileSize;
        const float z = j * kTileSize;
        t.vertices.push_back({x, HeightAt(x, z), z});
      }
    for (int j = 0; j < kTiles; ++j)
      for (int i = 0; i < kTiles; ++i) {
        const auto a = static_cast<uint32_t>(j * (kTiles + 1) + i);
        const uint32_t b = a + kTiles + 1;
        t.indices.insert(t.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
    return t;
  }();
  return lot;
}

class SurfaceBox : public Object {
 public:
  explicit SurfaceBox(const Box3& box) : Object(ObjectRef{}), box(box) { flags |= kSurface; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box; }
  Matrix GetXform() override { return Matrix::Identity; }
  void Pick(PickRecord& pick) override {
    Point3 hit;
    if (!IntersectRayBox(box, pick.start, pick.direction, pick.length, &hit)) return;
    const Point3 d = hit - pick.start;
    pick.AddHit(this, hit, {0, 1, 0}, std::sqrt(Dot(d, d)));
  }
  Box3 box;
};

class LotTerrain : public SurfaceBox, public SceneTerrain {
 public:
  LotTerrain() : SurfaceBox(Box3{}) {
    flags = (flags & ~kSurface) | kGround;
    box.AddPoint({0, -60, 0});
    box.AddPoint({kLot, 60, kLot});
  }
  bool IsTerrain() override { return true; }
  uint32_t GetUpdatePriority() override { return 0x01000000; }
  int32_t TileCountX() const override { return kTiles; }
  int32_t TileCountZ() const override { return kTiles; }
  float TileSizeX() const override { return kTileSize; }
  float TileSizeZ() const override { return kTileSize; }
  bool TileHeightRange(int32_t x, int32_t z, float& lo, float& hi) const override {
    if (x < 0 || z < 0 || x >= kTiles || z >= kTiles) return false;
    lo = -60.0f;
    hi = 60.0f;
    return true;
  }
  uint32_t ChangeCounter() const override { return 1; }
  void PickGroundPlane(PickRecord&) override {}
  void PickTile(PickRecord& pick, int32_t x, int32_t z) override {
    const Triangles& g = LotTriangles();
    const size_t first = (static_cast<size_t>(z) * kTiles + static_cast<size_t>(x)) * 6;
    for (size_t t = first; t < first + 6; t += 3) {
      Point3 hit;
      if (!IntersectRayTriangle(pick.start, pick.direction, pick.length, false,
                                g.vertices[g.indices[t]], g.vertices[g.indices[t + 1]],
                                g.vertices[g.indices[t + 2]], &hit))
        continue;
      const Point3 d = hit - pick.start;
      pick.AddHit(this, hit, {0, 1, 0}, std::sqrt(Dot(d, d)));
    }
  }
  void UpdateRegion(SceneObjectList&, Box2&) override {}
};

struct Garden {
  explicit Garden(int surfaces) : scene(ObjectRef{}), triangles(LotTriangles()) {
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    std::mt19937 random(144);
    std::uniform_real_distribution<float> place(0.0f, kLot - 400.0f);
    std::uniform_real_distribution<float> size(24.0f, 360.0f);
    std::uniform_real_distribution<float> rise(8.0f, 90.0f);
    for (int i = 0; i < surfaces; ++i) {
      const float x = place(random);
      const float z = place(random);
      Box3 box;
      box.AddPoint({x, -70.0f, z});
      box.AddPoint({x + size(random), 40.0f + rise(random), z + size(random)});
      boxes.push_back(std::make_unique<SurfaceBox>(box));
      scene.AddObject(boxes.back().get());
      triangles.AddBox(box);
    }
    for (int i = 0; i < 3; ++i) scene.Tick();
    triangles.vertices.push_back({});  // Embree reads 16 bytes of the last position
    for (int j = 0; j < kQuerySide; ++j)
      for (int i = 0; i < kQuerySide; ++i)
        points.push_back({(i + 0.37f) * kLot / kQuerySide, 0.0f, (j + 0.61f) * kLot / kQuerySide});
  }
  ~Garden() { SetSceneServices(nullptr); }

  Scene scene;
  LotTerrain terrain;
  std::vector<std::unique_ptr<SurfaceBox>> boxes;
  Triangles triangles;
  std::vector<Point3> points;
};

void GroundOurs(benchmark::State& state) {
  Garden garden(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const Point3& p : garden.points) benchmark::DoNotOptimize(GetGroundHeightAt(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(garden.points.size()));
}

#ifdef CALDRIX_HAVE_EMBREE
struct EmbreeGarden {
  explicit EmbreeGarden(const Triangles& t) {
    device = rtcNewDevice(nullptr);
    scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                               t.vertices.data(), 0, sizeof(Point3), t.vertices.size() - 1);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                               t.indices.data(), 0, 3 * sizeof(uint32_t), t.indices.size() / 3);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
  }
  ~EmbreeGarden() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
  EmbreeGarden(const EmbreeGarden&) = delete;
  EmbreeGarden& operator=(const EmbreeGarden&) = delete;

  // The same pick as ours: straight down from 7200 to -7200; 0 on a miss.
  float Height(const Point3& p) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit = bench::EmbreeRay({p.x, 7200.0f, p.z}, {0, -1, 0}, 14400.0f);
    rtcIntersect1(scene, &context, &hit);
    return hit.hit.geomID == RTC_INVALID_GEOMETRY_ID ? 0.0f : 7200.0f - hit.ray.tfar;
  }

  RTCDevice device = nullptr;
  RTCScene scene = nullptr;
};

void GroundEmbree(benchmark::State& state) {
  Garden garden(static_cast<int>(state.range(0)));
  const EmbreeGarden embree(garden.triangles);
  int differ = 0;
  for (const Point3& p : garden.points)
    if (std::fabs(GetGroundHeightAt(p) - embree.Height(p)) > 0.05f) ++differ;
  if (differ * 200 > static_cast<int>(garden.points.size())) {
    state.SkipWithError("GetGroundHeightAt and Embree disagree on the heights");
    return;
  }
  for (auto _ : state) {
    for (const Point3& p : garden.points) benchmark::DoNotOptimize(embree.Height(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(garden.points.size()));
}
#endif

// The argument is the number of raised surfaces.
void Surfaces(benchmark::internal::Benchmark* b) { bench::SizeCases(b, {100, 2000}, 100); }

BENCHMARK(GroundOurs)->Name("GroundHeight/Caldrix")->Apply(Surfaces)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(GroundEmbree)
    ->Name("GroundHeight/Embree")
    ->Apply(Surfaces)
    ->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
