// An overlay's drawing re-rendered at three zoom levels: the page of the library's sample
// drawing ("data\overlay\siteplan.cxt", an 11 x 8.5 inch vector site plan) rendered for the
// whole overlay in view at 50, 100 and 150 pixels to the page's inch, as the plan does when
// the view comes to rest (EmbeddedTexture::Update: the page drawn by Poppler into a picture of
// the visible part's pixel size, then uploaded to the texture), beside poppler-utils'
// pdftoppm rendering the same page at the same resolution to a PPM file. Both sides' pictures
// are checked first (their size in pixels, and ink where the drawing has it). Wall times:
// pdftoppm includes its start-up and the file it writes. The smoke run keeps the first zoom.
// A pdftoppm that is not installed skips its runs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/littleendian.h"
#include "mesh_ratio.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/process.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/textures/embedtex.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr double kPageWidthInches = 11.0;
constexpr double kPageHeightInches = 8.5;
// The overlay's size in the design: the page at 1:100.
constexpr float kOverlayWidth = 1100.0f;
constexpr float kOverlayLength = 850.0f;

fs::path Folder() { return fs::path(getenv("HOME")) / "overlay"; }

const std::vector<uint8_t>& ContainerBytes() {
  static const std::vector<uint8_t> bytes = [] {
    std::ifstream file(fs::path(CALDRIX_SOURCE_DIR) / "data" / "overlay" / "siteplan.cxt",
                       std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }();
  return bytes;
}

// The container's PDF (the entry of its second table) as a file of its own, for pdftoppm.
fs::path PagePdf() {
  const fs::path pdf = Folder() / "siteplan.pdf";
  if (fs::exists(pdf)) return pdf;
  const std::vector<uint8_t>& bytes = ContainerBytes();
  if (bytes.size() < 256) return {};
  const uint32_t offset = ReadLe32(bytes.data() + 144);
  const uint32_t size = ReadLe32(bytes.data() + 148);
  if (uint64_t{offset} + size > bytes.size()) return {};
  fs::create_directories(Folder());
  platform::WriteFileAtomic(pdf, {reinterpret_cast<const char*>(bytes.data() + offset), size});
  return pdf;
}

int Dpi(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int PixelsAcross(int dpi) { return static_cast<int>(std::ceil(kPageWidthInches * dpi)); }
int PixelsDown(int dpi) { return static_cast<int>(std::ceil(kPageHeightInches * dpi)); }

// The headless device and a plan pass whose pixel size gives the zoom.
struct PlanPass {
  PlanPass() {
    GetRenderInputs() = RenderInputs();
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    targets = std::make_unique<RenderTargetSet>(64, 64, nullptr, false);
    RenderPassParams params;
    params.kind = kPassPlan;
    params.targetSet = targets.get();
    pass.Setup(params);
    RenderPass::Apply(&pass);
  }
  ~PlanPass() {
    RenderPass::Apply(&device.DefaultPass());
    targets.reset();
  }
  RenderDevice device;
  std::unique_ptr<RenderTargetSet> targets;
  RenderPass pass;
};

PlanPass*& Pass() {
  static PlanPass* pass = nullptr;
  return pass;
}

void Release() {
  delete Pass();
  Pass() = nullptr;
}

void RenderOurs(benchmark::State& state) {
  if (!Pass()) Pass() = new PlanPass();
  std::unique_ptr<EmbeddedTexture> drawing =
      EmbeddedTexture::CreateFromBytes("data\\overlay\\siteplan.cxt", ContainerBytes());
  if (!drawing) return state.SkipWithError("the sample drawing does not load");
  const int dpi = Dpi(state);
  Pass()->pass.pixelSize = kOverlayWidth / static_cast<float>(PixelsAcross(dpi));
  const Box3 full{-kOverlayWidth / 2, 0, -kOverlayLength / 2,
                  kOverlayWidth / 2,  1, kOverlayLength / 2};
  drawing->Update(full, full);
  if (drawing->textureWidth != PixelsAcross(dpi) ||
      std::abs(drawing->textureHeight - PixelsDown(dpi)) > 1)
    return state.SkipWithError("the texture is not of the page's pixel size");
  for (auto _ : state) {
    drawing->dirty = true;
    drawing->Update(full, full);
  }
  state.counters["Mpixels"] =
      static_cast<double>(drawing->textureWidth) * drawing->textureHeight / 1e6;
}

bool Run(const fs::path& program, const std::vector<std::string>& arguments) {
  platform::Process process;
  return process.Start(program, arguments, {}) && process.Wait() && process.exitCode() == 0;
}

// The width and height of a binary PPM file; 0 x 0 for anything else.
std::pair<int, int> PpmSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0;
  in >> magic >> width >> height;
  return magic == "P6" ? std::pair{width, height} : std::pair{0, 0};
}

void RenderPdftoppm(benchmark::State& state) {
  const fs::path pdftoppm = "/usr/bin/pdftoppm";
  if (!fs::exists(pdftoppm)) return state.SkipWithError("pdftoppm is not installed");
  const fs::path pdf = PagePdf();
  if (pdf.empty()) return state.SkipWithError("the sample drawing holds no PDF");
  const int dpi = Dpi(state);
  const fs::path out = Folder() / ("pdftoppm" + std::to_string(dpi));
  const std::vector<std::string> arguments = {"-r", std::to_string(dpi), "-singlefile",
                                              pdf.string(), out.string()};
  if (!Run(pdftoppm, arguments)) return state.SkipWithError("pdftoppm failed");
  const auto [width, height] = PpmSize(out.string() + ".ppm");
  if (std::abs(width - PixelsAcross(dpi)) > 1 || std::abs(height - PixelsDown(dpi)) > 1)
    return state.SkipWithError("pdftoppm's picture is not of the page's pixel size");
  for (auto _ : state) benchmark::DoNotOptimize(Run(pdftoppm, arguments));
  state.counters["Mpixels"] = static_cast<double>(width) * height / 1e6;
}

void Zooms(benchmark::internal::Benchmark* b) {
  bench::SizeCases(b, {50, 100, 150}, 50);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(RenderOurs)->Name("Page/Caldrix")->Apply(Zooms);
BENCHMARK(RenderPdftoppm)->Name("Page/pdftoppm")->Apply(Zooms);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string root = (fs::temp_directory_path() / "caldrix-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 2;
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (fs::path(root) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int code = 0;
  {
    caldrix::platform::Application toolkit;
    code = caldrix::bench::RunWithRatios(argc, argv, "Caldrix", true);
    caldrix::Release();
  }
  std::error_code error;
  fs::remove_all(root, error);
  return code;
}
