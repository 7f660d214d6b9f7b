#include "environment/snowmap.h"

#include "environment/snoweffect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "persist/settings.h"
#include "render/lightscene.h"
#include "render/shaders/shadertable.h"
#include "render/subpasses.h"

namespace caldrix {
namespace {

TEST(SnowMapPlacement, CentreSnapsTowardZeroToWholeTexels) {
  struct Case {
    Point3 eye;
    Point3 centre;
  };
  for (const Case& c :
       {Case{{1234.5f, 60, -10}, {1230, 7200, -6}}, Case{{-5.9f, 0, 5.9f}, {0, 7200, 0}},
        Case{{-12, 3, 12}, {-12, 7200, 12}}}) {
    const Point3 centre = SnowMap::CentreFor(c.eye);
    EXPECT_FLOAT_EQ(centre.x, c.centre.x) << c.eye.x;
    EXPECT_FLOAT_EQ(centre.y, c.centre.y);
    EXPECT_FLOAT_EQ(centre.z, c.centre.z) << c.eye.z;
  }
}

// The scene's snow blockers for the top-down map: the test scene's meshes.
class MeshSnowScene : public SubPassScene {
 public:
  explicit MeshSnowScene(RenderItems& items) : items_(items) {}
  void QueryShadowCasters(std::vector<Object*>&, const Matrix&, const Box3&, float&, float&,
                          bool) override {}
  void QueueSnowDepth() override { items_.Queue(); }
  bool RebuiltInLastUpdate() override { return rebuilt; }
  bool rebuilt = false;

 private:
  RenderItems& items_;
};

// The box of the light scene (100 wide, 100 high) on its ground, lit by the noon sun.
class SnowCoverTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    settings_.LoadProgramSettings();
    settings_.AddSnow = true;
    settings_.SnowLevel = 100;
    settings_.SnowPatchSize = 0;
    SetSubPassScene(&snowScene_);
    CreateSnowMap();
  }
  void TearDown() override {
    ReleaseSnowMap();
    SetSubPassScene(nullptr);
    LightSceneTest::TearDown();
  }
  bool White(const std::array<int, 4>& rgba) const {
    return rgba[0] > 150 && rgba[1] > 150 && rgba[2] > 150;
  }
  std::array<int, 4> At(Point3 world) {
    const auto [x, y] = Project(world);
    return Pixel(x, y);
  }

  // Made first: making the options makes (and drops) a global settings object of its own.
  const RenderPassOptions sun_ = test::SunOptions(12.0f);
  Settings settings_;
  MeshSnowScene snowScene_{items_};
};

TEST_F(SnowCoverTest, SnowLiesOnUpperFacesOnly) {
  SetCamera({260, 260, -320}, {0, 40, 0}, sun_);
  RenderFrame();
  ASSERT_NE(GetSnowShader(), nullptr);
  EXPECT_TRUE(GetSnowShader()->drew);
  if (const char* dump = std::getenv("SNOW_DUMP")) {
    const std::vector<uint8_t> png = Picture().Encode("png");
    FILE* f = std::fopen(dump, "wb");
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  const auto top = At({0, 100, 0});
  const auto side = At({0, 50, -50});
  const auto ground = At({150, 0, -150});
  EXPECT_TRUE(White(top)) << top[0] << " " << top[1] << " " << top[2];
  EXPECT_TRUE(White(ground)) << ground[0] << " " << ground[1] << " " << ground[2];
  EXPECT_FALSE(White(side)) << side[0] << " " << side[1] << " " << side[2];

  // Snow off: the same top is plain grey.
  settings_.AddSnow = false;
  RenderFrame();
  EXPECT_FALSE(GetSnowShader()->drew);
  EXPECT_FALSE(White(At({0, 100, 0})));
}

// The map is rendered again only after a move of more than 120 inches sideways, or when it
// is stale; a snow level of 0 releases it.
TEST_F(SnowCoverTest, MapFollowsTheEyeByTenFeet) {
  SnowMap* map = GetSnowMap();
  ASSERT_NE(map, nullptr);
  SetCamera({0, 200, -300}, {0, 0, 0}, sun_);
  EXPECT_TRUE(map->Update(pass_));
  EXPECT_NE(map->DepthView(), nullptr);
  EXPECT_FALSE(map->Update(pass_));
  SetCamera({100, 200, -300}, {0, 0, 0}, sun_);
  EXPECT_FALSE(map->Update(pass_));
  SetCamera({121, 200, -300}, {0, 0, 0}, sun_);
  EXPECT_TRUE(map->Update(pass_));
  map->Invalidate();
  EXPECT_TRUE(map->Update(pass_));
  snowScene_.rebuilt = true;
  EXPECT_TRUE(map->Update(pass_));
  snowScene_.rebuilt = false;
  settings_.SnowLevel = 0;
  EXPECT_FALSE(map->Update(pass_));
  EXPECT_EQ(map->DepthView(), nullptr);
}

// "Snowfall" 0 with snow on: the map is built but no snow falls; with snowfall the flakes are
// drawn, 2500 of them.
TEST_F(SnowCoverTest, SnowfallFollowsItsSetting) {
  SnowMap* map = GetSnowMap();
  settings_.Snowfall = 0;
  SetCamera({0, 60, -300}, {0, 40, 0}, sun_);
  RenderFrame();
  EXPECT_EQ(map->Effect(), nullptr);
  EXPECT_NE(map->DepthView(), nullptr);
  ASSERT_NE(GetSnowflakeShader(), nullptr);
  EXPECT_EQ(GetSnowflakeShader()->flakesDrawn, 0);
  settings_.Snowfall = 3;
  RenderFrame();
  EXPECT_NE(map->Effect(), nullptr);
  EXPECT_EQ(GetSnowflakeShader()->flakesDrawn, SnowEffect::kFlakes);
  settings_.SnowLevel = 0;
  RenderFrame();
  EXPECT_EQ(map->Effect(), nullptr);
}

}  // namespace
}  // namespace caldrix
