// One walkthrough frame's wildlife over a garden-sized lot: 16 birds coming and going between
// 24 perches on posts, 6 butterflies and 20 koi in four ponds, with the starter models and
// clips of the data library, after a minute of walkthrough has put the birds in every state.
// The frame is the scene's update pass plus the wildlife's steps; the console prints the
// wildlife's share beside the frame's total. No public library does this behaviour, so there
// is no reference to run beside it.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "animation/animservices.h"
#include "animation/birdflock.h"
#include "animation/butterfly.h"
#include "animation/pondfish.h"
#include "benchlot.h"
#include "benchmain.h"
#include "materials/registertypes.h"
#include "objects/resourceregistries.h"
#include "foundation/math/random.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/typetable.h"
#include "persist/datapaths.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "scene/spatialgrid.h"
#include "water/pondfishhost.h"

namespace caldrix {
namespace {

// Posts the birds sit on: boxes the picks meet, made as accessories.
class BenchPostCreator : public ControlCreator {
 public:
  // Each post starts with a default box; the bench sets the real one after the object table has
  // made the object.
  Control* Create(const ObjectRef& handle) override {
    return new bench::BenchBoxObject(Box3{}, 0, handle);
  }
  int32_t GetTypeId() const override { return kAccessoryTypeId; }
  const char* GetTypeName() const override { return "Accessory"; }
  void BuildPropTemplate() override {}
};

// A square pond 300 inches across and 30 deep at (x, z) on the lot.
class BenchPond : public FishPond {
 public:
  BenchPond(float x, float z) : x_(x), z_(z) {}
  bool FishOutlineClosed() const override { return true; }
  bool FishOutlineContains(float x, float z) const override {
    // The edges themselves count as outside: the pond at x 2400 contains 2400.1 and 2699.9 but
    // neither 2400 nor 2700.
    return x > x_ && x < x_ + 300 && z > z_ && z < z_ + 300;
  }
  Box3 FishOutlineBounds() const override { return {x_, 0, z_, x_ + 300, 0, z_ + 300}; }
  Box3 FishPondBox() override { return {x_, -30, z_, x_ + 300, 0, z_ + 300}; }
  float FishWaterLevel() const override { return 0.0f; }
  int32_t FishWaterEffect() const override { return 2; }
  void FishRayTest(PickRecord& pick) const override {
    // A ray within about 8 degrees of straight down that starts over the pond meets the bed
    // directly below its start, its slant ignored: from y = 10 the hit is at y = -30, 40 away.
    // Other rays are judged by their end alone: one ending inside the square meets nothing, one
    // ending outside is stopped there.
    if (pick.direction.y < -0.99f && FishOutlineContains(pick.start.x, pick.start.z)) {
      pick.AddHit(nullptr, {pick.start.x, -30, pick.start.z}, {0, 1, 0}, pick.start.y + 30);
    } else if (!FishOutlineContains(pick.end.x, pick.end.z)) {
      pick.AddHit(nullptr, pick.end, {0, 1, 0}, pick.length * 0.9f);
    }
  }
  void AddFishRipple(const Point3&, float, float) override {}
  PondFishSchool* FishSchool() override { return nullptr; }

 private:
  float x_;
  float z_;
};

// The library's models and clips, each file read once, instances copied from it.
struct BenchLibrary {
  // Instance is static and has no library of its own to fill, so this must point at one before the
  // first model is asked for.
  static inline BenchLibrary* current = nullptr;
  std::vector<std::unique_ptr<Model>> models;
  std::vector<std::unique_ptr<Anim>> clips;
  std::vector<std::pair<std::string, Anim*>> clipIndex;

  // Each call makes and loads a new Model, even for a path seen before, so callers never share
  // one. The library owns it; the returned pointer stays good while the vector grows, and until
  // models is cleared.
  static Model* Instance(std::string_view path) {
    auto model = std::make_unique<Model>(MakeRelativeDataPath(path));
    model->Load();
    current->models.push_back(std::move(model));
    return current->models.back().get();
  }
  // Clips, unlike models, are shared: the same path text gives the same Anim. The match is on the
  // exact text, so two spellings of one file would load it twice.
  Anim* Clip(std::string_view path) {
    for (const auto& [name, clip] : clipIndex)
      if (name == path) return clip;
    auto clip = std::make_unique<Anim>(path);
    clip->Load();
    // The index takes its raw pointer before the move below leaves the local one null.
    clipIndex.emplace_back(std::string(path), clip.get());
    clips.push_back(std::move(clip));
    return clips.back().get();
  }
};

struct WildlifeBench {
  SuperFileMgr files;
  ResourceRegistries resources;
  CreatorRegistry registry;
  BenchPostCreator posts;
  std::unique_ptr<ObjectTable> table;
  std::unique_ptr<Scene> scene;
  bench::LotGround ground = bench::MakeLotGround();
  std::unique_ptr<bench::BenchLotTerrain> terrain;
  std::unique_ptr<Settings> settings;
  BenchLibrary library;
  std::unique_ptr<BirdFlock> flock;
  std::vector<std::unique_ptr<Butterfly>> butterflies;
  // Held by pointer so that a pond keeps its address as the vector grows, since each school is
  // built on a reference to one.
  std::vector<std::unique_ptr<BenchPond>> ponds;
  std::vector<std::unique_ptr<PondFish>> schools;
  // Simulated seconds, advanced only by Wildlife. The animation clock and the flock's wall clock
  // both read it, so behaviour follows the number of steps and not the speed of the machine.
  float now = 0.0f;
  static constexpr float kStep = 1.0f / 30.0f;

  WildlifeBench() {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&resources);
    RegisterMaterials();
    BenchLibrary::current = &library;
    ModelCacheHooks hooks;
    hooks.getModelInstance = &BenchLibrary::Instance;
    SetModelCacheHooks(hooks);
    SetAnimServices({[this] { return now; }, [this](std::string_view path) { return library.Clip(path); },
                     [] { return kStep; }});
    RegisterObjectTypes(registry);
    // From here the table makes accessories through the posts creator, which is what makes the
    // cast to BenchBoxObject below valid.
    registry.AttachFactory(kAccessoryTypeId, &posts);
    table = std::make_unique<ObjectTable>(registry);
    SetObjectTable(table.get());
    scene = std::make_unique<Scene>(table->AllocHandle());
    SetSceneServices(scene.get());
    terrain = std::make_unique<bench::BenchLotTerrain>(ground);
    scene->AddObject(terrain.get());
    terrain->ClearDirtyBits(~0u);
    scene->BuildGrid();
    settings = std::make_unique<Settings>();
    settings->LoadProgramSettings();
    // Set after the load, so that the value in the settings files can't replace it.
    settings->WildlifeAmt = 3;
    // A fixed state for the random generator, set before any wildlife is made, so that runs can be
    // compared.
    RandomState = 17;
    flock = std::make_unique<BirdFlock>(*scene);
    flock->wallClock = [this] { return now; };
    // Posts 40 inches tall, 60 apart, around the middle of the lot.
    for (int i = 0; i < 24; ++i) {
      auto* post = static_cast<bench::BenchBoxObject*>(table->CreateObject(kAccessoryTypeId));
      // Four rows of six: post 13 is column 1 of row 2, at x = 3060, z = 3120.
      const float x = 3000.0f + 60.0f * static_cast<float>(i % 6);
      const float z = 3000.0f + 60.0f * static_cast<float>(i / 6);
      const float y = bench::LotHeightAt(x, z);
      post->box = {x - 2, y - 10, z - 2, x + 2, y + 40, z + 2};
      scene->AddObject(post);
      post->ClearDirtyBits(~0u);
      // The grid was built before the posts existed and the post's dirty bits have just been
      // cleared, so the grid is handed the post explicitly, once its box is set.
      scene->Grid().UpdateObject(post);
      flock->AddPendingPerch(post->handle, {x, y + 40, z});
    }
    for (int i = 0; i < 3; ++i) scene->Tick();
    scene->walkthrough = true;
    flock->Start();
    for (int i = 0; i < 6; ++i) {
      butterflies.push_back(std::make_unique<Butterfly>(ObjectRef{-1, 0}));
      butterflies.back()->Init();
    }
    for (int i = 0; i < 4; ++i) {
      // The ponds start at x = 2400, 2800, 3200 and 3600, leaving 100 inches between neighbours,
      // and end at z = 2700, short of the first row of posts at 3000.
      ponds.push_back(std::make_unique<BenchPond>(2400.0f + 400.0f * static_cast<float>(i), 2400.0f));
      schools.push_back(std::make_unique<PondFish>(*ponds.back()));
      schools.back()->Populate();
      // Cuts a school down to five but never fills one up; the benchmark's count of 20 catches a
      // pond that got fewer.
      if (schools.back()->fish.size() > 5) schools.back()->fish.resize(5);
    }
    // 1800 steps of 1/30 second. The scene isn't ticked here; only the wildlife advances.
    for (int i = 0; i < 30 * 60; ++i) Wildlife();
  }
  ~WildlifeBench() {
    // The wildlife goes first, while the scene, the object table and the animation services it was
    // made with are still in place.
    schools.clear();
    butterflies.clear();
    flock.reset();
    // A copy of the list, because the loop removes objects from the scene as it goes.
    const std::vector<Object*> objects = scene->Objects().UpdateOrder();
    for (Object* object : objects) {
      scene->Objects().Remove(object);
      // The terrain belongs to its unique_ptr; queueing it as well would delete it twice.
      if (object != terrain.get()) table->QueueDelete(object);
    }
    scene.reset();
    table->FlushDeletes();
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
    SetAnimServices({});
    SetModelCacheHooks({});
    // Cleared by hand because the library, a member, would otherwise keep its models until after
    // the materials and registries are gone.
    library.models.clear();
    UnregisterMaterials();
    SetResourceRegistries(nullptr);
    SetSuperFileMgr(nullptr);
    BenchLibrary::current = nullptr;
  }

  size_t FishCount() const {
    size_t count = 0;
    for (const auto& school : schools) count += school->fish.size();
    return count;
  }
  void Wildlife() {
    // The clock moves before anyone steps, so birds, butterflies and fish all see the same time
    // within a frame.
    now += kStep;
    flock->Update();
    for (auto& butterfly : butterflies) butterfly->Step(now, kStep);
    for (auto& school : schools) school->Update();
  }
};

void BM_WildlifeFrame(benchmark::State& state) {
  // Built anew on every call, the sizing runs included, so each run starts from the same simulated
  // minute, outside the timing.
  WildlifeBench bench;
  if (bench.flock->birds().size() != 16 || bench.butterflies.size() != 6 || bench.FishCount() != 20) {
    state.SkipWithError("the wildlife is not 16 birds, 6 butterflies and 20 fish");
    return;
  }
  double wildlifeNs = 0.0;
  double frameNs = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bench.scene->Tick();
    const auto middle = std::chrono::steady_clock::now();
    bench.Wildlife();
    const auto end = std::chrono::steady_clock::now();
    // The frame's time runs from start and so includes the wildlife's: 50 us of wildlife after a
    // 150 us tick counts as 25 % of a 200 us frame.
    wildlifeNs += std::chrono::duration<double, std::nano>(end - middle).count();
    frameNs += std::chrono::duration<double, std::nano>(end - start).count();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["wildlife_us"] = wildlifeNs / frames / 1000.0;
  state.counters["frame_us"] = frameNs / frames / 1000.0;
  // The timed run (the first calls only size it).
  if (state.iterations() >= 100)
    std::printf("wildlife update %.1f us of a frame of %.1f us (%.0f %%)\n", wildlifeNs / frames / 1000.0,
                frameNs / frames / 1000.0, 100.0 * wildlifeNs / frameNs);
}

BENCHMARK(BM_WildlifeFrame)->Name("WildlifeFrame/caldrix")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
