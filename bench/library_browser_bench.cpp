// First paint of the library browser on a category of 1,000 pictures: the scan of the
// folder, the grid's item list in natural order, the previews of the visible cells and one
// paint. Warm: the previews are in the preview cache already (a browser opened a second
// time). Cold: no preview file and an empty cache, so every visible picture is read, scaled
// and stored as its preview file first. Wall time; pin the run (taskset -c N).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "benchmain.h"
#include "foundation/text/stringtable.h"
#include "library/artbrowser.h"
#include "library/artthumbnails.h"
#include "library/previewmgr.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "render/textures/ddsfile.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

constexpr int kItems = 1000;

platform::Application& App() {
  static platform::Application* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new platform::Application();
  }();
  return *app;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A 64 x 64 picture of one colour.
std::string Picture(uint32_t seed) {
  ScratchImage picture;
  picture.Initialize(pixelformat::kR8G8B8A8Unorm, 64, 64);
  std::span<uint8_t> pixels = picture.Level(0);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i % 4 == 3) ? 255 : (seed * 37 + i % 4 * 91) & 0xFF);
  const std::vector<uint8_t> bytes = WriteDds(picture);
  return std::string(bytes.begin(), bytes.end());
}

// A program folder of its own with the browser's dialog, the default textures and a folder
// of 1,000 pictures described as one category.
struct Library {
  Library() {
    root = fs::temp_directory_path() / ("caldrix-browser-bench-" + std::to_string(::getpid()));
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    const fs::path program = root / "Program";
    fs::create_directories(program / "data" / "ui" / "resources");
    fs::create_directories(root / "User Data");
    fs::copy(source / "default", program / "data" / "default");
    for (const char* rc : {"dialog_4005.rc", "dialog_4434.rc"})
      fs::copy_file(source / "ui" / "resources" / rc, program / "data" / "ui" / "resources" / rc);
    std::string inf = "Filename\tCategory\tDisplayName\n";
    for (int i = 0; i < kItems; ++i) {
      const std::string name = "stone " + std::to_string(i);
      WriteFile(program / "data" / "stones" / (name + ".dds"), Picture(static_cast<uint32_t>(i)));
      inf += name + ".dds\tKameny\tKámen " + std::to_string(i) + "\n";
    }
    WriteFile(program / "data" / "stones" / "stones.inf", inf);
    platform::SetProgramFolder(program);
    SetDefaultFolder(kFolderUserData, PortableFromNative(root / "User Data"));
    LoadStringTable(CALDRIX_SOURCE_DIR);
    App();
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    tags = std::make_unique<ResourceTags>();
    SetResourceTags(tags.get());
    info = std::make_unique<ResourceInfoTable>(*tags);
    LoadResourceInfo(*info);
    SetResourceInfoTable(info.get());
    NewCache();
  }
  ~Library() {
    ReleaseDefaultTextures();
    SetResourceInfoTable(nullptr);
    SetResourceTags(nullptr);
    SetResourceRegistries(nullptr);
    registries.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    platform::SetProgramFolder({});
    ResetDefaultFolders();
    std::error_code error;
    fs::remove_all(root, error);
  }
  // An empty preview cache, and no preview files.
  void NewCache() {
    SetResourceRegistries(nullptr);
    registries = std::make_unique<ResourceRegistries>(std::make_unique<PreviewMgr>());
    SetResourceRegistries(registries.get());
    std::error_code error;
    fs::remove_all(root / "Program" / "data" / "stones" / "preview", error);
    fs::remove_all(root / "User Data" / "Custom Data" / "Preview", error);
  }
  static std::unique_ptr<Library>& Holder() {
    static std::unique_ptr<Library> library;
    return library;
  }

  fs::path root;
  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceTags> tags;
  std::unique_ptr<ResourceInfoTable> info;
  std::unique_ptr<ResourceRegistries> registries;
};

Library& TheLibrary() {
  if (!Library::Holder()) Library::Holder() = std::make_unique<Library>();
  return *Library::Holder();
}

// Opens the browser on the category, fills the visible cells and paints the grid once;
// the number of cells shown.
int FirstPaint() {
  ArtBrowser browser(nullptr, {kFileKindPicture}, "data\\stones\\stone 0.dds", {"data\\stones\\"},
                     "Kameny", 1);
  if (!browser.Create(nullptr)) return -1;
  browser.Move({0, 0, 1100, 800});
  ArtThumbnails* grid = browser.grid();
  grid->LoadPreviews(1 << 30, true);
  grid->Update();
  const int shown = grid->LoadedCount();
  const bool all = grid->paths().size() == static_cast<size_t>(kItems);
  browser.Destroy();
  return all ? shown : -1;
}

void BM_FirstPaintWarm(benchmark::State& state) {
  TheLibrary();
  if (FirstPaint() <= 0) state.SkipWithError("the category did not list its 1,000 items");
  for (auto _ : state) benchmark::DoNotOptimize(FirstPaint());
  state.SetLabel(std::to_string(kItems) + " items");
}
BENCHMARK(BM_FirstPaintWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstPaintCold(benchmark::State& state) {
  Library& library = TheLibrary();
  for (auto _ : state) {
    state.PauseTiming();
    library.NewCache();
    state.ResumeTiming();
    if (FirstPaint() <= 0) state.SkipWithError("the category did not list its 1,000 items");
  }
  state.SetLabel(std::to_string(kItems) + " items");
}
BENCHMARK(BM_FirstPaintCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::AddCustomContext("load", caldrix::bench::LoadAverages());
  benchmark::RunSpecifiedBenchmarks();
  caldrix::Library::Holder().reset();
  benchmark::Shutdown();
  return 0;
}
