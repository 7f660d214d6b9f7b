#include "scene/scenesubpasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scenefixture.h"

namespace caldrix::test {
namespace {

using SceneSubPassesTest = TerrainSceneTest;

// While the design is open the renderer's sub-passes ask it; afterwards nobody.
TEST_F(SceneSubPassesTest, TheSceneAnswersTheSubPasses) {
  SubPassScene* answers = GetSubPassScene();
  ASSERT_NE(answers, nullptr);

  SceneTestObject* blocker = AddClean(MakeBox(100, 0, 100, 120, 10, 120));
  blocker->advFlags |= Object::kAdvBlockSnow;
  SceneTestObject* other = AddClean(MakeBox(130, 0, 130, 140, 10, 140));
  other->advFlags &= ~Object::kAdvBlockSnow;
  answers->QueueSnowDepth();
  EXPECT_EQ(blocker->snowQueues, 1);
  EXPECT_EQ(other->snowQueues, 0);

  // The grid's casters under a light looking straight down its y axis.
  std::vector<Object*> casters;
  float zMin = 9999999.0f;
  float zMax = -9999999.0f;
  Box3 everything = MakeBox(-100000, -100000, -100000, 100000, 100000, 100000);
  answers->QueryShadowCasters(casters, Matrix(), everything, zMin, zMax, false);
  EXPECT_NE(std::find(casters.begin(), casters.end(), blocker), casters.end());
  EXPECT_LE(zMin, 100.0f);
  EXPECT_GE(zMax, 140.0f);

  ++host.frame;
  scene->Tick();
  EXPECT_FALSE(answers->RebuiltInLastUpdate());
  blocker->MarkDirty(Object::kDirtyFull);
  scene->RemoveObject(other);
  EXPECT_TRUE(answers->RebuiltInLastUpdate());

  scene.reset();
  EXPECT_EQ(GetSubPassScene(), nullptr);
}

}  // namespace
}  // namespace caldrix::test
