// Light-profile previews drawn cold (a forced render of the pool of light on the stage, the
// stretch and the DDS file each) for the starter profiles: the ".ies" file and the picture.
// Rendered on the software device where there is no other; pin the run (taskset -c N).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "library/previewmgr.h"
#include "lights/iespreview.h"
#include "lights/iesprofile.h"
#include "previewlibrary.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// The starter profiles, with the preview stage they are drawn on.
struct ProfileLibrary : bench::PreviewLibrary {
  ProfileLibrary()
      : PreviewLibrary("ies-bench", [](const fs::path& source, const fs::path& target) {
          fs::create_directories(target / "ui");
          fs::create_directories(target / "light");
          fs::copy(source / "light" / "profile", target / "light" / "profile");
          fs::copy_file(source / "ui" / "ies_preview.cxm", target / "ui" / "ies_preview.cxm");
        }) {
    previews->SetRenderer(PreviewKind::kLightProfile, &MakeIesPreview);
    device.noAccumulation = true;
    release = [] { ReleaseLightProfiles(); };
  }
  static std::unique_ptr<ProfileLibrary>& Holder() {
    static std::unique_ptr<ProfileLibrary> library;
    return library;
  }

  std::vector<std::string> profiles = {"data\\light\\profile\\Wall Wash1.ies",
                                       "data\\light\\profile\\Light Profile14.dds"};
};

ProfileLibrary& TheProfiles() {
  if (!ProfileLibrary::Holder()) ProfileLibrary::Holder() = std::make_unique<ProfileLibrary>();
  return *ProfileLibrary::Holder();
}

// Both starter profiles drawn anew and written, after one render that compiles the programs.
void BM_LightProfilePreviewCold(benchmark::State& state) {
  ProfileLibrary& library = TheProfiles();
  if (!library.previews->RenderPreview(PreviewKind::kLightProfile, library.profiles[0])) {
    state.SkipWithError("no preview of the first profile");
    return;
  }
  for (auto _ : state) {
    for (const std::string& profile : library.profiles)
      library.previews->RenderPreview(PreviewKind::kLightProfile, profile);
    library.device.WaitForGpu();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(library.profiles.size()));
}
BENCHMARK(BM_LightProfilePreviewCold)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  if (!caldrix::bench::Initialize(&argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  caldrix::ProfileLibrary::Holder().reset();
  benchmark::Shutdown();
  return 0;
}
