// The view image export of a 4096 x 2304 plan picture on the software device: the whole
// export, and its stages apart: the off-screen render (accumulated, as the export renders),
// the read-back, the sharpening and the PNG encoding with the file write. The whole export is also
// run drawn whole and in 2048-pixel tiles, beside the program's 1024, in the same run.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "benchframe.h"
#include "benchmain.h"
#include "benchviewport.h"
#include "foundation/text/stringtable.h"
#include "persist/nativepath.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "platform/gpu.h"
#include "privatehome.h"
#include "render/device/device.h"
#include "render/device/renderdevicestateguard.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/framerender.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texutils.h"
#include "view/view.h"
#include "view/viewhost.h"
#include "view/viewimage.h"

namespace caldrix {
namespace {

namespace gpu = platform::gpu;

int Width() { return bench::Workload(4096, 256); }
int Height() { return bench::Workload(2304, 144); }

// The string table, read from the program's folder when there is one.
std::optional<std::filesystem::path> LoadStrings() {
  std::optional<std::filesystem::path> folder = platform::ProgramFolder();
  if (folder) LoadStringTable(*folder);
  return folder;
}

// The file manager alone: the export reads nothing of the resource registries.
bench::BenchFrameSetup WithFiles() {
  bench::BenchFrameSetup setup;
  setup.files = true;
  return setup;
}

// The toolkit, the data library, the device with its shader table and a plan view.
struct Export {
  Export() {
    view.SetViewport(&viewport);
    view.SetCamera(View::kPlan, {1500, 400, 1500}, {1500, 0, 1500});
    out = std::filesystem::temp_directory_path() /
          ("caldrix-export-bench-" + std::to_string(::getpid()) + ".png");
  }
  ~Export() {
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
  }
  platform::Application app;
  std::optional<std::filesystem::path> folder = LoadStrings();
  // No picture of its own: each benchmark makes the export's.
  bench::BenchFrame frame{0, 0, WithFiles()};
  ViewHost host;
  bench::BenchViewport viewport{{1280, 720}};
  View view{host};
  std::filesystem::path out;
};

std::unique_ptr<Export>& Holder() {
  static std::unique_ptr<Export> state;
  return state;
}

Export& TheExport() {
  if (!Holder()) Holder() = std::make_unique<Export>();
  return *Holder();
}

// The export's output texture: an sRGB target of its size and the view it is read through.
struct Output : bench::BenchTexture {
  Output() : BenchTexture(gpu::Format::kR8G8B8A8UnormSrgb, Width(), Height(), true) {}
};

// A picture of the export's size in the read-back's format, with a little content.
ScratchImage Picture() {
  ScratchImage image;
  image.Initialize(pixelformat::kR8G8B8A8Unorm, static_cast<uint32_t>(Width()),
                   static_cast<uint32_t>(Height()));
  std::span<uint8_t> pixels = image.Level(0);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7) ^ (i >> 9));
  return image;
}

void BM_ExportWhole(benchmark::State& state) {
  Export& e = TheExport();
  const std::string path = PortableFromNative(e.out);
  for (auto _ : state) {
    if (!e.view.SaveViewImage(path, Width(), Height())) {
      state.SkipWithError("export failed");
      return;
    }
  }
  state.counters["pixels"] = static_cast<double>(Width()) * Height();
  state.counters["tileEdge"] = ViewImageTileEdge();
}
BENCHMARK(BM_ExportWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

// The whole export with another tile edge than the program's: 0 draws the picture whole (the
// targets at the picture's size), larger edges make fewer, larger tiles.
void BM_ExportTileEdge(benchmark::State& state) {
  const int edge =
      bench::Workload(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 16);
  const int programEdge = ViewImageTileEdge();
  SetViewImageTileEdge(edge);
  BM_ExportWhole(state);
  SetViewImageTileEdge(programEdge);
}
BENCHMARK(BM_ExportTileEdge)->Arg(0)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(1);

// The render alone: a final plan pass of the export's size, accumulated, GPU drained.
void BM_ExportRender(benchmark::State& state) {
  Export& e = TheExport();
  const Output out;
  RenderTargetSet targets(Width(), Height(), &out.target, true);
  e.view.PrepareViewport(View::kPlan);
  RenderPassParams params;
  params.kind = kPassPlan;
  params.mask = kRenderFinal;
  params.targetSet = &targets;
  params.camera = {e.view.camera().view, e.view.camera().inverseView};
  params.projection = e.view.camera().projection;
  RenderPass pass(params);
  RenderDeviceStateGuard guard(e.frame.device);
  e.frame.device.highQualityMode = true;
  RenderPassScope scope;
  RenderPass::Apply(&pass);
  for (auto _ : state) {
    e.frame.device.RenderFrame(nullptr, 0xffffffffu, nullptr);
    e.frame.device.WaitForGpu();
  }
}
BENCHMARK(BM_ExportRender)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportReadBack(benchmark::State& state) {
  TheExport();
  const Output out;
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  gpu::ClearRenderTarget(out.target, grey);
  for (auto _ : state) {
    ScratchImage image = ReadBackTexture(out.view, false, "bench");
    if (image.IsEmpty()) {
      state.SkipWithError("read-back failed");
      return;
    }
    benchmark::DoNotOptimize(image.Level(0).data());
  }
}
BENCHMARK(BM_ExportReadBack)->Unit(benchmark::kMillisecond);

void BM_ExportSharpen(benchmark::State& state) {
  const ScratchImage source = Picture();
  for (auto _ : state) {
    state.PauseTiming();
    ScratchImage image = source;
    state.ResumeTiming();
    SharpenViewImage(image);
    benchmark::DoNotOptimize(image.Level(0).data());
  }
}
BENCHMARK(BM_ExportSharpen)->Unit(benchmark::kMillisecond);

void BM_ExportEncodePng(benchmark::State& state) {
  Export& e = TheExport();
  const ScratchImage image = Picture();
  const std::string path = PortableFromNative(e.out);
  for (auto _ : state) {
    if (!SaveImageByExtension(path, image)) {
      state.SkipWithError("write failed");
      return;
    }
  }
}
BENCHMARK(BM_ExportEncodePng)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  const int result = caldrix::bench::RunInPrivateHome(argc, argv);
  caldrix::Holder().reset();
  return result;
}
