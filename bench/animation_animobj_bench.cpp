// One frame of an animated object carrying 1,000 objects along a curved path (the placement
// blended from the samples, then every carried object's matrix written), beside the same
// 1,000 objects moved by plain matrix writes of the same motion: the floor. Both answers are
// compared before timing; the ratio is printed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/animobj.h"
#include "animation/animservices.h"
#include "animation/registertypes.h"
#include "benchmain.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "models/modelplacement.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

// An animatable object that places one model by its root transform.
class BenchCrate : public Object {
 public:
  // Gives the model a single unnamed root part, whose local matrix is the crate's whole placement:
  // the box, the transform and the benchmark's checks all read that one matrix.
  explicit BenchCrate(const ObjectRef& handle) : Object(handle), model("crate") {
    flags |= kCapAnimation;
    model.SetRootPart(std::make_unique<ModelPart>("", &model));
  }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t) override {
    name.clear();
    textId = 0;
  }
  Box3 GetBox3() override {
    const Matrix& m = model.Root()->local;
    // The fourth matrix row holds the translation, so the box follows position but ignores
    // rotation: a root at (2, 0, 7) gives x -3 to 7, y 0 to 10, z 2 to 12.
    return {m.m[3][0] - 5, m.m[3][1], m.m[3][2] - 5, m.m[3][0] + 5, m.m[3][1] + 10, m.m[3][2] + 5};
  }
  Matrix GetXform() override { return model.Root()->local; }
  void GetModelMatrix(Matrix& out) override { GetModelRootMatrix(model, out); }
  void SetModelMatrix(const Matrix& start, const Matrix& move) override {
    SetModelRootMatrix(model, start, move);
  }
  Model model;
};

// Answers for the accessory type id, so that CreateObject(kAccessoryTypeId) yields a BenchCrate,
// which the casts in CarryBench rely on.
class BenchCrateCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new BenchCrate(handle); }
  int32_t GetTypeId() const override { return kAccessoryTypeId; }
  const char* GetTypeName() const override { return "Accessory"; }
  void BuildPropTemplate() override {}
};

// Builds a small world and starts the carrier in it. The constructor installs process-wide
// services and the destructor clears them, so two of these must not be alive at once.
struct CarryBench {
  CreatorRegistry registry;
  BenchCrateCreator crates;
  std::unique_ptr<ObjectTable> table;
  std::unique_ptr<Scene> scene;
  BasicSceneServices services;
  AnimObj* carrier = nullptr;
  std::vector<BenchCrate*> carried;

  explicit CarryBench(int count) {
    RegisterObjectTypes(registry);
    RegisterAnimation(registry);
    registry.AttachFactory(kAccessoryTypeId, &crates);
    BuildPropTemplates(registry);
    table = std::make_unique<ObjectTable>(registry);
    SetObjectTable(table.get());
    SetSceneServices(&services);
    AnimServices clock;
    // A constant step instead of real time, so the motion does not depend on the machine's speed.
    clock.step = [] { return 1.0f / 30.0f; };
    SetAnimServices(std::move(clock));
    scene = std::make_unique<Scene>(table->AllocHandle());
    carrier = dynamic_cast<AnimObj*>(table->CreateObject(AnimObj::TypeId));
    carrier->InitFromRect({0, 0, 0}, {400, 0, 400});
    carrier->path.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {300, 0, 200}, {600, 0, 0}},
                                {1, 1, 1}, false);
    carrier->usePath = true;
    carrier->rotateSpeed = {0, 20, 0};
    carrier->Update();
    scene->AddObject(carrier);
    for (int i = 0; i < count; ++i) {
      auto* crate = dynamic_cast<BenchCrate*>(table->CreateObject(kAccessoryTypeId));
      Matrix at;
      at.RotateY(0.01f * static_cast<float>(i));
      // Rows of 32, 12 units apart: crate 0 stands at (-190, -190) and crate 999 (column 7, row
      // 31) at (-106, 182).
      at.TranslateXYZ(static_cast<float>(i % 32) * 12.0f - 190.0f, 0.0f,
                      static_cast<float>(i / 32) * 12.0f - 190.0f);
      // Placed before Start, because the carried motion is applied to the placements the crates
      // start from.
      crate->model.Root()->local = at;
      scene->AddObject(crate);
      carried.push_back(crate);
    }
    carrier->Start(*scene);
    // In the order the carrier keeps them, beside their saved placements.
    carried.clear();
    // PlainWrites pairs carried[j] with savedStates[j], so creation order will not do here.
    for (const ObjectRef& ref : carrier->Attached())
      carried.push_back(dynamic_cast<BenchCrate*>(table->ResolveObject(ref)));
    // Moves the carrier away from its start, so that the motion compared and timed is not just the
    // starting one.
    for (int i = 0; i < 45; ++i) carrier->UpdateTransform();
  }
  ~CarryBench() {
    carrier->Stop();
    // A copy of the list, since the loop removes objects from the scene as it goes.
    const std::vector<Object*> objects = scene->Objects().UpdateOrder();
    for (Object* object : objects) {
      scene->Objects().Remove(object);
      table->QueueDelete(object);
    }
    scene.reset();
    // The queued objects are deleted while the table and the services are still installed; those
    // are cleared only afterwards.
    table->FlushDeletes();
    SetAnimServices({});
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
  }
};

// The floor: each carried object's matrix written from its start and the frame's motion.
void PlainWrites(CarryBench& bench, const Matrix& motion) {
  // Always multiplies from the saved start, never from the current matrix, so repeated calls give
  // the same result and no error builds up.
  for (size_t j = 0; j < bench.carried.size(); ++j)
    bench.carried[j]->model.Root()->local = MatrixProduct(bench.carrier->savedStates[j], motion);
}

// Steps the carrier once, copies the matrices it wrote, overwrites them through PlainWrites with
// the same motion and compares the two sets. The comparison is by bytes, with no tolerance: even
// 0.0 against -0.0 fails.
bool SameAnswers(CarryBench& bench) {
  bench.carrier->UpdateTransform();
  std::vector<Matrix> carried;
  for (BenchCrate* crate : bench.carried) carried.push_back(crate->model.Root()->local);
  PlainWrites(bench, bench.carrier->motion);
  for (size_t j = 0; j < carried.size(); ++j)
    if (std::memcmp(&carried[j], &bench.carried[j]->model.Root()->local, sizeof(Matrix)) != 0)
      return false;
  return bench.carrier->Attached().size() == bench.carried.size();
}

// Nanoseconds per frame, kept between the two benchmarks so that the second can print the ratio.
// Zero means not measured yet, as when a filter leaves one out.
double g_carryNs = 0.0;
double g_plainNs = 0.0;

void BM_CarryFrame(benchmark::State& state) {
  CarryBench bench(static_cast<int>(state.range(0)));
  if (!SameAnswers(bench)) {
    state.SkipWithError("the carried matrices differ from the plain writes");
    return;
  }
  for (auto _ : state) {
    // Each iteration moves the carrier one step further, so the timing covers changing placements.
    bench.carrier->UpdateTransform();
    benchmark::DoNotOptimize(bench.carried.back()->model.Root()->local);
  }
  state.counters["objects"] = static_cast<double>(bench.carried.size());
  // A separate hand-timed run, outside the benchmark's own loop, because the ratio needs a figure
  // the code can read: total time over 200 frames.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) bench.carrier->UpdateTransform();
  g_carryNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 200;
}

void BM_PlainMatrixWrites(benchmark::State& state) {
  CarryBench bench(static_cast<int>(state.range(0)));
  // Taken once, so the loop times the matrix products and writes without any path blending.
  const Matrix motion = bench.carrier->motion;
  for (auto _ : state) {
    PlainWrites(bench, motion);
    benchmark::DoNotOptimize(bench.carried.back()->model.Root()->local);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) PlainWrites(bench, motion);
  g_plainNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / 200;
  static bool printed = false;
  // The library may call this function several times while it settles the iteration count. The
  // assignment comes last in the condition, so the line is marked as printed only when both
  // figures exist. With 50000 and 20000 ns it prints 50.0 us, 20.0 us and ratio 2.50.
  if (g_carryNs > 0.0 && g_plainNs > 0.0 && !printed && (printed = true))
    std::printf("carry frame %.1f us, plain writes %.1f us, ratio %.2f\n", g_carryNs / 1000.0,
                g_plainNs / 1000.0, g_carryNs / g_plainNs);
}

// Registered first so that it runs first: the ratio is printed by the other benchmark and needs
// this one's figure.
BENCHMARK(BM_CarryFrame)->Name("AnimObjFrame/caldrix")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMatrixWrites)
    ->Name("AnimObjFrame/PlainMatrixWrites")
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
