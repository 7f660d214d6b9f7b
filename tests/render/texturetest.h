#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/resourceregistries.h"
#include "persist/filemgrtestutil.h"
#include "persist/superfilemgr.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"

namespace caldrix::test {

// A program folder of its own with the data-file stack and the resource registries over it,
// and one headless device for the suite. Files are put first; Start() then builds the stack.
// `withDefault` copies the fallback picture and cube map of the data library in.
class TextureLibrary : public FileLibrary {
 protected:
  static void SetUpTestSuite() {
    GetRenderInputs() = RenderInputs();
    device_ = new RenderDevice();
    device_->Create(nullptr, 64, 64);
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }
  void TearDown() override {
    ReleaseDefaultTextures();
    MaterialInfoTableOfProgram().Clear();
    SetResourceRegistries(nullptr);
    registries.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    FileLibrary::TearDown();
  }
  void Start(bool withDefault = true) {
    if (withDefault) {
      for (const char* name : {"default.dds", "default_cube.dds"})
        Put(std::string("data/default/") + name,
            TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/" + name));
    }
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries.get());
  }

  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;

 private:
  static inline RenderDevice* device_ = nullptr;
};

}  // namespace caldrix::test
