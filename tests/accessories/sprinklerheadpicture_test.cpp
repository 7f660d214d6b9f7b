#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "accessories/sprinklerhead.h"
#include "environment/effectlib.h"
#include "environment/particleemitter.h"
#include "environment/snowcover.h"
#include "foundation/math/random.h"
#include "materials/objectpictures.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"

namespace caldrix {
namespace {

// Sprinkler heads as a user sees them, on the program's own sprinkler model and jet definition.
class SprinklerHeadPictureTest : public test::ObjectPictureTest<&RegisterAccessories> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    models_.Install();
    EffectLib::Clear();
    GetCreatorSprinklerHead().BuildPropTemplate();
  }
  void TearDown() override {
    for (Object* object : objects) table.QueueDelete(object);
    table.FlushDeletes();
    objects.clear();
    EffectLib::Clear();
    models_.Uninstall();
    ObjectPictureTest::TearDown();
  }

  SprinklerHead* AddHead(const Point3& at, float angle, float radius) {
    auto* head = static_cast<SprinklerHead*>(table.CreateObject(SprinklerHead::TypeId));
    head->InitFromTool(at, GetPropTemplate(SprinklerHead::TypeId));
    head->angle = angle;
    head->radius = radius;
    head->Update();
    objects.push_back(head);
    return head;
  }

  test::LibraryModelCache models_;
};

// A full circle and a quarter in their watered areas, in the plan and in perspective.
TEST_F(SprinklerHeadPictureTest, WateredAreas) {
  AddHead({-80, 0, 0}, 360.0f, 120.0f);
  SprinklerHead* corner = AddHead({120, 0, -60}, 90.0f, 150.0f);
  ASSERT_NE(corner->model(), nullptr) << "the program's sprinkler model";
  ASSERT_NE(corner->nozzlePart(), nullptr);
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "sprinklerareas",
                 {20, 0, 20}, 240, {-60, 260, 420}, {20, 0, 0});
}

// In the walkthrough the areas give way to the jets, which reach the radius.
TEST_F(SprinklerHeadPictureTest, SprayInTheWalkthrough) {
  RandomState = 12345;
  SprinklerHead* head = AddHead({0, 0, 0}, 360.0f, 60.0f);
  services.walkthrough = true;
  head->OnWalkthroughStart();
  std::vector<ParticleEmitter*> jets;
  for (const ObjectRef& ref : head->extraEffects) {
    if (auto* jet = dynamic_cast<ParticleEmitter*>(table.Resolve(ref, kEffectTypeId)))
      jets.push_back(jet);
  }
  ASSERT_EQ(jets.size(), 8u);
  // One second at 60 frames a second: every jet is in full flow.
  for (int frame = 1; frame <= 60; ++frame) {
    for (ParticleEmitter* jet : jets) jet->Step(static_cast<float>(frame) / 60.0f, 1.0f / 60.0f);
  }
  for (ParticleEmitter* jet : jets) EXPECT_GT(jet->LiveCount(), 12u);
  SetFrameQueue([&] {
    items_.Queue();
    head->Draw();
    for (ParticleEmitter* jet : jets) jet->Draw();
  });
  options_ = test::SunOptions(10.0f);
  SetCamera({0, 45, 120}, {0, 5, 0}, test::SunOptions(10.0f));
  RenderFrame();
  platform::testkit::ExpectGolden(
      Picture(), std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens" / "sprinklerspray_3d.png",
      12, 0.02);
  head->OnWalkthroughStop();
  services.walkthrough = false;
}

// A bench keeps the snow off the ground under it: the snow map holds its top. A kind that does
// not offer the option (as sprinkler heads) leaves the ground under it open to the snow.
TEST_F(SprinklerHeadPictureTest, ABenchBlocksSnowUnlessItsKindCannot) {
  auto* bench = static_cast<Accessory*>(table.CreateObject(Accessory::TypeId));
  bench->Setup("data\\accessory\\garden\\bench_wood.cxm", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, false,
               false, true);
  bench->Update();
  objects.push_back(bench);
  ASSERT_NE(bench->model(), nullptr) << "the program's bench model";
  test::BlockerSnowScene snow;
  test::SnowCoverOn cover(snow);
  snow.blockers = {bench};
  const Box3 box = bench->GetBox3();
  const float top = cover.TopAt((box.minX + box.maxX) / 2, (box.minZ + box.maxZ) / 2);
  EXPECT_GT(top, 1.0f);
  EXPECT_LE(top, box.maxY + 1.0f);
  bench->flags &= ~Object::kCapBlockSnow;
  EXPECT_LT(cover.TopAt((box.minX + box.maxX) / 2, (box.minZ + box.maxZ) / 2), -7000.0f);
}

}  // namespace
}  // namespace caldrix
