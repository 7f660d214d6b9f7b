#include "lights/iespreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "library/previewfiles.h"
#include "library/previewpicture.h"
#include "library/previewtest.h"
#include "lights/iesprofile.h"
#include "materials/registertypes.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"
#include "render/textures/ddsfile.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

// An IES text whose candela over the angle from the nadir (0, 10, ... 90 degrees, the same
// all round) are the given ten values.
std::string RoundProfile(const std::vector<int>& candela) {
  std::string text = "IESNA:LM-63-2002\r\nTILT=NONE\r\n1 1000 1 10 1 1 2 0 0 0\r\n1 1 10\r\n";
  for (int v = 0; v <= 90; v += 10) text += std::to_string(v) + " ";
  text += "\r\n0\r\n";
  for (int c : candela) text += std::to_string(c) + " ";
  return text + "\r\n";
}

// The preview cache with the light-profile renderer over a program folder with the shaders,
// the default data and the preview stage, a software render device and the model cache's
// instances.
class IesPreviewTest : public test::PreviewLibrary {
 protected:
  void SetUp() override {
    PreviewLibrary::SetUp();
    const fs::path source = fs::path(CALDRIX_SOURCE_DIR) / "data";
    fs::create_directory_symlink(source / "shaders", programNative() / "data" / "shaders");
    for (const char* name : {"default.cxm", "brdf.dds", "default_cube.dds", "black_cube.dds"})
      fs::copy_file(source / "default" / name, programNative() / "data" / "default" / name,
                    fs::copy_options::overwrite_existing);
    fs::create_directories(programNative() / "data" / "ui");
    fs::copy_file(source / "ui" / "ies_preview.cxm",
                  programNative() / "data" / "ui" / "ies_preview.cxm");
    fs::create_directories(programNative() / "data" / "light" / "profile");
    // Narrow: light only near the nadir; wide: light out to 60 degrees.
    Put("data/light/profile/narrow.ies", RoundProfile({900, 700, 200, 0, 0, 0, 0, 0, 0, 0}));
    Put("data/light/profile/wide.ies", RoundProfile({500, 500, 500, 500, 500, 500, 400, 0, 0, 0}));
    RegisterMaterials();
    GetRenderInputs() = RenderInputs();
    GetRenderInputs().environmentReady = true;
    device_ = std::make_unique<RenderDevice>();
    device_->Create(nullptr, 64, 64);
    device_->noAccumulation = true;
    CreateShaders();
    ModelCacheHooks hooks;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto model = std::make_unique<Model>(MakeRelativeDataPath(path));
      model->Load();
      Stages().push_back(std::move(model));
      return Stages().back().get();
    };
    SetModelCacheHooks(hooks);
    previews->SetRenderer(PreviewKind::kLightProfile, &MakeIesPreview);
  }
  void TearDown() override {
    SetModelCacheHooks({});
    Stages().clear();
    ReleaseLightProfiles();
    ReleaseShaders();
    device_.reset();
    GetRenderInputs() = RenderInputs();
    UnregisterMaterials();
    PreviewLibrary::TearDown();
  }
  static std::vector<std::unique_ptr<Model>>& Stages() {
    static std::vector<std::unique_ptr<Model>> stages;
    return stages;
  }
  fs::path PreviewFile(const std::string& title) const {
    return programNative() / "data/light/profile/preview" / ("preview_" + title + ".dds");
  }
  // The mean grey of a square of the picture around (x, y).
  static int Grey(const ScratchImage& picture, int x, int y) {
    int sum = 0;
    int count = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const size_t at = (static_cast<size_t>(y + dy) * picture.width() + (x + dx)) * 4;
        sum += picture.Level(0)[at] + picture.Level(0)[at + 1] + picture.Level(0)[at + 2];
        count += 3;
      }
    return sum / count;
  }
  // The floor right below the lamp and well to its side (the wall meets the floor at about
  // y = 143).
  static bool LightsOnlyBelow(const ScratchImage& picture) {
    return Grey(picture, 100, 148) > 100 && Grey(picture, 25, 150) * 20 < Grey(picture, 100, 148);
  }
  static bool ReachesTheSides(const ScratchImage& picture) {
    return Grey(picture, 25, 150) * 3 > Grey(picture, 100, 148) && Grey(picture, 25, 150) > 5;
  }
  ScratchImage Shown(const std::string& item) {
    auto handle = previews->GetIesPreviewBitmap(item);
    if (!handle->GetBitmap()) return {};
    return PictureFromBitmap(*handle->GetBitmap());
  }

  std::unique_ptr<RenderDevice> device_;
};

// A profile's preview is its pool of light on the stage, 200 x 200, stored beside the profile:
// a narrow beam lights the floor below the lamp and leaves the floor to the sides dark, a wide
// one reaches the sides too. The brightest channel is stretched to white.
TEST_F(IesPreviewTest, PoolOfLightFollowsTheProfile) {
  const ScratchImage narrow = Shown("data\\light\\profile\\narrow.ies");
  ASSERT_EQ(narrow.width(), 200u);
  ASSERT_EQ(narrow.height(), 200u);
  EXPECT_TRUE(fs::exists(PreviewFile("narrow")));
  const ScratchImage wide = Shown("data\\light\\profile\\wide.ies");
  ASSERT_FALSE(wide.IsEmpty());
  EXPECT_TRUE(LightsOnlyBelow(narrow));
  EXPECT_TRUE(ReachesTheSides(wide));
  int brightest = 0;
  for (size_t i = 0; i < narrow.Level(0).size(); i += 4)
    brightest = std::max<int>(brightest, narrow.Level(0)[i]);
  EXPECT_GE(brightest, 250);
}

// A stored preview is read back, not drawn again: with the stage gone the picture still comes.
TEST_F(IesPreviewTest, StoredPreviewIsReadNotDrawn) {
  ASSERT_FALSE(Shown("data\\light\\profile\\narrow.ies").IsEmpty());
  fs::remove(programNative() / "data/ui/ies_preview.cxm");
  previews->Purge();
  PreviewRequest again{"data\\light\\profile\\narrow.ies", false, nullptr};
  EXPECT_FALSE(MakeIesPreview(again).IsEmpty());
  again.force = true;
  EXPECT_TRUE(MakeIesPreview(again).IsEmpty());
}

// A changed profile file that is newer than its preview is drawn again with the new beam.
TEST_F(IesPreviewTest, ChangedProfileIsDrawnAgain) {
  const ScratchImage before = Shown("data\\light\\profile\\narrow.ies");
  ASSERT_FALSE(before.IsEmpty());
  Put("data/light/profile/narrow.ies", RoundProfile({500, 500, 500, 500, 500, 500, 400, 0, 0, 0}));
  SetAge(programNative() / "data/light/profile/narrow.ies", 100);
  const ScratchImage after = Shown("data\\light\\profile\\narrow.ies");
  ASSERT_FALSE(after.IsEmpty());
  EXPECT_TRUE(LightsOnlyBelow(before));
  EXPECT_TRUE(ReachesTheSides(after));
}

// Bad profiles give failed entries and no preview file: a missing file, a file that is not a
// profile, and a profile that cannot be drawn for want of the stage.
TEST_F(IesPreviewTest, UnusableProfilesGiveNoPicture) {
  Put("data/light/profile/broken.ies", "not a light profile");
  for (const char* title : {"gone", "broken"}) {
    auto handle =
        previews->GetIesPreviewBitmap(std::string("data\\light\\profile\\") + title + ".ies");
    EXPECT_TRUE(handle->entry().failed) << title;
    EXPECT_EQ(handle->GetBitmap(), nullptr) << title;
    EXPECT_FALSE(fs::exists(PreviewFile(title))) << title;
  }
  fs::remove(programNative() / "data/ui/ies_preview.cxm");
  auto handle = previews->GetIesPreviewBitmap("data\\light\\profile\\wide.ies");
  EXPECT_TRUE(handle->entry().failed);
}

// A picture profile is drawn as well; a read-only profile folder still shows the picture,
// through a temporary file, and keeps no preview file.
TEST_F(IesPreviewTest, PictureProfilesAndReadOnlyFolders) {
  IesProfile profile;
  ASSERT_EQ(ReadIesProfile(RoundProfile({900, 700, 200, 0, 0, 0, 0, 0, 0, 0}), profile),
            IesStatus::kOk);
  ScratchImage picture;
  ASSERT_TRUE(MakeIesProfilePicture(profile, picture));
  const std::vector<uint8_t> bytes = WriteDds(picture);
  Put("data/light/profile/beam.dds", std::string(bytes.begin(), bytes.end()));
  const ScratchImage shown = Shown("data\\light\\profile\\beam.dds");
  ASSERT_FALSE(shown.IsEmpty());
  EXPECT_TRUE(LightsOnlyBelow(shown));

  // A library whose preview folder cannot be made.
  Put("data/locked/preview", "not a folder");
  Put("data/locked/wide.ies", RoundProfile({500, 500, 500, 500, 500, 500, 400, 0, 0, 0}));
  const ScratchImage readOnly = Shown("data\\locked\\wide.ies");
  EXPECT_TRUE(ReachesTheSides(readOnly));
  const fs::path temp = userNative() / "Custom Data" / "temp";
  EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
}

}  // namespace
}  // namespace caldrix
