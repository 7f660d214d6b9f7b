#include "view/navwheelsprites.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/textures/texture.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

// The wheel's pictures from the data library, drawn into a 128-pixel pass.
class NavWheelSpritesTest : public ShaderViewTest {
 protected:
  void SetUp() override {
    ShaderViewTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries.get());
  }
  void TearDown() override {
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    registries.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    platform::SetProgramFolder({});
    ShaderViewTest::TearDown();
  }

  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;
};

// The segment picture is the bottom part; turned anticlockwise by 120 degrees it is the zoom
// part at the upper right and by 240 the orbit part at the upper left, where the hit mask has
// them. The colour comes as 0xAARRGGBB.
TEST_F(NavWheelSpritesTest, SegmentsTurnOntoTheirMaskParts) {
  NavWheelSprites sprites;
  ASSERT_NE(sprites.disc(), nullptr);
  ASSERT_NE(sprites.segment(), nullptr);
  EXPECT_EQ(sprites.icon(NavWheel::kPanIcon), nullptr);  // no icon strips loaded
  const float black[4] = {0, 0, 0, 1};
  // Ring points 42 pixels from the middle: upper right, upper left, bottom.
  const platform::Point zoom{100, 43};
  const platform::Point orbit{28, 43};
  const platform::Point height{64, 106};
  struct Case {
    float angle;
    platform::Point lit;
    platform::Point dark1;
    platform::Point dark2;
  } cases[] = {
      {0, height, zoom, orbit},
      {120, zoom, orbit, height},
      {240, orbit, zoom, height},
  };
  for (const Case& c : cases) {
    NavWheelSprite segment{NavWheelSprite::kSegment, -1, 64, 64, 58, c.angle, 0xFF0000FFu};
    Render([&] { sprites.DrawScreenSprite(segment); }, black);
    const platform::Image picture = ReadScene();
    EXPECT_GT(picture.Pixel(c.lit.x, c.lit.y).b, 200) << c.angle;
    EXPECT_EQ(picture.Pixel(c.lit.x, c.lit.y).r, 0) << c.angle;
    EXPECT_EQ(picture.Pixel(c.dark1.x, c.dark1.y).b, 0) << c.angle;
    EXPECT_EQ(picture.Pixel(c.dark2.x, c.dark2.y).b, 0) << c.angle;
  }
}

// The wheel's sprites keep their order; an icon without its picture is left out.
TEST_F(NavWheelSpritesTest, SpritesQueueInTheWheelsOrder) {
  NavWheelSprites sprites;
  SpriteUIShader& shader = Entry<SpriteUIShader>(72);
  sprites.DrawScreenSprite({NavWheelSprite::kDisc, -1, 64, 64, 58, 0, 0x40FFFFFFu});
  sprites.DrawScreenSprite({NavWheelSprite::kIcon, NavWheel::kPanIcon, 64, 64, 14, 0, ~0u});
  sprites.DrawScreenSprite({NavWheelSprite::kSegment, -1, 64, 64, 58, 240, 0x80FFFFFFu});
  ASSERT_EQ(shader.Queue().Count(), 2u);
  const auto& first = static_cast<const SpriteUIItem&>(*shader.Queue().Head());
  const auto& last = static_cast<const SpriteUIItem&>(*shader.Queue().Tail());
  EXPECT_FLOAT_EQ(first.constants.colour[3], 0x40 / 255.0f);
  EXPECT_FLOAT_EQ(last.constants.colour[3], 0x80 / 255.0f);
}

}  // namespace
}  // namespace caldrix::test
