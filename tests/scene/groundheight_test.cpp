#include "scene/groundheight.h"

#include <gtest/gtest.h>

#include "scene/scenefixture.h"

namespace caldrix::test {
namespace {

class GroundHeightTest : public TerrainSceneTest {
 protected:
  // An object standing over x, z in 100..200 with its top at `top`, carrying `kindFlags`.
  SceneTestObject* AddBlock(float bottom, float top, uint32_t kindFlags) {
    SceneTestObject* block = AddClean(MakeBox(100, bottom, 100, 200, top, 200));
    block->flags |= kindFlags;
    return block;
  }
};

TEST_F(GroundHeightTest, TheHighestSurfaceWithinReachIsFound) {
  const Point3 over{150, 12345, 150};  // the height asked from plays no part
  EXPECT_EQ(GetGroundHeightAt(over), 0.0f) << "the flat terrain";
  SceneTestObject* deck = AddBlock(0, 30, Object::kGround);
  EXPECT_EQ(GetGroundHeightAt(over), 30.0f);
  SceneTestObject* roof = AddBlock(40, 60, Object::kSurface);
  EXPECT_EQ(GetGroundHeightAt(over), 60.0f);
  // The object asking about the ground under itself does not find itself.
  EXPECT_EQ(GetGroundHeightAt(over, roof), 30.0f);
  EXPECT_EQ(GetGroundHeightAt(over, deck), 60.0f);
  // Beside the objects, and outside the terrain with nothing below: 0.
  EXPECT_EQ(GetGroundHeightAt({450, 0, 450}), 0.0f);
  EXPECT_EQ(GetGroundHeightAt({-5000, 0, -5000}), 0.0f);
}

TEST_F(GroundHeightTest, SurfacesBeyondTheReachAndOtherObjectsAreNotFound) {
  const Point3 over{150, 0, 150};
  AddBlock(7300, 7400, Object::kSurface);
  AddBlock(-7400, -7300, Object::kSurface);
  AddBlock(0, 80, 0);  // neither ground nor surface: a plant, a light
  EXPECT_EQ(GetGroundHeightAt(over), 0.0f);
  AddBlock(-7400, 7100, Object::kSurface);
  EXPECT_EQ(GetGroundHeightAt(over), 7100.0f);
}

TEST_F(GroundHeightTest, TheGroundProbeSeesOnlyTheGroundObjects) {
  const Point3 over{150, 0, 150};
  AddBlock(0, 60, Object::kSurface);
  EXPECT_EQ(ProbeGroundHeight(over), 0.0f);
  EXPECT_EQ(GetGroundHeightAt(over), 60.0f);
  AddBlock(0, 20, Object::kGround);
  EXPECT_EQ(ProbeGroundHeight(over), 20.0f);
}

TEST_F(GroundHeightTest, WithoutADesignEveryHeightIsZero) {
  AddBlock(0, 30, Object::kGround);
  SetSceneServices(nullptr);
  EXPECT_EQ(GetGroundHeightAt({150, 0, 150}), 0.0f);
  EXPECT_EQ(ProbeGroundHeight({150, 0, 150}), 0.0f);
  SetSceneServices(scene.get());
}

}  // namespace
}  // namespace caldrix::test
