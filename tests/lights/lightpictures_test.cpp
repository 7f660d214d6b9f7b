/*
 * Draws string and strip lights and judges the pixels, once against a stored golden picture and
 * once by sampling colours on and beside a bulb. Each test builds the property templates of its
 * types before the fixture's table creates the objects, fills these with InitFromTool and calls
 * Update to build what is drawn. The fixture renders whatever is in `objects`; afterwards the
 * table deletes them.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "lights/registertypes.h"
#include "lights/stringlight.h"
#include "lights/striplight.h"
#include "materials/objectpictures.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {
namespace {

using LightPictureTest = test::ObjectPictureTest<&RegisterLights>;

// A string of globe bulbs hung in a curve and an LED strip along a square, as a user sees them.
TEST_F(LightPictureTest, StringOfBulbsAndStripLight) {
  GetCreatorStringLight().BuildPropTemplate();
  GetCreatorStripLight().BuildPropTemplate();
  auto* string = dynamic_cast<StringLight*>(table.CreateObject(StringLight::TypeId));
  ASSERT_NE(string, nullptr);
  const std::vector<Point3> cord = {{-180, 0, -60}, {-60, 0, 40}, {60, 0, -20}, {180, 0, 60}};
  // Each point has its own type: 1 bends the cord into a curve here, while the strip's 0 keeps the
  // sides of its square straight.
  string->InitFromTool(cord, std::vector<int32_t>(cord.size(), 1), false, 60.0f);
  string->bulbType = 4;
  string->Update();
  auto* strip = dynamic_cast<StripLight*>(table.CreateObject(StripLight::TypeId));
  ASSERT_NE(strip, nullptr);
  const std::vector<Point3> square = {{-100, 0, 80}, {100, 0, 80}, {100, 0, 180}, {-100, 0, 180}};
  strip->InitFromTool(square, std::vector<int32_t>(square.size(), 0), true, 6.0f);
  strip->Update();
  objects = {string, strip};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "stringstrip",
                 {0, 0, 40}, 240, {-180, 140, 300}, {0, 40, 0});
  for (Object* object : objects) table.QueueDelete(object);
  table.FlushDeletes();
}

// In the evening the bulbs of a lit string show their own colour and glow around it; switched
// off they are dark bulbs without a glow.
TEST_F(LightPictureTest, InTheEveningLitBulbsShowTheirColour) {
  GetCreatorStringLight().BuildPropTemplate();
  auto* string = dynamic_cast<StringLight*>(table.CreateObject(StringLight::TypeId));
  ASSERT_NE(string, nullptr);
  const std::vector<Point3> cord = {{-60, 0, 0}, {60, 0, 0}};
  string->InitFromTool(cord, std::vector<int32_t>(cord.size(), 0), false, 60.0f);
  string->bulbType = 4;
  string->spacing = 24.0f;
  string->numColors = 1;
  string->colors[0] = 0xFF0000FFu;  // red
  string->Update();
  // Guards bulbs[2] below. At a spacing of 24 a cord of 120 has bulbs at 0, 24, 48, 72 and 96, so
  // the third hangs at x = -12.
  ASSERT_GE(string->bulbs.size(), 3u);
  objects = {string};
  const StringLightBulb& bulb = string->bulbs[2];
  // The sample point lies 2 inches along the bulb's direction, on the bulb and not on the cord.
  const Point3 centre = bulb.position + bulb.direction * 2.0f;
  const Point3 beside = centre + Point3{3.5f, 0.0f, 0.0f};
  struct Case {
    int32_t onTime;
    bool lit;
  };
  int litRed = 0;
  // The lit case has to come first: the dark case compares its red with litRed, which the lit one
  // stores.
  for (const Case& c : {Case{3, true}, Case{0, false}}) {
    string->onTime = c.onTime;
    SetCamera({0, 70, -110}, centre, test::SunOptions(22.0f));
    RenderFrame();
    const auto [x, y] = Project(centre);
    const std::array<int, 4> on = Pixel(x, y);
    const auto [bx, by] = Project(beside);
    const std::array<int, 4> glow = Pixel(bx, by);
    if (c.lit) {
      EXPECT_GT(on[0], 150) << on[0] << " " << on[1] << " " << on[2];
      EXPECT_LT(on[1], on[0] / 2);
      EXPECT_GT(glow[0], glow[2] + 30) << "the glow around the bulb is red";
      litRed = on[0];
    } else {
      EXPECT_LT(on[0], litRed / 2) << "a dark bulb";
      // Red and blue within 8 of each other mean that no red is added here, however bright the
      // night background is.
      EXPECT_NEAR(glow[0], glow[2], 8) << "no glow around it";
    }
  }
  for (Object* object : objects) table.QueueDelete(object);
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix
