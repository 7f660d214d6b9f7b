#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "objects/resourceregistries.h"
#include "persist/appservices.h"
#include "persist/filemgrtestutil.h"
#include "persist/superfilemgr.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"
#include "ui/uitheme.h"

namespace caldrix::test {

// A program folder holding the interface files of the data library (themes, bitmaps,
// cursors) with the data-file stack, the resource registries and a profile over it, and the
// window toolkit's application. Start() builds the stack after any further files are put.
class UiLibrary : public FileLibrary {
 protected:
  void SetUp() override {
    FileLibrary::SetUp();
    platform::testkit::App();
    GetThemeColors() = ThemeColors();
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
  }
  void TearDown() override {
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    registries_.reset();
    SetSuperFileMgr(nullptr);
    files_.reset();
    SetAppProfile(nullptr);
    GetThemeColors() = ThemeColors();
    FileLibrary::TearDown();
  }
  // Copies a folder of the source tree's data library ("/"-separated, under data/).
  void CopyData(const std::string& folder) {
    const std::filesystem::path from = std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = std::filesystem::relative(entry.path(), from).generic_string();
      Put("data/" + folder + "/" + relative, TempDir::Read(entry.path()));
    }
  }
  void Start() {
    Put("data/default/default.dds",
        TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/default.dds"));
    CopyData("ui/theme");
    CopyData("ui/bitmaps");
    CopyData("ui/cursors");
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
    registries_ = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries_.get());
  }
  platform::Profile& profile() { return *profile_; }

 private:
  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<SuperFileMgr> files_;
  std::unique_ptr<ResourceRegistries> registries_;
};

}  // namespace caldrix::test
