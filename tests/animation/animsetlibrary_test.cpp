/*
 * Checks how clip files on disk become named animation sets for a model, and what the library
 * learns about each clip. Each test writes real clip files into a temporary program folder, opens
 * the file manager over them and then asks a new library by model and animation name. The file
 * manager and the animation services are reached through global pointers, so SetUp and OpenFiles
 * install them and TearDown takes them out again. The model's three nested parts are what the
 * tracks of the clips are matched against.
 */
#include "animation/animsetlibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "animation/anim.h"
#include "animation/animservices.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/dynmemstream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// Clip files in a program folder of their own, read through the data-file manager and a
// small clip cache standing in for the application's.
class AnimSetLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(strings);
    platform::SetProgramFolder(folder.path());
    AnimServices services;
    // A path seen for the first time gets an empty slot, which is filled and loaded once; later
    // calls return the same clip. The result of Load is not looked at, so a clip whose file could
    // not be read is still handed out.
    services.getAnim = [this](std::string_view path) -> Anim* {
      std::unique_ptr<Anim>& clip = clips[std::string(path)];
      if (!clip) {
        clip = std::make_unique<Anim>(path);
        clip->Load();
      }
      return clip.get();
    };
    SetAnimServices(services);
    auto root = std::make_unique<ModelPart>("root", nullptr);
    auto bone = std::make_unique<ModelPart>("root_bone", nullptr);
    bone->AddChild(std::make_unique<ModelPart>("arm", nullptr));
    root->AddChild(std::move(bone));
    model.SetRootPart(std::move(root));
  }
  // The global pointer is cleared before the manager it points to is destroyed, and the services
  // go because their callback captures this fixture.
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    files.reset();
    SetAnimServices({});
    platform::SetProgramFolder({});
  }

  // A clip whose root bone moves `travel` inches along z over 1 s, the arm swinging out to
  // x = `reach`; "tail" is a part the model lacks.
  void WriteClip(const std::string& title, float travel, float reach = 10.0f,
                 const std::string& folderPath = "data/character/anim/") {
    Anim clip(title);
    clip.duration = 1.0f;
    // The unknown part comes first on purpose: a search through the tracks for the root bone has
    // to pass over it.
    AnimTrack tail{"tail", {}, false};
    tail.keys.push_back({0.0f, {0, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    AnimTrack bone{"root_bone", {}, false};
    bone.keys.push_back({0.0f, {0, 40, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    bone.keys.push_back({1.0f, {0, 40, travel}, {1, 1, 1}, {0, 0, 0, 1}});
    AnimTrack arm{"arm", {}, false};
    arm.keys.push_back({0.0f, {0, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    arm.keys.push_back({1.0f, {reach, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    clip.tracks = {tail, bone, arm};
    DynMemStream stream;
    ASSERT_TRUE(clip.Write(stream));
    std::string bytes(stream.Size(), '\0');
    stream.Seek(0);
    stream.Read(bytes.data(), bytes.size());
    folder.Write(folderPath + title + ".cxa", bytes);
  }
  // Called after the clips are written, and again when a test adds a file later.
  void OpenFiles() {
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
  }

  test::TempDir folder;
  std::unique_ptr<SuperFileMgr> files;
  std::map<std::string, std::unique_ptr<Anim>> clips;
  Model model{"data\\character\\X.cxm"};
};

TEST_F(AnimSetLibraryTest, NumberedVariantsMakeOneNameAndOneSet) {
  WriteClip("X_Walk0", 30.0f);
  WriteClip("X_Walk1", 32.0f);
  WriteClip("X_Walk2", 34.0f);
  WriteClip("X_Standing", 0.0f);
  WriteClip("x_wave_0", 0.0f);
  WriteClip("Y_Walk0", 30.0f);
  OpenFiles();
  AnimSetLibrary library;
  // The model's prefix matches whatever its case, and the trailing number goes together with an
  // underscore before it, so x_wave_0 gives wave. Y_Walk0 carries another model's prefix and stays
  // out. Animace heads the list even when no clip gives a name, as the next test shows.
  EXPECT_EQ(library.GetAnimNames(model), "Animace,Standing,Walk,wave");
  const AnimSet* walk = library.GetAnimSet(model, "Walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->key, "X_Walk");
  ASSERT_EQ(walk->variants.size(), 3u);
  EXPECT_EQ(library.GetAnimSet(model, "Walk"), walk);  // kept
  EXPECT_EQ(library.GetAnimSet(model, "Run"), nullptr);
}

// Walk1 and Walk2 alone give neither a name nor a set. Once X_Walk exists it is the only variant,
// and the numbered files are still left out.
TEST_F(AnimSetLibraryTest, WithoutVariantZeroTheUnnumberedFileIsUsed) {
  WriteClip("X_Walk1", 30.0f);
  WriteClip("X_Walk2", 30.0f);
  OpenFiles();
  {
    AnimSetLibrary library;
    EXPECT_EQ(library.GetAnimNames(model), "Animace");
    EXPECT_EQ(library.GetAnimSet(model, "Walk"), nullptr);
  }
  WriteClip("X_Walk", 30.0f);
  OpenFiles();
  AnimSetLibrary library;
  const AnimSet* walk = library.GetAnimSet(model, "Walk");
  ASSERT_NE(walk, nullptr);
  ASSERT_EQ(walk->variants.size(), 1u);
  EXPECT_EQ(walk->variants[0].clip->name(), "data\\character\\anim\\X_Walk.cxa");
}

TEST_F(AnimSetLibraryTest, PlayingAClipOnceTellsWhetherItWalksAndHowFarItReaches) {
  WriteClip("X_Walk0", 30.0f, 12.0f);
  WriteClip("X_Sway0", 4.0f, 12.0f);
  OpenFiles();
  model.Root()->local.m[3][0] = 100.0f;  // where the figure stands; restored afterwards
  AnimSetLibrary library;
  const AnimClipInfo walk = library.GetAnimSet(model, "Walk")->variants[0];
  EXPECT_TRUE(walk.walks);
  EXPECT_NEAR(walk.travel, 30.0f, 1e-4f);
  // The parts up to the root bone's track: the model lacks "tail", so the list holds the
  // bone's name and an empty slot for the missing part's place.
  EXPECT_EQ(walk.partNames, (std::vector<std::string>{"root_bone", ""}));
  // A drift of 4 inches counts as standing, and the travel is then reported as 0 rather than 4.
  // The limit lies somewhere between this clip and the 30 inches of the walk.
  const AnimClipInfo sway = library.GetAnimSet(model, "Sway")->variants[0];
  EXPECT_FALSE(sway.walks);
  EXPECT_EQ(sway.travel, 0.0f);
  EXPECT_EQ(model.Root()->local.m[3][0], 100.0f);
}

TEST_F(AnimSetLibraryTest, ClipThatCannotBeReadPlaysTheDefaultClip) {
  WriteClip("default", 0.0f, 10.0f, "data/default/");
  folder.Write("data/character/anim/X_Broken0.cxa", "not a clip");
  OpenFiles();
  for (const char* path : {"data\\character\\anim\\X_Broken0.cxa", "data\\character\\anim\\none.cxa"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    Anim* clip = GetAnim(path);
    ASSERT_NE(clip, nullptr);
    // Loaded stays false to tell that the requested file failed, while the three tracks are the
    // ones WriteClip put into the default clip.
    EXPECT_FALSE(clip->loaded);
    EXPECT_EQ(clip->tracks.size(), 3u);
    EXPECT_TRUE(log.Contains(std::string("Animation ") + path +
                             " not found, loading data\\default\\default.cxa"))
        << testing::PrintToString(log.Lines());
  }
}

}  // namespace
}  // namespace caldrix
