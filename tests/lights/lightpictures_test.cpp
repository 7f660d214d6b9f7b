#include <gtest/gtest.h>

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

}  // namespace
}  // namespace caldrix
