// Light-profile previews drawn cold (a forced render of the pool of light on the stage, the
// stretch and the DDS file each) for the starter profiles: the ".ies" file and the picture.
// Rendered on the software device where there is no other; pin the run (taskset -c N).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "benchmain.h"
#include "library/previewmgr.h"
#include "lights/iespreview.h"
#include "lights/iesprofile.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/resourceregistries.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// A program folder of its own (the previews are written beside the profiles) with the source
// tree's shaders, defaults, preview stage and starter profiles.
struct ProfileLibrary {
  ProfileLibrary() {
    root = fs::temp_directory_path() / ("caldrix-ies-bench-" + std::to_string(::getpid()));
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    fs::create_directories(root / "Program" / "data" / "ui");
    fs::create_directories(root / "Program" / "data" / "light");
    fs::create_directories(root / "User Data");
    fs::create_directory_symlink(source / "shaders", root / "Program" / "data" / "shaders");
    fs::copy(source / "default", root / "Program" / "data" / "default");
    fs::copy(source / "light" / "profile", root / "Program" / "data" / "light" / "profile");
    fs::copy_file(source / "ui" / "ies_preview.cxm",
                  root / "Program" / "data" / "ui" / "ies_preview.cxm");
    profiles = {"data\\light\\profile\\Wall Wash1.ies",
                "data\\light\\profile\\Light Profile14.dds"};
    platform::SetProgramFolder(root / "Program");
    SetDefaultFolder(kFolderUserData, PortableFromNative(root / "User Data"));
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>(std::make_unique<PreviewMgr>());
    SetResourceRegistries(registries.get());
    previews = GetPreviewMgr();
    previews->SetRenderer(PreviewKind::kLightProfile, &MakeIesPreview);
    RegisterMaterials();
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    device.noAccumulation = true;
    CreateShaders();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      ProfileLibrary& library = *Holder();
      library.instances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path)));
      library.instances.back()->Load();
      return library.instances.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  ~ProfileLibrary() {
    SetModelCacheHooks({});
    instances.clear();
    ReleaseLightProfiles();
    ReleaseShaders();
    ReleaseDefaultTextures();
    UnregisterMaterials();
    SetResourceRegistries(nullptr);
    registries.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    platform::SetProgramFolder({});
    ResetDefaultFolders();
    std::error_code error;
    fs::remove_all(root, error);
  }
  static std::unique_ptr<ProfileLibrary>& Holder() {
    static std::unique_ptr<ProfileLibrary> library;
    return library;
  }

  fs::path root;
  std::vector<std::string> profiles;
  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;
  PreviewMgr* previews = nullptr;
  RenderDevice device;
  std::vector<std::unique_ptr<Model>> instances;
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
