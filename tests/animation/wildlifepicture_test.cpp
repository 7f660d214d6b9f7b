/*
 * Poses koi, birds and a butterfly at fixed moments and compares their rendered pictures with
 * stored ones. Each test puts its animals into the fixture's members, moves the clock `now`
 * forward by hand and calls the update methods itself, so the poses do not depend on real time.
 * The frame queue set in SetUp draws whatever those members hold when a picture is taken, which is
 * why a test fills them before ExpectPictures.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "animation/birdflock.h"
#include "animation/butterfly.h"
#include "animation/characterkit.h"
#include "animation/pondfish.h"
#include "animation/registertypes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/random.h"
#include "materials/objectpictures.h"
#include "models/model.h"
#include "persist/settings.h"

namespace caldrix {
namespace {

// A square pool of still water 200 inches across, 12 deep, on flat ground.
class PicturePond : public FishPond {
 public:
  bool FishOutlineClosed() const override { return true; }
  // The comparisons are strict, so a point exactly on the rim (x = 0 or x = 200) counts as
  // outside.
  bool FishOutlineContains(float x, float z) const override {
    return x > 0 && x < 200 && z > 0 && z < 200;
  }
  Box3 FishOutlineBounds() const override { return test::MakeBox(0, 0, 0, 200, 0, 200); }
  Box3 FishPondBox() override { return test::MakeBox(0, 0, 0, 200, 12, 200); }
  float FishWaterLevel() const override { return 12.0f; }
  int32_t FishWaterEffect() const override { return 2; }
  // Only rays pointing almost straight down hit. The floor lies at y = 0, so the start height
  // serves as the hit distance: a ray from y = 30 hits at distance 30.
  void FishRayTest(PickRecord& pick) const override {
    if (pick.direction.y < -0.99f && FishOutlineContains(pick.start.x, pick.start.z))
      pick.AddHit(nullptr, {pick.start.x, 0, pick.start.z}, {0, 1, 0}, pick.start.y);
  }
  void AddFishRipple(const Point3&, float, float) override {}
  PondFishSchool* FishSchool() override { return nullptr; }
};

// The walkthrough's animals as a user sees them: the starter koi swimming in a pond, birds
// perched and in flight, and a butterfly, posed by their own clips.
class WildlifePictureTest : public test::ObjectPictureTest<&RegisterAnimation> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    models_.Install();
    // The clip services read `now` through this lambda at each call, so a test steers playback by
    // assigning to the member.
    SetAnimServices(clipCache_.Services([this] { return now; }));
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    settings_->WildlifeAmt = 3;
    // A fixed random state makes the animals' random choices repeat from run to run, which a
    // picture comparison depends on.
    RandomState = 5;
    SetFrameQueue([this] {
      items_.Queue();
      if (school_) school_->Draw();
      for (auto& bird : birds_) bird->model->Draw(nullptr);
      if (butterfly_ && butterfly_->model) butterfly_->model->Draw(nullptr);
    });
  }
  // The queue goes first because its lambda reaches into the members reset below. The animals go
  // before the settings and the animation services.
  void TearDown() override {
    SetFrameQueue(nullptr);
    school_.reset();
    birds_.clear();
    butterfly_.reset();
    settings_.reset();
    SetAnimServices({});
    models_.Uninstall();
    ObjectPictureTest::TearDown();
  }

  float now = 0.0f;
  test::LibraryModelCache models_;
  test::TestClipCache clipCache_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<PondFish> school_;
  std::vector<std::unique_ptr<Bird>> birds_;
  std::unique_ptr<Butterfly> butterfly_;
};

TEST_F(WildlifePictureTest, KoiInAPond) {
  PicturePond pond;
  school_ = std::make_unique<PondFish>(pond);
  school_->Populate();
  ASSERT_EQ(school_->fish.size(), 6u);
  // Twenty steps of 0.05 add up to one second of swimming before the picture.
  for (int frame = 0; frame < 20; ++frame) {
    now += 0.05f;
    school_->Update();
  }
  for (const auto& fish : school_->fish) {
    ASSERT_TRUE(fish->model);
    EXPECT_TRUE(pond.FishOutlineContains(fish->position.x, fish->position.z));
  }
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "koi", {100, 0, 100},
                 110, {100, 140, -60}, {100, 0, 100});
}

TEST_F(WildlifePictureTest, BirdsAndAButterfly) {
  BirdPerch perch;
  perch.position = {0, 30, 0};
  for (int species = 0; species < 3; ++species) {
    auto bird = std::make_unique<Bird>();
    bird->species = species;
    bird->Load();
    ASSERT_TRUE(bird->model);
    // Species 0, 1 and 2 stand at (-30, 30), (0, 42) and (30, 54) in x and y, so the birds do not
    // overlap in the picture.
    bird->position = {-30.0f + 30.0f * species, 30.0f + 12.0f * species, 0};
    bird->yaw = 0.6f * species;
    // The first sits, the others fly.
    bird->Play(species == 0 ? 1 : Bird::kFly, species != 0, 0.0f);
    birds_.push_back(std::move(bird));
  }
  // The clips were started at clock 0; moving the clock before Update poses them partway in.
  now = 0.1f;
  for (auto& bird : birds_) {
    bird->controller->Update();
    bird->PlaceModel();
  }
  butterfly_ = std::make_unique<Butterfly>(ObjectRef{-1, 0});
  butterfly_->Init();
  ASSERT_TRUE(butterfly_->model);
  butterfly_->position = {0, 20, -30};
  butterfly_->heading = 0.5f;
  ASSERT_TRUE(butterfly_->flyClip);
  butterfly_->ctrl->StartAnim(*butterfly_->flyClip, true, 0.0f, 0.0f);
  now = 0.18f;
  butterfly_->Fly(now, 0.0f);
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "birds", {0, 0, 0}, 50,
                 {0, 50, -90}, {0, 30, 0});
}

}  // namespace
}  // namespace caldrix
