// Library previews of the starter garden models: rendered cold (no preview file, a new render,
// crop, sharpening and DDS file each), read again from their preview files after a purge, and
// found in memory (cache hits); outline files drawn anew. Rendered on the software device where
// there is no other, as the program renders them (accumulated samples); pin the run (taskset -c N)
// for one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "foundation/math/matrix.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "outline/shape.h"
#include "persist/datapaths.h"
#include "previewlibrary.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// Copies of the starter garden models.
struct Library : bench::PreviewLibrary {
  Library()
      : PreviewLibrary("preview-bench", [](const fs::path& source, const fs::path& target) {
          fs::create_directories(target / "accessory" / "garden");
          for (const fs::path& model : GardenModels(source))
            fs::copy_file(model, target / "accessory" / "garden" / model.filename());
        }) {
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    for (const fs::path& model : GardenModels(source))
      models.push_back("data\\accessory\\garden\\" + model.filename().string());
  }
  static std::vector<fs::path> GardenModels(const fs::path& data) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "accessory" / "garden"))
      if (entry.path().extension() == ".cxm") found.push_back(entry.path());
    return found;
  }
  static std::unique_ptr<Library>& Holder() {
    static std::unique_ptr<Library> library;
    return library;
  }

  std::vector<std::string> models;
};

Library& TheLibrary() {
  if (!Library::Holder()) Library::Holder() = std::make_unique<Library>();
  return *Library::Holder();
}

// The first `full` starter models (as many as there are), or the first one alone in the smoke
// run: each preview is an 800-pixel render on the software device.
size_t ModelCount(const Library& library, size_t full) {
  return std::min(bench::Workload(full, size_t{1}), library.models.size());
}

// Starter models' previews made anew: forced renders, each written to its file. The program
// renders previews with accumulated samples; one sample a frame shows the cost of the rest.
// Eight models after one render that compiles the programs.
void BM_ModelPreviewCold(benchmark::State& state) {
  Library& library = TheLibrary();
  const size_t count = ModelCount(library, 8);
  library.device.noAccumulation = state.range(0) == 0;
  if (!library.previews->RenderModelPreview(library.models[0], nullptr)) {
    state.SkipWithError("no preview of the first model");
    return;
  }
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i)
      library.previews->RenderModelPreview(library.models[i], nullptr);
    library.device.WaitForGpu();
  }
  library.device.noAccumulation = false;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}
// With the accumulated samples, then one sample a frame; the smoke run renders one sample a
// frame only (the accumulated previews take some thirty times as long, through the same code).
void AccumulationCases(benchmark::internal::Benchmark* b) {
  if (!bench::Smoke()) b->Arg(1);
  b->Arg(0);
}
BENCHMARK(BM_ModelPreviewCold)
    ->ArgNames({"accumulated"})
    ->Apply(AccumulationCases)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(1);

// Requests after a purge: each picture read again from its preview file.
void BM_ModelPreviewFromFile(benchmark::State& state) {
  Library& library = TheLibrary();
  const size_t count = ModelCount(library, library.models.size());
  for (size_t i = 0; i < count; ++i) library.previews->GetModelPreviewBitmap(library.models[i]);
  for (auto _ : state) {
    library.previews->Purge();
    for (size_t i = 0; i < count; ++i) {
      auto handle = library.previews->GetModelPreviewBitmap(library.models[i]);
      benchmark::DoNotOptimize(handle->GetBitmap());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}
BENCHMARK(BM_ModelPreviewFromFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Cache hits: the pictures already in memory, asked for by another spelling of the path.
void BM_ModelPreviewHit(benchmark::State& state) {
  Library& library = TheLibrary();
  const size_t count = ModelCount(library, library.models.size());
  std::vector<std::string> absolute;
  std::vector<std::unique_ptr<PreviewBitmap>> shown;
  for (size_t i = 0; i < count; ++i) {
    absolute.push_back(GetFullDataPath(library.models[i]));
    shown.push_back(library.previews->GetModelPreviewBitmap(library.models[i]));
  }
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      auto handle = library.previews->GetModelPreviewBitmap(absolute[i]);
      benchmark::DoNotOptimize(handle->GetBitmap());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}
BENCHMARK(BM_ModelPreviewHit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Outline previews drawn anew: a forced render of an outline file of a round bed of 64
// points (drawn from above, scaled down, written as a DDS file).
void BM_OutlinePreviewCold(benchmark::State& state) {
  Library& library = TheLibrary();
  const std::string path = "data\\shape\\bed.shp";
  std::vector<Point3> points;
  for (int i = 0; i < 64; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 64.0f;
    points.push_back({300.0f * std::cos(a), 0.0f, 200.0f * std::sin(a)});
  }
  Shape shape;
  if (!shape.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                           true) ||
      !shape.SaveFile(path, 0, false)) {
    state.SkipWithError("the outline file could not be written");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(library.previews->RenderPreview(PreviewKind::kOutline, path));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OutlinePreviewCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  caldrix::Library::Holder().reset();
  benchmark::Shutdown();
  return 0;
}
