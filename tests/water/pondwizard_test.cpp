#include "water/pondwizard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/familyfixture.h"
#include "objects/cmd.h"
#include "objects/geometryservices.h"
#include "outline/outlinegeometryservices.h"
#include "plants/plant.h"
#include "plants/registertypes.h"
#include "scene/wizardscenefixture.h"
#include "water/fountain.h"
#include "water/pond.h"
#include "water/registertypes.h"
#include "water/stream.h"
#include "water/waterfall.h"

namespace caldrix::test {
namespace {

constexpr float kLotWidth = 1200;
constexpr float kLotDepth = 900;

// What a pond style holds: the water kinds and plants.
void RegisterPondStyleKinds(CreatorRegistry& registry) {
  RegisterWater(registry);
  RegisterPlants(registry);
}

// The pond style kinds under a real scene; outlines move through the program's outline
// services, as a paste moves them.
class PondWizardTest : public WizardSceneTest<FamilyTest<RegisterPondStyleKinds>> {
 protected:
  void SetUp() override {
    WizardSceneTest::SetUp();
    SetGeometryServices(&geometry);
  }
  void TearDown() override {
    SetGeometryServices(nullptr);
    WizardSceneTest::TearDown();
  }
  OutlineGeometryServices geometry;
};

template <class T>
int CountOf(const std::vector<Object*>& objects) {
  int count = 0;
  for (Object* object : objects)
    if (dynamic_cast<T*>(object)) ++count;
  return count;
}

struct StarterPondStyle {
  const char* path;
  int waterfalls;  // fountains are waterfalls too
  int fountains;
  int streams;
  bool plants;
  bool rocks;
};

// Each starter style comes in whole, its arrangement centred on the lot, as one step that one
// undo takes back.
TEST_F(PondWizardTest, EveryStarterStyleComesInCentredAsOneStep) {
  const StarterPondStyle styles[] = {
      {"data\\pond\\Pond Style1.sty", 1, 0, 0, true, true},
      {"data\\pond\\Pond Style2.sty", 0, 0, 1, true, true},
      {"data\\pond\\Pond Style3.sty", 1, 1, 0, true, false},
  };
  for (const StarterPondStyle& style : styles) {
    SCOPED_TRACE(style.path);
    std::unique_ptr<Cmd> command = MakePondWizardCmd(*scene, style.path, kLotWidth, kLotDepth);
    ASSERT_NE(command, nullptr);
    undo.Execute(std::move(command));
    EXPECT_EQ(undo.Count(), 1);
    const std::vector<Object*> added = scene->Objects().UpdateOrder();
    ASSERT_EQ(CountOf<Pond>(added), 1);
    EXPECT_EQ(CountOf<Waterfall>(added), style.waterfalls);
    EXPECT_EQ(CountOf<Fountain>(added), style.fountains);
    EXPECT_EQ(CountOf<Stream>(added), style.streams);
    EXPECT_EQ(CountOf<Plant>(added) > 0, style.plants);
    Box3 box;
    for (Object* object : added) {
      if (auto* pond = dynamic_cast<Pond*>(object)) {
        EXPECT_EQ(pond->rocks.enabled, style.rocks);
      }
      const Box3 b = object->GetBox3();
      if (b.IsEmpty()) continue;
      box.AddPoint(b.Min());
      box.AddPoint(b.Max());
    }
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_NEAR((box.minX + box.maxX) / 2.0f, kLotWidth / 2.0f, 1.0f);
    EXPECT_NEAR((box.minZ + box.maxZ) / 2.0f, kLotDepth / 2.0f, 1.0f);
    EXPECT_TRUE(messages.empty());
    undo.Undo();
    EXPECT_TRUE(scene->Objects().UpdateOrder().empty());
    undo.Clear();
  }
}

// A style that cannot be read names its path, adds nothing and leaves no empty step to undo;
// no style at all says nothing.
TEST_F(PondWizardTest, AnUnreadableStyleAddsNoStep) {
  const std::string missing = "data\\pond\\missing.sty";
  EXPECT_EQ(MakePondWizardCmd(*scene, missing, kLotWidth, kLotDepth), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("missing.sty"), std::string::npos);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_TRUE(scene->Objects().UpdateOrder().empty());
  messages.clear();
  EXPECT_EQ(MakePondWizardCmd(*scene, "", kLotWidth, kLotDepth), nullptr);
  EXPECT_TRUE(messages.empty());
}

// The closing page hands on the style page's choice (the first starter style until another is
// picked) and stays when the caller refuses it.
TEST_F(PondWizardTest, FinishHandsOnTheChosenStyleAndStaysWhenRefused) {
  PondWizPage2 stylePage;
  EXPECT_EQ(stylePage.path(), std::string(PondStyle::kDefaultStyle));
  std::string handed;
  bool accept = false;
  PondWizPage3 closing(stylePage, [&](const std::string& path) {
    handed = path;
    return accept;
  });
  EXPECT_FALSE(closing.OnFinish());
  EXPECT_EQ(handed, std::string(PondStyle::kDefaultStyle));
  stylePage.style().SetItem("data\\pond\\Pond Style3.sty");
  accept = true;
  EXPECT_TRUE(closing.OnFinish());
  EXPECT_EQ(handed, "data\\pond\\Pond Style3.sty");
}

}  // namespace
}  // namespace caldrix::test
