// The view's picks per mouse move over a design of 10,000 objects on a rolling terrain:
// - the ground pick, View::PickPoint with the ground-surface filter, beside Embree 3's nearest
//   hit on the same terrain triangles along the same pick rays;
// - the selection pick, PickObjectsAt (every object along the ray, in hit order, with groups,
//   locks and the hit-order rules), on its own: no reference does that job;
// - every object along the same rays through the scene's own ray test, nearest first (the part
//   of the selection pick that a ray library does), beside a brute-force test of every
//   object's box and Embree 3 collecting every hit on the boxes' triangles through a filter
//   callback; checked once against Embree's hit lists, object for object, before timing;
// - the selection pick after each move of a dragged object (one pick per move), and after each
//   object filed during a mass placement (a thousand a batch).
// Embree runs when it is linked in. The console prints the ratios; the goal is well under a
// millisecond a pick.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "benchembree.h"
#include "benchlot.h"
#include "benchviewport.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/rays.h"
#include "mesh_ratio.h"
#include "objects/object.h"
#include "persist/settings.h"
#include "platform/cursor.h"
#include "scene/scene.h"
#include "scene/sceneterrain.h"
#include "scene/spatialgrid.h"
#include "view/tools/transformtool.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewporthost.h"

#ifdef CALDRIX_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace caldrix {
namespace {

using BenchObject = bench::BenchBoxObject;
constexpr float kLot = bench::kLotSide;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Mouse positions per batch: a grid over the viewport.
constexpr int kColumns = 32;
constexpr int kRows = 24;
// The selection pick's filter mask.
constexpr int32_t kBarePickMask = 0x7FFF0018;

// The lot's triangles, the same for both pickers.
const bench::LotGround& GetGround() {
  static const bench::LotGround ground = bench::MakeLotGround();
  return ground;
}

class BenchTerrain : public bench::BenchLotTerrain {
 public:
  BenchTerrain() : BenchLotTerrain(GetGround()) {}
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

void PickOursAll(Design& design) {
  Point3 out;
  for (const WindowPoint& p : design.positions) {
    design.view.PickPoint(p, out, View::kGroundMask);
    benchmark::DoNotOptimize(out);
  }
}

void PickOurs(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  for (auto _ : state) PickOursAll(design);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}

#ifdef CALDRIX_HAVE_EMBREE
struct EmbreeGround {
  EmbreeGround() {
    const bench::LotGround& g = GetGround();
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
    RTCRayHit hit = bench::EmbreeRay(start, direction, length);
    rtcIntersect1(scene, &context, &hit);
    if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) return false;
    out = start + direction * hit.ray.tfar;
    return true;
  }

  RTCDevice device = nullptr;
  RTCScene scene = nullptr;
};

// Whether the view and Embree find the same ground points, checked before either is timed (the
// lot fills about half the view; the rest is sky and the ground beyond the lot).
bool GroundPointsAgree(Design& design, const EmbreeGround& embree) {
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
  return hits * 3 >= static_cast<int>(design.positions.size()) && differ * 200 <= hits;
}

void PickEmbreeAll(Design& design, const EmbreeGround& embree) {
  for (const WindowPoint& p : design.positions) {
    Point3 start;
    Point3 end;
    Point3 out;
    design.view.GetPickRay(p, start, end);
    benchmark::DoNotOptimize(embree.Pick(start, end, out));
  }
}

void PickEmbree(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  const EmbreeGround embree;
  if (!GroundPointsAgree(design, embree)) {
    state.SkipWithError("the view and Embree disagree on the ground points");
    return;
  }
  for (auto _ : state) PickEmbreeAll(design, embree);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}
#endif

// The selection pick: every hit of every mouse position, in hit order.
void SelectOurs(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  std::vector<PickHit> hits;
  PickCounts counts;
  for (auto _ : state) {
    for (const WindowPoint& p : design.positions) {
      PickObjectsAt(p, hits, &counts);
      benchmark::DoNotOptimize(hits.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}

// The selection pick while one object is dragged: every pick follows a move of one object,
// so the grid's pick tree is refitted before each.
void SelectWhileDragging(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  std::vector<PickHit> hits;
  PickCounts counts;
  BenchObject& dragged = *design.objects.front();
  const Box3 start = dragged.box;
  size_t at = 0;
  float shift = 0.0f;
  for (auto _ : state) {
    shift = shift > 600.0f ? 0.0f : shift + 6.0f;
    dragged.box = start;
    dragged.box.minX += shift;
    dragged.box.maxX += shift;
    design.scene.Grid().UpdateObject(&dragged);
    PickObjectsAt(design.positions[at], hits, &counts);
    at = (at + 1) % design.positions.size();
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations());
}

// The selection pick during a mass placement: a thousand objects filed one at a time into the
// design, a pick before each (a placing tool picks for every object); between batches they go
// again, untimed.
void SelectWhilePlacing(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  constexpr int kPlaced = 1000;
  std::mt19937 random(85);
  std::uniform_real_distribution<float> place(0.0f, kLot);
  std::vector<std::unique_ptr<BenchObject>> placed;
  for (int i = 0; i < kPlaced; ++i) {
    const float x = place(random);
    const float z = place(random);
    Box3 box;
    box.AddPoint({x, 0.0f, z});
    box.AddPoint({x + 40.0f, 40.0f, z + 40.0f});
    placed.push_back(std::make_unique<BenchObject>(box));
  }
  std::vector<PickHit> hits;
  PickCounts counts;
  size_t at = 0;
  for (auto _ : state) {
    for (const std::unique_ptr<BenchObject>& object : placed) {
      design.scene.Grid().UpdateObject(object.get());
      PickObjectsAt(design.positions[at], hits, &counts);
      at = (at + 1) % design.positions.size();
      benchmark::DoNotOptimize(hits.data());
    }
    state.PauseTiming();
    for (const std::unique_ptr<BenchObject>& object : placed) {
      design.scene.Grid().RemoveObject(object.get());
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPlaced);
}

struct RayHit {
  Object* object;
  float distance;
};

bool Nearer(const RayHit& a, const RayHit& b) { return a.distance < b.distance; }

// The scene ray test's hits, every object once (the nearest hit of each), the ground left out.
struct BareContext {
  std::vector<RayHit>* hits;
  Object* terrain;
};

void CollectBare(PickRecord& pick) {
  auto& context = *static_cast<BareContext*>(pick.userData);
  Object* object = pick.hitObject;
  const float distance = pick.bestDistance;
  pick.ClearHit();
  if (!object || object == context.terrain) return;
  for (RayHit& known : *context.hits) {
    if (known.object != object) continue;
    known.distance = std::min(known.distance, distance);
    return;
  }
  context.hits->push_back({object, distance});
}

// Every object along the view's pick ray at `p`, nearest first, through the scene's ray test.
void PickAllOurs(Design& design, const WindowPoint& p, std::vector<RayHit>& hits) {
  Point3 start;
  Point3 end;
  design.view.GetPickRay(p, start, end);
  hits.clear();
  BareContext context{&hits, &design.terrain};
  PickRecord pick(start, end, kBarePickMask, &context, &CollectBare, &design.terrain);
  design.scene.RayTest(pick);
  std::sort(hits.begin(), hits.end(), Nearer);
}

void SelectBareAll(Design& design, std::vector<RayHit>& hits) {
  for (const WindowPoint& p : design.positions) {
    PickAllOurs(design, p, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}

void SelectBare(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  std::vector<RayHit> hits;
  for (auto _ : state) SelectBareAll(design, hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}

// Every object's box against the ray, the hits sorted by distance.
void SelectBruteForce(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  std::vector<RayHit> hits;
  for (auto _ : state) {
    for (const WindowPoint& p : design.positions) {
      Point3 start;
      Point3 end;
      design.view.GetPickRay(p, start, end);
      Point3 direction = end - start;
      const float length = direction.Normalize();
      hits.clear();
      for (const auto& object : design.objects) {
        Point3 hit;
        if (!IntersectRayBox(object->box, start, direction, length, &hit)) continue;
        const Point3 d = hit - start;
        hits.push_back({object.get(), std::sqrt(Dot(d, d))});
      }
      std::sort(hits.begin(), hits.end(), Nearer);
      benchmark::DoNotOptimize(hits.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}

#ifdef CALDRIX_HAVE_EMBREE
// The objects' boxes as twelve triangles each, one geometry; every hit along a ray is
// collected by a filter callback that rejects it so that the traversal goes on.
struct EmbreeBoxes {
  explicit EmbreeBoxes(const std::vector<std::unique_ptr<BenchObject>>& objects) {
    for (const auto& object : objects) {
      const Box3& b = object->box;
      const uint32_t base = static_cast<uint32_t>(vertices.size());
      for (int corner = 0; corner < 8; ++corner) {
        vertices.push_back({corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                            corner & 4 ? b.Max().z : b.Min().z});
      }
      static constexpr uint32_t kFaces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5},
                                                 {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},
                                                 {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
      for (const auto& face : kFaces) {
        indices.insert(indices.end(), {base + face[0], base + face[1], base + face[2]});
      }
    }
    vertices.push_back({});  // Embree reads 16 bytes of the last position
    device = rtcNewDevice(nullptr);
    scene = rtcNewScene(device);
    rtcSetSceneFlags(scene, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                               vertices.data(), 0, sizeof(Point3), vertices.size() - 1);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, indices.data(),
                               0, 3 * sizeof(uint32_t), indices.size() / 3);
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
  }
  ~EmbreeBoxes() {
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
  }
  EmbreeBoxes(const EmbreeBoxes&) = delete;
  EmbreeBoxes& operator=(const EmbreeBoxes&) = delete;

  struct Context {
    RTCIntersectContext base;
    std::vector<std::pair<uint32_t, float>>* hits;
  };

  static void Collect(const RTCFilterFunctionNArguments* args) {
    const auto* context = reinterpret_cast<const Context*>(args->context);
    const uint32_t primitive = RTCHitN_primID(args->hit, args->N, 0);
    context->hits->push_back({primitive / 12, RTCRayN_tfar(args->ray, args->N, 0)});
    args->valid[0] = 0;
  }

  // Every box along start..end, nearest first, at most once each.
  void PickAll(const Point3& start, const Point3& end,
               std::vector<std::pair<uint32_t, float>>& hits) const {
    Point3 direction = end - start;
    const float length = direction.Normalize();
    hits.clear();
    Context context;
    rtcInitIntersectContext(&context.base);
    context.base.filter = &Collect;
    context.hits = &hits;
    RTCRayHit hit = bench::EmbreeRay(start, direction, length);
    rtcIntersect1(scene, &context.base, &hit);
    std::sort(hits.begin(), hits.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    // Two faces of a box are met; keep each box's nearer one.
    std::vector<std::pair<uint32_t, float>> kept;
    for (const auto& h : hits) {
      if (std::none_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == h.first; }))
        kept.push_back(h);
    }
    hits.swap(kept);
  }

  std::vector<Point3> vertices;
  std::vector<uint32_t> indices;
  RTCDevice device = nullptr;
  RTCScene scene = nullptr;
};

// How many rays the scene's ray test and Embree find different boxes along, or -1 when that is
// more than one in a hundred or neither finds any (a box whose edge the ray grazes may fall
// either way in float arithmetic). Checked before either is timed.
int RaysDiffering(Design& design, const EmbreeBoxes& embree) {
  std::vector<RayHit> ours;
  std::vector<std::pair<uint32_t, float>> theirs;
  int differ = 0;
  size_t total = 0;
  for (const WindowPoint& p : design.positions) {
    Point3 start;
    Point3 end;
    design.view.GetPickRay(p, start, end);
    embree.PickAll(start, end, theirs);
    PickAllOurs(design, p, ours);
    std::vector<const Object*> a, b;
    for (const RayHit& h : ours) a.push_back(h.object);
    for (const auto& h : theirs) b.push_back(design.objects[h.first].get());
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    total += theirs.size();
    if (a != b) ++differ;
  }
  if (total == 0 || differ * 100 > static_cast<int>(design.positions.size())) return -1;
  return differ;
}

void SelectEmbreeAll(Design& design, const EmbreeBoxes& embree,
                     std::vector<std::pair<uint32_t, float>>& hits) {
  for (const WindowPoint& p : design.positions) {
    Point3 start;
    Point3 end;
    design.view.GetPickRay(p, start, end);
    embree.PickAll(start, end, hits);
    benchmark::DoNotOptimize(hits.data());
  }
}

void SelectEmbree(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  const EmbreeBoxes embree(design.objects);
  const int differ = RaysDiffering(design, embree);
  if (differ < 0) {
    state.SkipWithError("the scene's ray test and Embree disagree on the boxes met");
    return;
  }
  state.counters["rays_differing"] = differ;
  std::vector<std::pair<uint32_t, float>> theirs;
  for (auto _ : state) SelectEmbreeAll(design, embree, theirs);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.positions.size()));
}

// Ours and Embree's on the same rays in turn within one run (TimeInTurn), one batch every mouse
// position: each side's time per pick and the ratio of the totals.
void PickInTurn(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  const EmbreeGround embree;
  if (!GroundPointsAgree(design, embree)) {
    state.SkipWithError("the view and Embree disagree on the ground points");
    return;
  }
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state, [&design] { PickOursAll(design); }, [&] { PickEmbreeAll(design, embree); });
  bench::SetInTurnCounters(state, total,
                           static_cast<double>(state.iterations()) * design.positions.size(), 1e6,
                           "caldrix_us", "embree_us");
}

void SelectInTurn(benchmark::State& state) {
  Design design(static_cast<int>(state.range(0)));
  const EmbreeBoxes embree(design.objects);
  if (RaysDiffering(design, embree) < 0) {
    state.SkipWithError("the scene's ray test and Embree disagree on the boxes met");
    return;
  }
  std::vector<RayHit> ours;
  std::vector<std::pair<uint32_t, float>> theirs;
  const bench::InTurnSeconds total = bench::TimeInTurn(
      state, [&] { SelectBareAll(design, ours); },
      [&] { SelectEmbreeAll(design, embree, theirs); });
  bench::SetInTurnCounters(state, total,
                           static_cast<double>(state.iterations()) * design.positions.size(), 1e6,
                           "caldrix_us", "embree_us");
}
#endif

BENCHMARK(PickOurs)->Name("PickPoint/Caldrix")->Arg(10000)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(PickEmbree)->Name("PickPoint/Embree")->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(SelectOurs)->Name("PickObjectsAt/Caldrix")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectWhileDragging)
    ->Name("PickObjectsAtWhileDragging/Caldrix")
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectWhilePlacing)
    ->Name("PickObjectsAtWhilePlacing/Caldrix")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SelectBare)->Name("PickAll/Caldrix")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectBruteForce)->Name("PickAll/BruteForce")->Arg(10000)->Unit(benchmark::kMicrosecond);
#ifdef CALDRIX_HAVE_EMBREE
BENCHMARK(SelectEmbree)->Name("PickAll/Embree")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PickInTurn)->Name("PickPointInTurn/both")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SelectInTurn)->Name("PickAllInTurn/both")->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
