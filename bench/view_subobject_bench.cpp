// The point-editing tools per mouse move in a plan view: dragging one point of a closed
// outline of 1,000 and of 10,000 points with the point move tool (the transform applied, then
// also the outline's tessellation rebuilt every move, as the update pass does), and the hover pick
// of the points under the cursor over 100 selected outlines of 100 points each. The goal is
// well under a millisecond a move at 1,000 points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "benchmain.h"
#include "benchoutline.h"
#include "benchviewport.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/float4.h"
#include "foundation/text/stringtable.h"
#include "objects/geometryservices.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "view/snap/snapgeometryservices.h"
#include "view/tools/submovetool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {
namespace {

constexpr float kLot = 12000.0f;
constexpr int kMoves = 256;

using bench::BenchOutline;

// A closed polygon of `count` points on a circle of `radius` about `centre`.
std::vector<Point3> Ring(const Point3& centre, float radius, int count) {
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
    points.push_back({centre.x + radius * std::cos(a), 0.0f, centre.z + radius * std::sin(a)});
  }
  return points;
}

WindowPoint ScreenOf(const View& view, const Point3& p) {
  Float4 clip{p.x, p.y, p.z, 1.0f};
  view.camera().viewProjection.TransformFloat4(clip);
  return {static_cast<int>(std::lround((clip.x / clip.w + 1.0f) * 400.0f)),
          static_cast<int>(std::lround((1.0f - clip.y / clip.w) * 300.0f))};
}

// The plan of the lot with the point move tool current over `outlines` (all selected).
struct Bench {
  explicit Bench(std::vector<std::unique_ptr<BenchOutline>>& outlines) : scene(ObjectRef{}) {
    if (const auto folder = platform::ProgramFolder()) LoadStringTable(*folder);
    SetSceneServices(&scene);
    SetGeometryServices(&geometry);
    for (auto& outline : outlines) {
      scene.AddObject(outline.get());
      outline->ClearDirtyBits(~0u);
      outline->SetSelected(true);
    }
    scene.BuildGrid();
    host.scene = &scene;
    host.settings.SnapEnabled = false;
    view = std::make_unique<View>(host);
    view->SetViewport(&viewport);
    view->ResetCameras(kLot, kLot);
    view->SetViewKind(View::kPlan, true);
    ResetToolFactories();
    AttachViewTools();
    manager = std::make_unique<ToolMgr>(ObjectRef{});
    host.manager = manager.get();
    manager->SetTool(SubMoveTool::kToolIndex, 0);
  }
  ~Bench() {
    manager.reset();
    ResetToolFactories();
    view.reset();
    SetGeometryServices(nullptr);
    SetSceneServices(nullptr);
  }
  void Detach(std::vector<std::unique_ptr<BenchOutline>>& outlines) {
    for (auto& outline : outlines) scene.RemoveObject(outline.get());
  }

  Scene scene;
  SnapGeometryServices geometry;
  bench::ToolViewHost host;
  bench::BenchViewport viewport{{800, 600}};
  std::unique_ptr<View> view;
  std::unique_ptr<ToolMgr> manager;
};

void DragOnePoint(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const bool rebuild = state.range(1) != 0;
  const Point3 centre{kLot / 2, 0.0f, kLot / 2};
  std::vector<std::unique_ptr<BenchOutline>> outlines;
  outlines.push_back(std::make_unique<BenchOutline>(Ring(centre, 4000.0f, count)));
  BenchOutline& outline = *outlines.front();
  Bench bench(outlines);
  outline.SelectSubObject(SubObjectId::Make(0, 0), true);
  const Point3 first = outline.shape.curves[0]->points[0].position;
  const WindowPoint press = ScreenOf(*bench.view, first);
  bench.manager->OnLButtonDown(press);
  bench.manager->OnMouseMove({press.x + 5, press.y});
  auto& tool = static_cast<SubMoveTool&>(*bench.manager->currentTool());
  if (!tool.transforming() || tool.records().size() != 1) {
    state.SkipWithError("the drag did not begin");
    return;
  }
  // The press may have taken a neighbour lying on the same pixel.
  const int index = SubObjectId::PointIndex(tool.records().front()->entry.id);
  const Point3 grabbed = outline.shape.curves[0]->points[static_cast<size_t>(index)].position;
  std::mt19937 random(52);
  std::uniform_int_distribution<int> step(-40, 40);
  std::vector<WindowPoint> cursors;
  for (int i = 0; i < kMoves; ++i)
    cursors.push_back({press.x + step(random), press.y + step(random)});

  for (auto _ : state) {
    for (const WindowPoint& p : cursors) {
      bench.manager->OnMouseMove(p);
      if (rebuild) outline.shape.UpdatePolyline(0, 0.0f);
    }
  }
  const Point3 moved = outline.shape.curves[0]->points[static_cast<size_t>(index)].position;
  if (std::fabs(moved.x - grabbed.x) + std::fabs(moved.z - grabbed.z) < 1e-3f)
    state.SkipWithError("the point did not move");
  state.SetItemsProcessed(state.iterations() * kMoves);
  state.counters["per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMoves),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  bench.manager->OnKeyDown(0x1B);
  bench.Detach(outlines);
}

void HoverPick(benchmark::State& state) {
  std::vector<std::unique_ptr<BenchOutline>> outlines;
  std::mt19937 random(53);
  std::uniform_real_distribution<float> place(1000.0f, kLot - 1000.0f);
  for (int i = 0; i < 100; ++i) {
    outlines.push_back(
        std::make_unique<BenchOutline>(Ring({place(random), 0.0f, place(random)}, 600.0f, 100)));
  }
  Bench bench(outlines);
  std::uniform_int_distribution<int> x(0, 799);
  std::uniform_int_distribution<int> y(0, 599);
  std::vector<WindowPoint> cursors;
  for (int i = 0; i < kMoves; ++i) cursors.push_back({x(random), y(random)});
  auto& tool = static_cast<SubMoveTool&>(*bench.manager->currentTool());
  std::vector<SubObjectHit> hits;
  long found = 0;
  for (const WindowPoint& p : cursors) {
    tool.PickSubObjects(p, hits, nullptr, nullptr, nullptr, true);
    found += static_cast<long>(hits.size());
  }
  if (found == 0) state.SkipWithError("no cursor met a point or segment");

  for (auto _ : state) {
    for (const WindowPoint& p : cursors) bench.manager->OnMouseMove(p);
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
  state.counters["per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMoves),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  bench.Detach(outlines);
}

// The tool's own step (pick, plane drag, application), then with the outline rebuilt.
// Outlines of 1,000 and 10,000 points (1,000 alone in the smoke run), without and with the
// rebuild.
void DragCases(benchmark::internal::Benchmark* b) {
  for (const int64_t rebuild : {0, 1}) {
    b->Args({1000, rebuild});
    if (!bench::Smoke()) b->Args({10000, rebuild});
  }
}
BENCHMARK(DragOnePoint)
    ->ArgNames({"points", "rebuild"})
    ->Apply(DragCases)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HoverPick)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
