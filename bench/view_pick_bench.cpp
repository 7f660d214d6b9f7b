// The view's ground pick per mouse move: View::PickPoint with the ground-surface filter over a
// design of 10,000 objects on a rolling terrain, beside Embree 3's nearest hit on the same
// terrain triangles along the same pick rays (when it is linked in). The console prints the
// ratio; the goal is well under a millisecond a pick.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "benchviewport.h"
#include "foundation/pickrecord.h"
#include "foundation/rays.h"
#include "mesh_ratio.h"
#include "objects/object.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "scene/scene.h"
#include "scene/sceneterrain.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

#ifdef CALDRIX_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace caldrix {
namespace {

constexpr int32_t kTiles = 64;
constexpr float kTileSize = 120.0f;
constexpr float kLot = kTiles * kTileSize;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Mouse positions per batch: a grid over the viewport.
constexpr int kColumns = 32;
constexpr int kRows = 24;

float HeightAt(float x, float z) {
  return 40.0f * std::sin(x * 0.002f) * std::cos(z * 0.003f) +
         6.0f * std::sin(x * 0.03f + z * 0.02f);
}

// The lot's triangles: two a tile, the same for both pickers.
struct Ground {
  Ground() {
    for (int j = 0; j <= kTiles; ++j) {
      for (int i = 0; i <= kTiles; ++i) {
        const float x = i * kTileSize;
        const float z = j * kTileSize;
        vertices.push_back({x, HeightAt(x, z), z});
      }
    }
    vertices.push_back({});  // Embree reads 16 bytes of the last position
    for (int j = 0; j < kTiles; ++j) {
      for (int i = 0; i < kTiles; ++i) {
        const uint32_t a = static_cast<uint32_t>(j * (kTiles + 1) + i);
        const uint32_t b = a + kTiles + 1;
        indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
      }
    }
  }
  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
};

const Ground& GetGround() {
  static const Ground ground;
  return ground;
}

class BenchObject : public Object {
 public:
  explicit BenchObject(const Box3& box) : Object(ObjectRef{}), box(box) {}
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

class BenchTerrain : public BenchObject, public SceneTerrain {
 public:
  BenchTerrain() : BenchObject(Box3{}) {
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
    const Ground& g = GetGround();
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
  void UpdateRegion(SceneObjectList&, const Box2&) override {}
};

class BenchViewHost : public ViewHost {
 public:
  Scene* GetScene() override { return scene; }
  Settings* GetSettings() override { return settings; }
  Scene* scene = nullptr;
  Settings* settings = nullptr;
};

// A design of `count` objects over the terrain, with the view's perspective camera standing
// off one side, high, and looking down across the lot.
struct Design {
  explicit Design(int count) : scene(ObjectRef{}), view(host) {
    SetSceneServices(&scene);
    scene.AddObject(&terrain);
    terrain.ClearDirtyBits(~0u);
    scene.BuildGrid();
    std::mt19937 random(416);
    std::uniform_real_distribution<float> place(0.0f, kLot);
    std::uniform_real_distribution<float> size(12.0f, 120.0f);
    for (int i = 0; i < count; ++i) {
      const float x = place(random);
      const float z = place(random);
      Box3 box;
      box.AddPoint({x, 0.0f, z});
      box.AddPoint({x + size(random), size(random), z + size(random)});
      objects.push_back(std::make_unique<BenchObject>(box));
      scene.AddObject(objects.back().get());
    }
    for (int i = 0; i < 5; ++i) scene.Tick();
    settings.DrawingSize = {kLot / settings.PrintScaleWorld, kLot / settings.PrintScaleWorld};
    host.scene = &scene;
    host.settings = &settings;
    view.SetViewport(&viewport);
    view.SetCamera(View::kPerspective, {0.5f * kLot, 5000.0f, -0.3f * kLot},
                   {0.5f * kLot, 0.0f, 0.5f * kLot});
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        positions.push_back(
            {(c * kWidth + kWidth / 2) / kColumns, (r * kHeight + kHeight / 2) / kRows});
      }
    }
  }
  ~Design() { SetSceneServices(nullptr); }

  Scene scene;
  BenchTerrain terrain;
  std::vector<std::unique_ptr<BenchObject>> objects;
  Settings settings;
  BenchViewHost host;
  bench::BenchViewport viewport{{kWidth, kHeight}};
  View view;
  std::vector<WindowPoint> positions;
};

void PickOurs(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  Point3 out;
  for (auto _ : state) {
    for (const WindowPoint& p : design.positions) {
      design.view.PickPoint(p, out, View::kGroundMask);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}

#ifdef CALDRIX_HAVE_EMBREE
struct EmbreeGround {
  EmbreeGround() {
    const Ground& g = GetGround();
    device = rtcNewDevice(nullptr);
    scene = rtcNewScene(device);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                               g.vertices.data(), 0, sizeof(Point3), g.vertices.size() - 1);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                               g.indices.data(), 0, 3 * sizeof(uint32_t), g.indices.size() / 3);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
  }
  ~EmbreeGround() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
  EmbreeGround(const EmbreeGround&) = delete;
  EmbreeGround& operator=(const EmbreeGround&) = delete;

  // The nearest hit along start..end; false for a miss.
  bool Pick(const Point3& start, const Point3& end, Point3& out) const {
    Point3 direction = end - start;
    const float length = direction.Normalize();
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit hit;
    hit.ray.org_x = start.x;
    hit.ray.org_y = start.y;
    hit.ray.org_z = start.z;
    hit.ray.dir_x = direction.x;
    hit.ray.dir_y = direction.y;
    hit.ray.dir_z = direction.z;
    hit.ray.tnear = 0;
    hit.ray.tfar = length;
    hit.ray.time = 0;
    hit.ray.mask = ~0u;
    hit.ray.id = 0;
    hit.ray.flags = 0;
    hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene, &context, &hit);
    if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    out = start + direction * hit.ray.tfar;
    return true;
  }

  RTCDevice device = nullptr;
  RTCScene scene = nullptr;
};

void PickEmbree(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  const EmbreeGround embree;
  // Both find the same ground points before either is timed (the lot fills about half the
  // view; the rest is sky and the ground beyond the lot).
  int hits = 0;
  int differ = 0;
  for (const WindowPoint& p : design.positions) {
    Point3 start;
    Point3 end;
    Point3 theirs;
    design.view.GetPickRay(p, start, end);
    if (!embree.Pick(start, end, theirs)) continue;
    ++hits;
    Point3 ours;
    design.view.PickPoint(p, ours, View::kGroundMask);
    const Point3 d = ours - theirs;
    if (Dot(d, d) > 0.25f) ++differ;
  }
  if (hits * 3 < static_cast<int>(design.positions.size()) || differ * 200 > hits) {
    state.SkipWithError("the view and Embree disagree on the ground points");
    return;
  }
  for (auto _ : state) {
    for (const WindowPoint& p : design.positions) {
      Point3 start;
      Point3 end;
      Point3 out;
      design.view.GetPickRay(p, start, end);
      benchmark::DoNotOptimize(embree.Pick(start, end, out));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}
#endif

BENCHMARK(PickOurs)->Name("PickPoint/Caldrix")->Arg(10000)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(PickEmbree)->Name("PickPoint/Embree")->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
