#include "scene/scenesubpasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/device/renderpass.h"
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

// The snow map's pass takes the blockers a user sees in the 3D view, and only those within
// the map.
TEST_F(SceneSubPassesTest, SnowBlockersAreTheShownObjectsWithinTheMap) {
  SubPassScene* answers = GetSubPassScene();
  ASSERT_NE(answers, nullptr);
  SceneTestObject* inside = AddClean(MakeBox(-20, 0, -20, 20, 10, 20));
  SceneTestObject* beyond = AddClean(MakeBox(900, 0, 900, 940, 10, 940));
  SceneTestObject* hidden = AddClean(MakeBox(-40, 0, -40, -30, 10, -30));
  hidden->flags |= Object::kHidden;
  SceneTestObject* not3d = AddClean(MakeBox(30, 0, 30, 40, 10, 40));
  not3d->viewMask = ~kRenderInteractive;
  // Straight down over the origin, 400 across.
  RenderPassParams params;
  params.kind = kPassDepthOnly;
  params.mask = kRenderSnowDepth;
  params.camera.view.SetLookAt({0, 7200, 0}, {0, 0, 0}, {0, 0, 1});
  params.camera.world = MatrixInverse(params.camera.view);
  params.projection = Matrix::Identity;
  params.projection.m[0][0] = params.projection.m[1][1] = 1.0f / 200.0f;
  params.projection.m[2][2] = 1.0f / 14400.0f;
  params.nearPlane = 0.0f;
  params.farPlane = 14400.0f;
  const PassRect rect{0, 0, 64, 64};
  params.rect = &rect;
  RenderPassScope restore;
  RenderPass pass(params);
  RenderPass::Apply(&pass);
  answers->QueueSnowDepth();
  EXPECT_EQ(inside->snowQueues, 1);
  EXPECT_EQ(beyond->snowQueues, 0);
  EXPECT_EQ(hidden->snowQueues, 0);
  EXPECT_EQ(not3d->snowQueues, 0);
}

}  // namespace
}  // namespace caldrix::test
