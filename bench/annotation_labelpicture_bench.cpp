// The picture of a selected 3D label on the software device, for frames whose pictures are
// 1024 and 2048 pixels on the longer side, beside the view's own image export of the same
// camera and size (the floor: its render, read-back and file). Both draw a small design: a
// ground and three boxes in front of the camera (the pictures are compared in the tests).
// Both sides are timed in turn within one run; the counters give each side's milliseconds and
// their ratio.

#include <benchmark/benchmark.h>

#include <array>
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
#include "foundation/math/box3.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "foundation/text/stringtable.h"
#include "objects/proptemplates.h"
#include "persist/defaultfolders.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "privatehome.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/framerender.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/meshdraw.h"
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

// The design both pictures show: the ground and boxes, each in its own colour.
class DesignShading : public MeshShadingSource {
 public:
  void Describe(const Mesh& mesh, MeshShading* shading) const override {
    const bool ground = !meshes.empty() && &mesh == meshes.front().get();
    shading->colour = ground ? Float4{0.45f, 0.62f, 0.35f, 1.0f} : Float4{0.8f, 0.55f, 0.4f, 1.0f};
    shading->cull = false;
  }
  void Add(float x0, float y0, float z0, float x1, float y1, float z1) {
    Box3 box;
    box.AddPoint({x0, y0, z0});
    box.AddPoint({x1, y1, z1});
    MeshBuilder builder(false);
    builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, false, 0.0f, false);
    builder.BuildMeshes(meshes, nullptr, nullptr, nullptr);
  }
  void Queue() const {
    for (const std::unique_ptr<Mesh>& mesh : meshes)
      DrawMesh(*mesh, nullptr, nullptr, nullptr, Matrix(), kUnsortedInstanceable);
  }
  MeshList meshes;
};

// The toolkit, the device with its shader table, a perspective view, the design and one
// selected label looking at it.
struct LabelScene {
  LabelScene() {
    if (std::optional<std::filesystem::path> folder = platform::ProgramFolder())
      LoadStringTable(*folder);
    Cad3DLabel::BuildPropTemplate();
    view.SetViewport(&viewport);
    label.SetupFromTool({{0, 0, 0}, {600, 0, 600}, {1200, 0, -200}}, {0, 0, 0},
                        GetPropTemplate(Cad3DLabel::TypeId));
    label.Update();
    // Three boxes ahead of the camera, on a ground all round.
    design.Add(-6000, -20, -6000, 6000, 0, 6000);
    Point3 ahead;
    PointAhead(ahead, label.cameraPosition, -label.heading * 3.14159265f / 180.0f, 0.0f);
    Point3 forward = ahead - label.cameraPosition;
    forward.y = 0.0f;
    forward.Normalize();
    const Point3 across{-forward.z, 0.0f, forward.x};
    for (const auto& [distance, aside, half, height] :
         {std::array{400.0f, 0.0f, 60.0f, 120.0f}, std::array{600.0f, -200.0f, 80.0f, 200.0f},
          std::array{300.0f, 150.0f, 40.0f, 60.0f}}) {
      const Point3 c = label.cameraPosition + forward * distance + across * aside;
      design.Add(c.x - half, 0, c.z - half, c.x + half, height, c.z + half);
    }
    SetMeshShadingSource(&design);
    SetFrameQueue([this] { design.Queue(); });
    label.SetSelected(true);
    // The label renders only under a current pass, as in the program's frames.
    RenderPass::Apply(&frame.device.DefaultPass());
  }
  ~LabelScene() {
    SetFrameQueue(nullptr);
    SetMeshShadingSource(nullptr);
  }
  platform::Application app;
  bench::BenchFrame frame{0, 0, WithFiles()};
  ViewHost host;
  bench::BenchViewport viewport{{640, 360}};
  View view{host};
  Cad3DLabel label{ObjectRef{}};
  DesignShading design;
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
