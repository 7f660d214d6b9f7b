#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "materials/familyfixture.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "pools/pool.h"
#include "pools/poolfixture.h"
#include "pools/registertypes.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

using PoolScenePassTest = PoolSceneTest;

// Of two overlapping pools with equal tops the one with the shorter outline is built first
// and cuts the other; the pass finds both through their update priority.
TEST_F(PoolScenePassTest, EqualTopsBuildTheShorterOutlineFirst) {
  Pool* large = AddPool({{0, 0, 0}, {360, 0, 0}, {360, 0, 240}, {0, 0, 240}});
  Pool* small = AddPool({{300, 0, 180}, {400, 0, 180}, {400, 0, 280}, {300, 0, 280}});
  ASSERT_TRUE(large && small);
  scene->Tick();
  ASSERT_EQ(scene->Pools(), (std::vector<Object*>{small, large}));
  ASSERT_EQ(large->overlaps.size(), 1u);
  EXPECT_TRUE(large->overlaps[0].higher);
  EXPECT_GT(large->model().Root()->CountMeshes(), 0);
  EXPECT_GT(small->model().Root()->CountMeshes(), 0);
  // The pool-top picks of the scene stop at the small pool's top where it cuts the large one.
  EXPECT_LT(small->RayPickTop(PickRecord({350, 100, 200}, {350, -100, 200}, 0)), 9999999.0f);
  // Each pool was built once in the pass; an unchanged frame builds nothing again.
  const int meshes = large->model().Root()->CountMeshes();
  ++host.frame;
  scene->Tick();
  EXPECT_EQ(large->model().Root()->CountMeshes(), meshes);
}

}  // namespace
}  // namespace caldrix::test
