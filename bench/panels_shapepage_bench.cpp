// Wall time of the outline page's refresh (ShapePropDlg::UpdateControls) in point-edit mode
// with N selected outlines of 100 selected points each, as every change of the design costs
// while points are edited; "vs_1ms_goal" is the ratio to the goal of 1 ms at 100 outlines.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/curves/subobjectid.h"
#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "outline/outlinegeometryservices.h"
#include "outline/shape.h"
#include "panels/panelhost.h"
#include "panels/shapepropdlg.h"
#include "panels/uishapeoptions.h"
#include "platform/application.h"
#include "platform/wnd.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

constexpr int kPointsPerOutline = 100;
// These three ids tie the rows made by BenchOutline::GetProps to the page: Design passes the same
// values to ShapePropDlg, and the benchmark looks up the options control by one of them. Change an
// id only here, so that both sides still agree.
constexpr int32_t kEditPointsId = 41;
constexpr int32_t kShapeOptionsId = 43;
constexpr int32_t kCurveCmdsId = 44;

platform::Application& App() {
  // Built on the first call and never deleted, so repeated calls share one application. The
  // variable is set before the constructor because Qt picks its platform plugin there; "offscreen"
  // needs no display.
  static platform::Application* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new platform::Application();
  }();
  return *app;
}

// An outline object: a closed outline of 100 points, every point selected.
class BenchOutline : public Object {
 public:
  // Points lie 1 apart in x while z cycles through 0 to 6. With the offsets of 200 that Design
  // passes, outline 2 spans x 400 to 499, clear of its neighbours. The shape is filled before the
  // selection loop, which needs existing points and the shape's index for its ids.
  explicit BenchOutline(float offset) : Object(ObjectRef{}) {
    std::vector<Point3> points;
    for (int i = 0; i < kPointsPerOutline; ++i)
      points.push_back({offset + static_cast<float>(i), 0.0f, static_cast<float>(i % 7)});
    shape.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0), true);
    for (int i = 0; i < kPointsPerOutline; ++i)
      SelectSubObject(SubObjectId::Make(i, 0, shape.shapeIndex), true);
  }
  int32_t GetTypeId() const override { return 49; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 1; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return Box3{}; }
  Matrix GetXform() override { return Matrix::Identity; }
  Shape* GetShape() override { return &shape; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Okraj"));
    props.push_back(Prop(2, "Obecné", Prop::kGroup, "1"));
    props.push_back(Prop::MakeFloat(3, 1, 24.0f, 2, 0, 120, "Šířka"));
    props.push_back(Prop(kEditPointsId, "Editace bodů", Prop::kToggle, "0,2"));
    props.push_back(Prop(kShapeOptionsId, "", Prop::kShapeOptions));
    props.push_back(Prop(kCurveCmdsId, "", Prop::kCurveCmds));
  }

  Shape shape;
};

class BenchPanelHost : public PanelHost {
 public:
  explicit BenchPanelHost(Scene& scene) : scene_(scene) {}
  Scene* GetScene() const override { return &scene_; }

 private:
  Scene& scene_;
};

// A design of `count` selected outlines in point-edit mode and their page.
struct Design {
  explicit Design(int count) : scene(ObjectRef{}), panelHost(scene) {
    // These calls hand out pointers to members of this Design, so they must be cleared before it
    // dies, and two Designs must not be alive at once.
    SetSceneServices(&scene);
    SetGeometryServices(&geometry);
    SetPanelHost(&panelHost);
    std::vector<Object*> selection;
    for (int i = 0; i < count; ++i) {
      outlines.push_back(std::make_unique<BenchOutline>(200.0f * static_cast<float>(i)));
      scene.AddObject(outlines.back().get());
      selection.push_back(outlines.back().get());
    }
    scene.SelectObjects(selection);
    scene.SetSubObjectMode(true);
    frame.Create(nullptr, {0, 0, 320, 700});
    page = std::make_unique<ShapePropDlg>(selection, -1, -1, kEditPointsId, kShapeOptionsId,
                                          kCurveCmdsId);
    page->Create(&frame, {0, 0, 300, 700});
  }
  ~Design() {
    // The page goes first, while the outlines and services it was built on still exist. The
    // outlines then leave the scene explicitly: members are destroyed in reverse order, so the
    // vector would otherwise free them while the scene still held their raw pointers.
    page.reset();
    for (auto& outline : outlines) scene.RemoveObject(outline.get());
    SetPanelHost(nullptr);
    SetGeometryServices(nullptr);
    SetSceneServices(nullptr);
  }

  OutlineGeometryServices geometry;
  // Declared before panelHost, which keeps a reference to it.
  Scene scene;
  BenchPanelHost panelHost;
  std::vector<std::unique_ptr<BenchOutline>> outlines;
  platform::Wnd frame;
  std::unique_ptr<ShapePropDlg> page;
};

void BM_UpdateControls(benchmark::State& state) {
  App();
  const int count = static_cast<int>(state.range(0));
  Design design(count);
  std::vector<SubObjectEntry> points;
  design.scene.GetSelectedSubObjects(points);
  if (points.size() != static_cast<size_t>(count * kPointsPerOutline))
    state.SkipWithError("every point of every outline must be selected");
  // One untimed refresh, so the check below sees an updated page and first-time work stays out of
  // the loop.
  design.page->UpdateControls();
  if (!design.page->FindControl(kShapeOptionsId)->IsEnabled())
    state.SkipWithError("the shape options must be enabled with points selected");
  for (auto _ : state) design.page->UpdateControls();
  state.counters["points"] = static_cast<double>(points.size());
  // The flags turn 1e-3 into time per iteration divided by 1 ms: a refresh of 2 ms shows 2, one of
  // 0.5 ms shows 0.5. The divisor is the same for 1 and 10 outlines.
  state.counters["vs_1ms_goal"] = benchmark::Counter(
      1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateControls)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
