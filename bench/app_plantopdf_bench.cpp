// The plan exported to a PDF page as the user does it: the program started with the sample
// design, its drawing set to 24 x 36 inches, and the plan written at the qualities of 300 and
// 600 dots to the inch (600 is halved to 300 for a drawing this large: the picture is held to
// 16384 x 16384). Each run gives the sections per second, the file's size and the process's
// peak memory; beside it, img2pdf packs the same section pictures (written as PNG files first,
// not timed) into a PDF, and the ratio of the two times is printed. Runs on a display (Xvfb):
// DISPLAY must be set.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/appclock.h"
#include "app/appwin.h"
#include "app/frameparts.h"
#include "app/messagepump.h"
#include "app/printplan.h"
#include "app/printplantofile.h"
#include "app/programmain.h"
#include "app/proppanelframe.h"
#include "benchmain.h"
#include "benchprogram.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "platform/image.h"
#include "scene/scene.h"
#include "view/planpicture.h"

namespace caldrix {
namespace {

// The program as the user starts it, with the sample design open.
struct PlanProgram {
  PlanProgram() {
    app = MakeBenchProgram(clock, pump);
    const std::optional<std::filesystem::path> folder = platform::ProgramFolder();
    if (!folder || !app->InitInstance(*folder)) return;
    if (!app->OpenDocumentFile(GetFullDataPath("data\\samples\\sample.oyp"))) return;
    for (int i = 0; i < 10; ++i) app->Tick();
    out = std::filesystem::temp_directory_path() /
          ("caldrix-plantopdf-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    ready = true;
  }
  ~PlanProgram() {
    std::error_code ignored;
    std::filesystem::remove_all(out, ignored);
  }
  platform::Application toolkit;
  SystemClock clock;
  ToolkitPump pump;
  std::unique_ptr<App> app;
  std::filesystem::path out;
  bool ready = false;
};

PlanProgram& TheProgram() {
  static PlanProgram* program = new PlanProgram();  // kept: the toolkit outlives the benchmarks
  return *program;
}

double PeakMegabytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// The sections of the page as PNG files, for img2pdf; false when one could not be made.
bool WriteSections(const Settings& settings, const std::filesystem::path& folder, int& count) {
  const PdfPlanPage page = LayoutPdfPlanPage(settings);
  const LotSize lot = LotOfDrawing(settings);
  const float l = lot.width / static_cast<float>(page.pixelsX);
  const float halfExtent = (kSectionSize / 2 + kSectionBand) * l;
  const OutputRenderScope output(nullptr, true, page.dpi);
  count = 0;
  for (int y0 = 0; y0 < page.pixelsY; y0 += kSectionSize) {
    for (int x0 = 0; x0 < page.pixelsX; x0 += kSectionSize) {
      const platform::Image image =
          RenderPrintSection({PlanPictureView((x0 + kSectionSize / 2) * l,
                                              lot.depth - (y0 + kSectionSize / 2) * l, halfExtent),
                              PlanPictureProjection(halfExtent, halfExtent)});
      const std::vector<uint8_t> png = image.Encode("png");
      char name[32];
      std::snprintf(name, sizeof name, "s%04d.png", count++);
      std::ofstream file(folder / name, std::ios::binary);
      if (png.empty() || !file.write(reinterpret_cast<const char*>(png.data()),
                                     static_cast<std::streamsize>(png.size())))
        return false;
    }
  }
  return true;
}

void BM_PlanToPdf(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("the program's window needs a display (DISPLAY)");
    return;
  }
  PlanProgram& program = TheProgram();
  if (!program.ready) {
    state.SkipWithError("the program did not start with the sample");
    return;
  }
  Settings& settings = program.app->session().settings();
  settings.DrawingSize = {bench::Workload(24.0f, 4.0f), bench::Workload(36.0f, 6.0f)};
  settings.RenderToPdfQuality = static_cast<int>(state.range(0));
  const PdfPlanPage page = LayoutPdfPlanPage(settings);
  const int sections = page.SectionsAcross() * page.SectionsDown();
  const std::filesystem::path pdf = program.out / "plan.pdf";
  double ours = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (PrintPlanToPdf(settings, &program.app->session().scene(), nullptr, PortableFromNative(pdf),
                       "") != platform::PrintJob::Status::kOk) {
      state.SkipWithError("the export failed");
      return;
    }
    ours = Seconds(std::chrono::steady_clock::now() - start);
  }
  state.counters["dpi"] = page.dpi;
  state.counters["sections"] = sections;
  state.counters["sections_per_s"] = sections / ours;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(pdf)) / 1e6;
  state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);

  // The reference: img2pdf of the same sections (one image a page).
  const std::filesystem::path pictures = program.out / "sections";
  std::filesystem::create_directories(pictures);
  int written = 0;
  if (!WriteSections(settings, pictures, written) || written != sections) {
    state.SkipWithError("the section pictures could not be written");
    return;
  }
  const std::filesystem::path reference = program.out / "img2pdf.pdf";
  const std::string command =
      "img2pdf '" + pictures.string() + "'/s*.png -o '" + reference.string() + "'";
  const auto start = std::chrono::steady_clock::now();
  const int result = std::system(command.c_str());
  const double theirs = Seconds(std::chrono::steady_clock::now() - start);
  if (result != 0 || !std::filesystem::exists(reference)) {
    state.SkipWithError("img2pdf failed or is not installed");
    return;
  }
  state.counters["img2pdf_s"] = theirs;
  state.counters["img2pdf_file_MB"] =
      static_cast<double>(std::filesystem::file_size(reference)) / 1e6;
  state.counters["img2pdf_peak_MB"] = PeakMegabytes(RUSAGE_CHILDREN);
  state.counters["ratio_ours_to_img2pdf"] = ours / theirs;
  std::printf("plan to PDF, %d dpi, %d sections: ours %.2f s, img2pdf %.2f s, ratio %.2f\n",
              page.dpi, sections, ours, theirs, ours / theirs);
  std::filesystem::remove_all(pictures);
}
BENCHMARK(BM_PlanToPdf)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
