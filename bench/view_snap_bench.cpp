// The snap query per mouse move: SnapEngine::SnapPoint over designs of 1,000 and 10,000
// outlines in a plan view, beside the same engine scanning every outline without its box
// culling, in the same run. Both give the same results before either is timed; the console
// prints the ratio. The goal is well under a millisecond a query.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "benchmain.h"
#include "benchoutline.h"
#include "foundation/text/stringtable.h"
#include "mesh_ratio.h"
#include "objects/geometryservices.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "view/snap/snapengine.h"
#include "view/snap/snapenvironment.h"
#include "view/snap/snapgeometryservices.h"

namespace caldrix {
namespace {

constexpr float kLot = 12000.0f;
constexpr float kViewSide = 1000.0f;
const int kCursors = bench::Workload(512, 128);

using bench::BenchOutline;

// A plan view of the whole lot, 12 inches a pixel.
class BenchEnvironment : public SnapEnvironment {
 public:
  Settings* GetSettings() override { return &settings; }
  bool GetScreenView(ScreenView& out) override {
    out.viewRect = {0.0f, 0.0f, kViewSide, kViewSide};
    const float k = 2.0f / kLot;
    Matrix& m = out.viewProjection;
    m = Matrix{};
    m.m[0][0] = k;
    m.m[1][1] = 0.0f;
    m.m[2][1] = k;
    m.m[2][2] = 0.0f;
    m.m[3][0] = -1.0f;
    m.m[3][1] = -1.0f;
    m.m[3][2] = 0.5f;
    return true;
  }
  SceneObjectList* GetObjects() override { return objects; }
  Tool* GetCurrentTool() override { return nullptr; }
  double GridOriginDepth() override { return 0.0; }
  float InterfaceScale() override { return 1.0f; }

  Settings settings;
  SceneObjectList* objects = nullptr;
};

struct Design {
  explicit Design(int count) : scene(ObjectRef{}) {
    // The snap tips' names come from the program's string table.
    if (const auto folder = platform::ProgramFolder()) LoadStringTable(*folder);
    SetSceneServices(&scene);
    SetGeometryServices(&geometry);
    std::mt19937 random(49);
    std::uniform_real_distribution<float> place(0.0f, kLot);
    std::uniform_real_distribution<float> size(12.0f, 120.0f);
    for (int i = 0; i < count; ++i) {
      const float x = place(random);
      const float z = place(random);
      const float w = size(random);
      const float h = size(random);
      outlines.push_back(std::make_unique<BenchOutline>(
          std::vector<Point3>{{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + h}, {x, 0, z + h}}));
      scene.AddObject(outlines.back().get());
      outlines.back()->ClearDirtyBits(~0u);
    }
    Settings& settings = environment.settings;
    settings.SnapEnabled = true;
    settings.SnapTypes = 0xFF;
    settings.GridSize = 24.0f;
    settings.ShowGrid = true;
    // 2 pixels are 24 inches: within the outlines' grown boxes, so culling changes nothing.
    settings.SnapTolerance = 2;
    environment.objects = &scene.Objects();
    SetSnapEnvironment(&environment);
    for (int i = 0; i < kCursors; ++i) cursors.push_back({place(random), 0.0, place(random)});
  }
  ~Design() {
    SetSnapEnvironment(nullptr);
    SetGeometryServices(nullptr);
    for (auto& outline : outlines) scene.RemoveObject(outline.get());
    SetSceneServices(nullptr);
  }

  Scene scene;
  SnapGeometryServices geometry;
  BenchEnvironment environment;
  std::vector<std::unique_ptr<BenchOutline>> outlines;
  std::vector<DPoint3> cursors;
};

void Run(benchmark::State& state, bool culling) {
  Design design(static_cast<int>(state.range(0)));
  SnapEngine engine;
  engine.boxCulling = culling;
  SnapEngine other;
  other.boxCulling = !culling;
  int outlineSnaps = 0;
  for (const DPoint3& c : design.cursors) {
    const DPoint3 a = engine.SnapPoint(c, c, -1, -1, true);
    const DPoint3 b = other.SnapPoint(c, c, -1, -1, true);
    if (!(a == b) || engine.bestKind() != other.bestKind()) {
      state.SkipWithError("the culled and the full scan disagree");
      return;
    }
    if (engine.bestKind() > kSnapGrid) ++outlineSnaps;
  }
  if (outlineSnaps == 0) {
    state.SkipWithError("no cursor snapped to an outline");
    return;
  }
  for (auto _ : state) {
    for (const DPoint3& c : design.cursors)
      benchmark::DoNotOptimize(engine.SnapPoint(c, c, -1, -1, true));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(design.cursors.size()));
}

void SnapOurs(benchmark::State& state) { Run(state, true); }
void SnapFullScan(benchmark::State& state) { Run(state, false); }

// Designs of 1,000 and 10,000 outlines; 1,000 alone in the smoke run.
void Sizes(benchmark::internal::Benchmark* b) {
  bench::SizeCases(b, {1000, 10000}, 1000);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(SnapOurs)->Name("SnapPoint/Caldrix")->Apply(Sizes);
BENCHMARK(SnapFullScan)->Name("SnapPoint/FullScan")->Apply(Sizes);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::RunWithRatios(argc, argv, "Caldrix"); }
