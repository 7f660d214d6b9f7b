#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "animation/animctrl.h"
#include "animation/animservices.h"
#include "animation/animsetlibrary.h"
#include "animation/character.h"
#include "animation/characterkit.h"
#include "animation/registertypes.h"
#include "foundation/math/random.h"
#include "materials/objectpictures.h"
#include "render/shaders/mesh/skinshader.h"

namespace caldrix {
namespace {

// The starter people as a user sees them, posed by their own clips at a fixed clock.
class CharacterPictureTest : public test::ObjectPictureTest<&RegisterAnimation> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    models_.Install();
    SetAnimServices(clipCache_.Services([this] { return now; }));
    library_ = std::make_unique<AnimSetLibrary>();
    SetAnimSetLibrary(library_.get());
    RandomState = 1;
  }
  void TearDown() override {
    for (Object* object : objects) table.QueueDelete(object);
    table.FlushDeletes();
    objects.clear();
    SetAnimSetLibrary(nullptr);
    library_.reset();
    SetAnimServices({});
    models_.Uninstall();
    ObjectPictureTest::TearDown();
  }

  Character* AddPerson(const char* model, const char* anim, const Point3& from, const Point3& to) {
    auto* person = static_cast<Character*>(table.CreateObject(Character::TypeId));
    person->path.SetFromPoints(Matrix::Identity, {from, to}, {0, 0}, false);
    person->animName = anim;
    person->SetModel(model);
    person->Update();
    objects.push_back(person);
    return person;
  }

  float now = 0.0f;
  test::LibraryModelCache models_;
  std::unique_ptr<AnimSetLibrary> library_;
  test::TestClipCache clipCache_;
};

// A woman standing at rest facing the camera and a man in mid-stride, in plan and perspective.
TEST_F(CharacterPictureTest, AStandingAndAWalkingPerson) {
  Character* woman =
      AddPerson("data\\character\\Woman12.cxm", "Standing", {-30, 0, 0}, {-30, 0, 120});
  Character* man = AddPerson("data\\character\\Man01.cxm", "Walk", {40, 0, 40}, {40, 0, -200});
  ASSERT_TRUE(woman->HasClip());
  ASSERT_TRUE(man->walks);
  man->SetSelected(true);
  man->preview = true;
  man->PostUpdate();
  // A third of a stride on.
  now = 0.4f;
  man->PostUpdate();
  ASSERT_TRUE(man->controller()->IsPlaying(nullptr));
  man->SetSelected(false);
  // Both are skinned: their bodies go through the skin shader, her hair through both hair
  // passes and his short hair through the fur's first pass.
  auto* skin = dynamic_cast<SkinShaderBase*>(GetShader(kShaderSkin));
  auto* hair = dynamic_cast<SkinShaderBase*>(GetShader(kShaderHair1));
  auto* fur = dynamic_cast<SkinShaderBase*>(GetShader(kShaderFur0));
  ASSERT_TRUE(skin && hair && fur);
  const uint64_t draws[3] = {skin->skinDraws, hair->skinDraws, fur->skinDraws};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "people", {0, 0, 0},
                 80, {50, 50, 150}, {5, 38, 0});
  EXPECT_GT(skin->skinDraws, draws[0]);
  EXPECT_GT(hair->skinDraws, draws[1]);
  EXPECT_GT(fur->skinDraws, draws[2]);
}

// The woman's hair has soft strand ends: the blended pass adds them over the cut-outs, so
// the picture without it differs around her head.
TEST_F(CharacterPictureTest, TheBlendedHairPassAddsTheSoftEnds) {
  AddPerson("data\\character\\Woman12.cxm", "Standing", {0, 0, 0}, {0, 0, 120});
  auto* blended = dynamic_cast<SkinShaderBase*>(GetShader(kShaderHair1));
  ASSERT_NE(blended, nullptr);
  const uint64_t draws = blended->skinDraws;
  // From behind and close: her long hair fills much of the picture.
  SetCamera({0, 64, -26}, {0, 60, 0}, test::SunOptions(10.0f));
  RenderFrame();
  const platform::Image both = Picture();
  EXPECT_GT(blended->skinDraws, draws);
  const uint32_t mask = blended->renderModeMask;
  blended->renderModeMask = 0;
  RenderFrame();
  const platform::Image cutOutsOnly = Picture();
  blended->renderModeMask = mask;
  ASSERT_EQ(both.size(), cutOutsOnly.size());
  int changed = 0;
  for (int y = 0; y < both.height(); ++y)
    for (int x = 0; x < both.width(); ++x) changed += !(both.Pixel(x, y) == cutOutsOnly.Pixel(x, y));
  EXPECT_GT(changed, both.width() * both.height() / 200);
}

}  // namespace
}  // namespace caldrix
