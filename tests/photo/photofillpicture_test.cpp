// The flat photo kinds as a user sees them in plan and in perspective: those filled with a
// library material (an area, an edging and a retaining wall) and those showing a picture (a
// picture, a plant's picture and a mask of the photograph), and a text written over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "accessories/registertypes.h"
#include "lights/registertypes.h"
#include "materials/objectpictures.h"
#include "objects/proptemplates.h"
#include "photo/backpicture.h"
#include "photo/photocamera.h"
#include "photo/photoedging.h"
#include "photo/photomask.h"
#include "photo/photopicture.h"
#include "photo/photopicturetool.h"
#include "photo/photoplant.h"
#include "photo/photoregion.h"
#include "photo/photoretwall.h"
#include "photo/phototext.h"
#include "photo/registertypes.h"
#include "plan/registerplan.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

// As in the program: the families the photo kinds build on come first.
void RegisterPhotoFamily(CreatorRegistry& registry) {
  RegisterAccessories(registry);
  RegisterLights(registry);
  RegisterPlanKinds(registry);
  RegisterPhoto(registry);
}

using PhotoFillPictureTest = test::ObjectPictureTest<&RegisterPhotoFamily>;

// The creation tool's settings of `typeId` with row `id` set to `value`.
std::vector<Prop> ToolValues(int32_t typeId, int32_t id, const char* value) {
  std::vector<Prop> values = GetPropTemplate(typeId);
  for (Prop& prop : values)
    if (prop.id == id) prop.value = value;
  return values;
}

TEST_F(PhotoFillPictureTest, AreaEdgingAndWall) {
  auto* area = dynamic_cast<PhotoRegion*>(table.CreateObject(PhotoRegion::TypeId));
  auto* edging = dynamic_cast<PhotoEdging*>(table.CreateObject(PhotoEdging::TypeId));
  auto* wall = dynamic_cast<PhotoRetWall*>(table.CreateObject(PhotoRetWall::TypeId));
  ASSERT_TRUE(area && edging && wall);
  const std::vector<Point3> square = {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}};
  area->InitFromOutline(square, std::vector<int32_t>(square.size(), 0));
  edging->InitFromLine({{-100, 0, 260}, {100, 0, 300}, {300, 0, 260}}, {0, 0, 0}, false,
                       ToolValues(PhotoEdging::TypeId, PhotoEdging::kWidthProp, "20"));
  wall->InitFromLine({{-100, 0, -140}, {300, 0, -100}}, {0, 0}, false,
                     ToolValues(PhotoRetWall::TypeId, PhotoRetWall::kHeightProp, "60"));
  for (Object* object : std::vector<Object*>{area, edging, wall}) object->Update();
  ASSERT_FALSE(area->PlanFill().IsEmpty());
  ASSERT_FALSE(edging->PlanFill().IsEmpty());
  ASSERT_FALSE(wall->PlanFill().IsEmpty());
  objects = {area, edging, wall};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "photofill",
                 {100, 0, 80}, 260, {100, 400, -420}, {100, 0, 80});
}

TEST_F(PhotoFillPictureTest, PicturePlantAndMask) {
  BackPicture photo;
  ASSERT_EQ(photo.LoadPicture(BackPicture::kDefaultPicturePath), BackPicture::LoadResult::kLoaded);
  // The masks show the photograph in use; it is let go of before the photograph goes.
  struct PhotoInUse {
    explicit PhotoInUse(BackPicture& in) { PhotoObject::SetPhoto(&in); }
    ~PhotoInUse() { PhotoObject::SetPhoto(nullptr); }
  } inUse(photo);
  auto* picture = dynamic_cast<PhotoPicture*>(table.CreateObject(PhotoPicture::TypeId));
  auto* plant = dynamic_cast<PhotoPlant*>(table.CreateObject(PhotoPlant::TypeId));
  auto* mask = dynamic_cast<PhotoMask*>(table.CreateObject(PhotoMask::TypeId));
  ASSERT_TRUE(picture && plant && mask);
  picture->InitFromOutline(AddPhotoPictureTool::Rectangle({-120, 0, 180}, {60, 0, 320}),
                           {0, 0, 0, 0});
  plant->ApplySettings(GetPropTemplate(PhotoPlant::TypeId), {240, 0, 220});
  const std::vector<Point3> corner = {{100, 0, -120}, {320, 0, -120}, {320, 0, 100}, {100, 0, 60}};
  mask->InitFromOutline(corner, std::vector<int32_t>(corner.size(), 0));
  for (Object* object : std::vector<Object*>{picture, plant, mask}) object->Update();
  EXPECT_FALSE(picture->PlanFill().IsEmpty());
  EXPECT_FALSE(plant->PlanFill().IsEmpty());
  EXPECT_FALSE(mask->PlanFill().IsEmpty());
  objects = {picture, plant, mask};
  const std::filesystem::path goldens = std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens";
  options_ = test::SunOptions(10.0f);
  SetPlanCamera({100, 0, 80}, 260);
  RenderFrame();
  platform::testkit::ExpectGolden(Picture(), goldens / "photopicture_plan.png", 12, 0.02);
  // With the photograph in use the 3D views show them on it, where it stands behind the
  // design: seen from the photo camera, where the photograph shows them. The photograph shows
  // the ground, so there is none.
  items_.meshes.clear();
  const PhotoCamera camera = PhotoCamera::OfDesign();
  const Point3 eye = camera.Eye();
  SetCamera(eye, eye + camera.Forward() * BackPicture::kBackdropDistance, test::SunOptions(10.0f));
  RenderFrame();
  platform::testkit::ExpectGolden(Picture(), goldens / "photopicture_3d.png", 12, 0.02);
}

// A text shows in the plan where it lies: dark letters inside its box, nothing outside it;
// the perspective does not show it.
TEST_F(PhotoFillPictureTest, TextShowsInThePlanInsideItsBox) {
  // Texts are measured and drawn with the window toolkit's fonts.
  platform::testkit::App();
  auto* text = dynamic_cast<PhotoText*>(table.CreateObject(PhotoText::TypeId));
  ASSERT_NE(text, nullptr);
  text->SetupFromValues({-60, 0, 160}, GetPropTemplate(PhotoText::TypeId));
  text->SetProp(CadText::kTextProp, "Záhon", nullptr);
  text->SetProp(CadText::kHeightProp, "40", nullptr);
  text->Update();
  const Point3 centre{100, 0, 80};
  const float halfWidth = 260.0f;
  const auto render = [&](bool withText, bool plan) {
    objects = withText ? std::vector<Object*>{text} : std::vector<Object*>{};
    if (plan) {
      SetPlanCamera(centre, halfWidth);
    } else {
      SetCamera({100, 400, -420}, centre, test::SunOptions(10.0f));
    }
    RenderFrame();
    return Picture();
  };
  const platform::Image ground = render(false, true);
  const platform::Image written = render(true, true);
  // The text's box in pixels (x right, the far side of the ground at the top).
  const float scale = static_cast<float>(ground.width()) / (2.0f * halfWidth);
  const Box3 box = text->GetBox3();
  const float left = (box.minX - (centre.x - halfWidth)) * scale;
  const float right = (box.maxX - (centre.x - halfWidth)) * scale;
  const float top = ((centre.z + halfWidth) - box.maxZ) * scale;
  const float bottom = ((centre.z + halfWidth) - box.minZ) * scale;
  int inside = 0, outside = 0, darkest = 255;
  int minX = ground.width(), maxX = -1;
  for (int y = 0; y < ground.height(); ++y) {
    for (int x = 0; x < ground.width(); ++x) {
      const auto a = ground.Pixel(x, y);
      const auto b = written.Pixel(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24) continue;
      const bool in = x >= left - 3 && x <= right + 3 && y >= top - 3 && y <= bottom + 3;
      (in ? inside : outside)++;
      darkest = std::min<int>(darkest, b.r);
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  }
  EXPECT_GT(inside, 100) << "the letters are drawn";
  EXPECT_EQ(outside, 0) << "nothing is drawn outside the text's box";
  EXPECT_LT(darkest, 60) << "black letters";
  EXPECT_GT(static_cast<float>(maxX - minX), 0.7f * (right - left)) << "across the box";
  // A text too small to read at this zoom (under 2 pixels a line) is not drawn at all.
  text->SetProp(CadText::kHeightProp, "1", nullptr);
  text->Update();
  const platform::Image tiny = render(true, true);
  int tinyChanged = 0;
  for (int y = 0; y < ground.height(); ++y)
    for (int x = 0; x < ground.width(); ++x)
      tinyChanged += ground.Pixel(x, y).r != tiny.Pixel(x, y).r;
  EXPECT_EQ(tinyChanged, 0);
  // The perspective shows the ground alone.
  const platform::Image ground3d = render(false, false);
  const platform::Image written3d = render(true, false);
  int changed = 0;
  for (int y = 0; y < ground3d.height(); ++y)
    for (int x = 0; x < ground3d.width(); ++x)
      changed += ground3d.Pixel(x, y).r != written3d.Pixel(x, y).r;
  EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace caldrix
