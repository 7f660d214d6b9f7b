// Wall time to rasterise both icon strips from a full set of SVG files (every named slot of
// both tables) and write their caches, against finding the cached strips and loading them
// into their colour, mask and dimmed bitmaps, which is what every later start does.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "benchmain.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "ui/bitmap.h"
#include "ui/iconstrips.h"
#include "ui/icontables.h"
#include "ui/uimetrics.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// A small drawing with a curve, a stroke and a gradient, about what an icon holds.
std::string IconSvg(int variant) {
  const std::string hue = std::to_string(variant * 37 % 360);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"" +
         std::to_string(20 + variant % 13) + "\" viewBox=\"0 0 32 " +
         std::to_string(20 + variant % 13) +
         "\"><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"hsl(" + hue +
         ",60%,40%)\"/><stop offset=\"1\" stop-color=\"#fff\"/></linearGradient></defs>"
         "<path d=\"M2 18 C8 2 24 2 30 18 Z\" fill=\"url(#g)\" stroke=\"#333\" "
         "stroke-width=\"1.5\"/><circle cx=\"16\" cy=\"12\" r=\"4\" fill=\"#c22\"/></svg>";
}

// A program folder holding every icon of both tables, and a user-data folder, for the run.
class IconLibrary {
 public:
  IconLibrary() {
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("caldrix-iconstrips-bench-" + std::to_string(seed()));
    fs::create_directories(root_ / "program" / "data" / "ui" / "svg");
    fs::create_directories(root_ / "program" / "data" / "ui" / "svg2");
    fs::create_directories(root_ / "user");
    int variant = 0;
    for (std::string_view name : LargeIconTable())
      if (!name.empty()) Write("svg", name, variant++);
    for (const SmallIconSlot& slot : SmallIconTable())
      if (!slot.file.empty()) Write("svg2", slot.file, variant++);
    platform::SetProgramFolder(root_ / "program");
    SetDefaultFolder(kFolderUserData, PortableFromNative(root_ / "user"));
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
    CacheUiMetrics();
    ScaleUiMetricsForDpi();
  }
  ~IconLibrary() {
    SetSuperFileMgr(nullptr);
    files_.reset();
    platform::SetProgramFolder({});
    ResetDefaultFolders();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

 private:
  void Write(std::string_view folder, std::string_view name, int variant) {
    std::ofstream(root_ / "program" / "data" / "ui" / folder / (std::string(name) + ".svg"),
                  std::ios::binary)
        << IconSvg(variant);
  }
  fs::path root_;
  std::unique_ptr<SuperFileMgr> files_;
};

IconLibrary& Library() {
  static IconLibrary library;
  return library;
}

void BM_BuildStripsFromSvg(benchmark::State& state) {
  Library();
  for (auto _ : state) {
    if (!LoadSvgIconStrip(SmallStripUserName(""), "") ||
        !LoadSvgToolbarIcons(LargeStripUserName(""), ""))
      state.SkipWithError("a strip was not written");
  }
}
BENCHMARK(BM_BuildStripsFromSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadStripsFromCache(benchmark::State& state) {
  Library();
  PrepareSmallIconStrip("");
  PrepareLargeIconStrip("");
  for (auto _ : state) {
    IconStrips strips;
    LoadIconStrips(strips, "");
    if (!strips.small.dimmed || strips.small.colour->IsEmpty() || !strips.large.dimmed ||
        strips.large.colour->IsEmpty())
      state.SkipWithError("a cached strip did not load");
    benchmark::DoNotOptimize(strips.large.dimmed->GetPixels());
  }
}
BENCHMARK(BM_LoadStripsFromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
