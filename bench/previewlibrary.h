#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "library/previewmgr.h"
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

namespace caldrix::bench {

// A program folder of its own for a preview benchmark (the previews are written beside their
// sources) with the source tree's shaders and defaults, the preview manager, the materials, one
// device and shader table, and models loaded on demand. `copyData(source, target)` copies the
// files the run previews from the source tree's data folder into the program's. One at a time
// per process; the benchmark's main resets it before the benchmark library shuts down.
class PreviewLibrary {
 public:
  using CopyData =
      std::function<void(const std::filesystem::path& source, const std::filesystem::path& target)>;

  PreviewLibrary(const std::string& name, const CopyData& copyData) {
    namespace fs = std::filesystem;
    Current() = this;
    root = fs::temp_directory_path() / ("caldrix-" + name + "-" + std::to_string(::getpid()));
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    const fs::path target = root / "Program" / "data";
    fs::create_directories(target);
    fs::create_directories(root / "User Data");
    fs::create_directory_symlink(source / "shaders", target / "shaders");
    fs::copy(source / "default", target / "default");
    copyData(source, target);
    platform::SetProgramFolder(root / "Program");
    SetDefaultFolder(kFolderUserData, PortableFromNative(root / "User Data"));
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>(std::make_unique<PreviewMgr>());
    SetResourceRegistries(registries.get());
    previews = GetPreviewMgr();
    RegisterMaterials();
    GetRenderInputs().environmentReady = true;
    device.Create(nullptr, 64, 64);
    CreateShaders();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto& instances = Current()->instances;
      instances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path)));
      instances.back()->Load();
      return instances.back().get();
    };
    SetModelCacheHooks(hooks);
  }

  ~PreviewLibrary() {
    SetModelCacheHooks({});
    instances.clear();
    if (release) release();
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
    std::filesystem::remove_all(root, error);
    Current() = nullptr;
  }

  PreviewLibrary(const PreviewLibrary&) = delete;
  PreviewLibrary& operator=(const PreviewLibrary&) = delete;

  std::filesystem::path root;
  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;
  PreviewMgr* previews = nullptr;
  RenderDevice device;
  std::vector<std::unique_ptr<Model>> instances;
  // Releases what the run's own previews loaded, before the shaders go.
  std::function<void()> release;

 private:
  static PreviewLibrary*& Current() {
    static PreviewLibrary* current = nullptr;
    return current;
  }
};

}  // namespace caldrix::bench
