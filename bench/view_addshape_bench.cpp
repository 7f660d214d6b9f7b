// One mouse move of the outline creation tool at its 200th point over a design of 10,000
// outlines in a plan view: the pick, both snaps (every kind, the tool's own line and point
// candidates included) and the drop onto the ground surfaces, alone and with the rubber band,
// its markers and lengths drawn on a canvas that only counts. The goal is well under a
// millisecond a move.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "benchoutline.h"
#include "benchviewport.h"
#include "foundation/text/stringtable.h"
#include "objects/geometryservices.h"
#include "objects/object.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/scene.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snapgeometryservices.h"
#include "view/tools/addshapetool.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {
namespace {

constexpr float kLot = 12000.0f;
constexpr int kOutlines = 10000;
constexpr int kPoints = 199;
// Sixteen in the smoke run.
const int kMoves = bench::Workload(256, 16);
constexpr int kToolIndex = 20;

using bench::BenchOutline;

// An outline tool whose preview is the open polyline of its points.
class BenchShapeTool : public AddShapeTool {
 public:
  BenchShapeTool() : AddShapeTool(kToolIndex) {}
  int GetCommandId() override { return 0; }
  int32_t GetObjectTypeId() override { return 0; }
  std::vector<Prop>& GetDefaultProps() override { return props; }
  uint32_t GetPickMask() override { return View::kGroundMask; }
  int32_t GetPointType() override { return 0; }
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& list,
                         const std::vector<int32_t>& types) override {
    shape.SetFromPoints(Matrix::Identity, list, types, false);
    shape.UpdatePolyline(0, 0.0f);
  }
  void Finish(bool) override { ClearPoints(); }
  // Enters points without clicks.
  void Enter(const Point3& p) {
    points_.push_back(p);
    pointTypes_.push_back(0);
  }
  std::vector<Prop> props;
};

// Counts what would be drawn.
class CountingCanvas : public SnapCanvas {
 public:
  uint32_t ModeMask() override { return 1; }
  int ViewKind() override { return 0; }
  float PixelSize() override { return 12.0f; }
  ScreenView GetView() override { return view; }
  Point2 MeasureText(std::string_view text, int, float size, int) override {
    return {static_cast<float>(text.size()) * size / 2.0f, size};
  }
  void DrawScreenQuad(const Box2&, std::string_view, uint32_t, float) override { ++calls; }
  void DrawText(std::string_view, int, float, int, const Point2&, uint32_t, float) override {
    ++calls;
  }
  void DrawWidePolyline(const std::vector<Point3>&, bool, float, std::string_view,
                        uint32_t) override {
    ++calls;
  }
  void DrawTriangles(const std::vector<Point3>&, uint32_t) override { ++calls; }
  void DrawPolyline(const std::vector<Point3>&, bool, uint32_t) override { ++calls; }
  void DrawSprite(std::string_view, const Point2&, float, uint32_t, float) override { ++calls; }
  void DrawHighlightedOutline(const Polyline&) override { ++calls; }
  ScreenView view;
  long calls = 0;
};

void MoveAtThe200thPoint(benchmark::State& state, bool preview) {
  if (const auto folder = platform::ProgramFolder()) LoadStringTable(*folder);
  Scene scene(ObjectRef{});
  SetSceneServices(&scene);
  SnapGeometryServices geometry;
  SetGeometryServices(&geometry);
  std::mt19937 random(51);
  std::uniform_real_distribution<float> place(0.0f, kLot);
  std::uniform_real_distribution<float> size(12.0f, 120.0f);
  std::vector<std::unique_ptr<BenchOutline>> outlines;
  for (int i = 0; i < kOutlines; ++i) {
    const float x = place(random);
    const float z = place(random);
    const float w = size(random);
    const float h = size(random);
    outlines.push_back(std::make_unique<BenchOutline>(
        std::vector<Point3>{{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + h}, {x, 0, z + h}}));
    scene.AddObject(outlines.back().get());
    outlines.back()->ClearDirtyBits(~0u);
  }
  scene.BuildGrid();

  bench::ToolViewHost host;
  host.scene = &scene;
  host.settings.SnapEnabled = true;
  host.settings.SnapTypes = 0xFF;
  host.settings.SnapTolerance = 10;
  host.settings.GridSize = 24.0f;
  host.settings.ShowGrid = true;
  host.settings.AutoDim = true;
  bench::BenchViewport viewport{{800, 600}};
  View view(host);
  view.SetViewport(&viewport);
  view.ResetCameras(kLot, kLot);
  view.SetViewKind(View::kPlan, true);
  ResetToolFactories();
  AttachToolFactory(
      kToolIndex, [](int) -> std::unique_ptr<Tool> { return std::make_unique<BenchShapeTool>(); });
  auto manager = std::make_unique<ToolMgr>(ObjectRef{});
  host.manager = manager.get();
  manager->SetTool(kToolIndex, 0);
  auto& tool = static_cast<BenchShapeTool&>(*manager->tool(kToolIndex));
  // A winding path of 199 points across the lot.
  for (int i = 0; i < kPoints; ++i) {
    tool.Enter({kLot * 0.1f + i * 40.0f, 0.0f, kLot * 0.5f + (i % 2 ? 200.0f : -200.0f)});
  }
  CountingCanvas canvas;
  canvas.view.viewRect = {0.0f, 0.0f, 800.0f, 600.0f};
  canvas.view.viewProjection = view.camera().viewProjection;
  std::vector<WindowPoint> cursors;
  std::uniform_int_distribution<int> x(0, 799);
  std::uniform_int_distribution<int> y(0, 599);
  for (int i = 0; i < kMoves; ++i) cursors.push_back({x(random), y(random)});

  for (auto _ : state) {
    for (const WindowPoint& p : cursors) {
      manager->OnMouseMove(p);
      if (preview) tool.RenderOn(canvas);
    }
  }
  if (preview && canvas.calls == 0) state.SkipWithError("nothing was drawn");
  state.SetItemsProcessed(state.iterations() * kMoves);
  state.counters["per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kMoves),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

  manager.reset();
  ResetToolFactories();
  SetGeometryServices(nullptr);
  for (auto& outline : outlines) scene.RemoveObject(outline.get());
  SetSceneServices(nullptr);
}
// The pick, the snaps and the drop alone, and with the rubber band drawn.
BENCHMARK_CAPTURE(MoveAtThe200thPoint, Move, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MoveAtThe200thPoint, MoveAndPreview, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
