#include "render/shaders/lights/stringlightshaders.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "render/device/geom.h"
#include "render/lightscene.h"
#include "render/shaders/shadertable.h"

namespace caldrix {
namespace {

// One bulb quad: four corners at `centre`, hanging along `direction`.
std::vector<StringLightVertex> BulbQuad(Point3 centre, Point3 direction, float colour) {
  std::vector<StringLightVertex> quad(4);
  for (int corner = 0; corner < 4; ++corner) {
    StringLightVertex& v = quad[static_cast<size_t>(corner)];
    v.centre[0] = centre.x;
    v.centre[1] = centre.y;
    v.centre[2] = centre.z;
    v.centre[3] = static_cast<float>(corner);
    v.direction[0] = direction.x;
    v.direction[1] = direction.y;
    v.direction[2] = direction.z;
    v.effect[0] = colour;
  }
  return quad;
}

// The GPU quads of `vertices`, four per bulb.
std::unique_ptr<StringLightGeom> BulbGeom(const std::vector<StringLightVertex>& vertices) {
  auto geom = std::make_unique<StringLightGeom>(static_cast<int>(vertices.size() / 4));
  platform::gpu::WriteBuffer(geom->vertexBuffer, 0, vertices.data(),
                             vertices.size() * sizeof(StringLightVertex));
  return geom;
}

// A red bulb (colour 0) and a green one (colour 1); one keyframe of `key`.
StringLightConstants BulbConstants(float key, float width, float length, float strength) {
  StringLightConstants c{};
  c.keys[0][0] = key;
  c.keyCount = 1;
  c.groups = 2;
  c.interpolate = 1.0f;
  c.speed = 100.0f;
  const float colours[2][3] = {{1.0f, 0.02f, 0.02f}, {0.02f, 1.0f, 0.02f}};
  for (int i = 0; i < kStringLightColours; ++i) {
    for (int k = 0; k < 3; ++k) c.colours[i][k] = colours[i == 1 ? 1 : 0][k];
    c.colours[i][3] = 1.0f;
  }
  for (float& t : c.tint) t = 0.02f;
  c.size[0] = width;
  c.size[1] = length;
  c.strength[0] = strength;
  return c;
}

// A globe bulb hanging 8 inches in front of the box's face, seen from close by at night.
class StringLightShadersTest : public test::LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    night_.colour1[0] = night_.colour1[1] = night_.colour1[2] = 0.0f;
    night_.colour2[0] = night_.colour2[1] = night_.colour2[2] = 0.0f;
    SetCamera({0, 70, -130}, {0, 60, -50}, night_);
    body_ = BulbGeom(BulbQuad(kBulb, {0, -1, 0}, 0.0f));
    glow_ = BulbGeom(BulbQuad(kBulb, {0, -1, 0}, 0.0f));
  }
  void TearDown() override {
    body_.reset();
    glow_.reset();
    LightSceneTest::TearDown();
  }
  template <class T>
  T& Entry(int index) {
    return *dynamic_cast<T*>(GetShader(index));
  }
  // One frame with the bulb's items: its body always, its glow and its light when asked.
  void Render(float key, bool glow, bool light) {
    SetFrameQueue([=, this] {
      items_.Queue();
      Entry<StringLightShaderBase>(kShaderStringBulb).AddItem(*body_, BulbConstants(key, 4, 4, 1));
      if (glow)
        Entry<StringLightShaderBase>(kShaderStringGlow)
            .AddItem(*glow_, BulbConstants(key, 12, 12, 1));
      if (light)
        Entry<StringLightShaderBase>(kShaderStringLight)
            .AddItem(*glow_, BulbConstants(key, 24, 24, 1));
    });
    RenderFrame();
  }
  std::array<int, 4> PixelAt(Point3 world) {
    const auto [x, y] = Project(world);
    return Pixel(x, y);
  }

  static constexpr Point3 kBulb{0, 60, -58};
  RenderPassOptions night_;
  std::unique_ptr<StringLightGeom> body_;
  std::unique_ptr<StringLightGeom> glow_;
};

// A lit bulb shows its own colour in the dark; one whose effect is at 0 stays dark.
TEST_F(StringLightShadersTest, ALitBulbShowsItsColour) {
  Render(1.0f, false, false);
  EXPECT_EQ(Entry<StringLightShaderBase>(kShaderStringBulb).itemsDrawn, 1);
  const std::array<int, 4> lit = PixelAt(kBulb);
  EXPECT_GT(lit[0], 150);
  EXPECT_LT(lit[1], lit[0] / 3);
  EXPECT_LT(lit[2], lit[0] / 3);
  Render(0.0f, false, false);
  EXPECT_LT(PixelAt(kBulb)[0], 40);
}

// The glow spreads the bulb's colour around it, beyond its body, and follows the effect.
TEST_F(StringLightShadersTest, TheGlowSurroundsALitBulb) {
  const Point3 beside{4.5f, 60, -58};  // outside the body (radius 2), inside the glow (6)
  Render(1.0f, false, false);
  const int without = PixelAt(beside)[0];
  Render(1.0f, true, false);
  EXPECT_EQ(Entry<StringLightShaderBase>(kShaderStringGlow).itemsDrawn, 1);
  const std::array<int, 4> glowing = PixelAt(beside);
  EXPECT_GT(glowing[0], without + 40);
  EXPECT_LT(glowing[1], glowing[0] / 2);
  EXPECT_LE(PixelAt({9, 60, -58})[0], without + 2);  // beyond the glow
  Render(0.0f, true, false);
  EXPECT_LE(PixelAt(beside)[0], without + 2);
}

// The bulb lights the face behind it within its reach, and nothing further away.
TEST_F(StringLightShadersTest, TheBulbLightsWhatIsNearIt) {
  const Point3 near{4, 62, -50};
  const Point3 far{40, 60, -50};
  Render(1.0f, false, false);
  const int darkNear = PixelAt(near)[0];
  const int darkFar = PixelAt(far)[0];
  Render(1.0f, false, true);
  EXPECT_EQ(Entry<StringLightShaderBase>(kShaderStringLight).itemsDrawn, 1);
  EXPECT_GT(PixelAt(near)[0], darkNear + 30);
  EXPECT_EQ(PixelAt(far)[0], darkFar);
  Render(0.0f, false, true);
  EXPECT_LE(PixelAt(near)[0], darkNear + 2);
}

}  // namespace
}  // namespace caldrix
