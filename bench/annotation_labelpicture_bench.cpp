// The picture of a selected 3D label on the software device, for frames whose pictures are
// 1024 and 2048 pixels on the longer side, beside the view's own image export of the same
// camera and size (the floor: its render, read-back and file). The run has no design: both
// draw the empty world, so the pictures are not compared here. Both sides are timed in turn
// within one run; the counters give each side's milliseconds and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation/cad3dlabel.h"
#include "benchframe.h"
#include "benchmain.h"
#include "benchviewport.h"
#include "foundation/math/angles.h"
#include "foundation/text/stringtable.h"
#include "objects/proptemplates.h"
#include "persist/defaultfolders.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "privatehome.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {
namespace {

bench::BenchFrameSetup WithFiles() {
  bench::BenchFrameSetup setup;
  setup.programFolder = CALDRIX_SOURCE_DIR;
  setup.files = true;
  // The picture becomes a texture of the registries.
  setup.registries = true;
  return setup;
}

// The toolkit, the device with its shader table, a perspective view and one selected label.
struct LabelScene {
  LabelScene() {
    if (std::optional<std::filesystem::path> folder = platform::ProgramFolder())
      LoadStringTable(*folder);
    Cad3DLabel::BuildPropTemplate();
    view.SetViewport(&viewport);
    label.SetupFromTool({{0, 0, 0}, {600, 0, 600}, {1200, 0, -200}}, {0, 0, 0},
                        GetPropTemplate(Cad3DLabel::TypeId));
    label.SetSelected(true);
    // The label renders only under a current pass, as in the program's frames.
    RenderPass::Apply(&frame.device.DefaultPass());
  }
  platform::Application app;
  bench::BenchFrame frame{0, 0, WithFiles()};
  ViewHost host;
  bench::BenchViewport viewport{{640, 360}};
  View view{host};
  Cad3DLabel label{ObjectRef{}};
  // In the run's private home, which goes with it.
  std::string out = GetUserDataFolder() + "labelbench.png";
};

std::unique_ptr<LabelScene>& Holder() {
  static std::unique_ptr<LabelScene> scene;
  return scene;
}

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_LabelPictureBesideViewExport(benchmark::State& state) {
  if (!Holder()) Holder() = std::make_unique<LabelScene>();
  LabelScene& s = *Holder();
  // A frame 800 wide gives a 1024 picture, one 1600 wide a 2048 one (3:4 frames).
  const float frameWidth = state.range(0) == 1024 ? 800.0f : 1600.0f;
  // The frame is built from the label's width and depth at its update.
  s.label.width = frameWidth;
  s.label.depth = frameWidth * 0.75f;
  const auto [width, height] = Cad3DLabel::PictureSize(frameWidth, frameWidth * 0.75f, false);
  // The view looks through the label's camera.
  s.label.Update();
  Point3 target;
  PointAhead(target, s.label.cameraPosition, -s.label.heading * 3.14159265f / 180.0f,
             s.label.pitch * 3.14159265f / 180.0f);
  s.view.SetCamera(View::kPerspective, s.label.cameraPosition, target);
  const std::string& path = s.out;
  double labelMs = 0.0;
  double exportMs = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    s.label.MarkDirty(1);
    s.label.Update();
    s.frame.device.WaitForGpu();
    const auto middle = std::chrono::steady_clock::now();
    if (!s.label.ShowsPicture()) {
      state.SkipWithError("the label's picture was not rendered");
      return;
    }
    if (!s.view.SaveViewImage(path, width, height)) {
      state.SkipWithError("the view's export failed");
      return;
    }
    const auto end = std::chrono::steady_clock::now();
    labelMs += Milliseconds(middle - start);
    exportMs += Milliseconds(end - middle);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["width"] = width;
  state.counters["height"] = height;
  state.counters["labelMs"] = labelMs / n;
  state.counters["exportMs"] = exportMs / n;
  state.counters["ratio"] = exportMs > 0.0 ? labelMs / exportMs : 0.0;
}
BENCHMARK(BM_LabelPictureBesideViewExport)
    ->Arg(1024)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  return caldrix::bench::RunInPrivateHome(argc, argv, [] { caldrix::Holder().reset(); });
}
