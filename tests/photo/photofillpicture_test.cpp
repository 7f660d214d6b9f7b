// The flat photo kinds as a user sees them in plan and in perspective: those filled with a
// library material (an area, an edging and a retaining wall) and those showing a picture (a
// picture, a plant's picture and a mask of the photograph).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "accessories/registertypes.h"
#include "lights/registertypes.h"
#include "materials/objectpictures.h"
#include "objects/proptemplates.h"
#include "photo/backpicture.h"
#include "photo/photoedging.h"
#include "photo/photomask.h"
#include "photo/photopicture.h"
#include "photo/photopicturetool.h"
#include "photo/photoplant.h"
#include "photo/photoregion.h"
#include "photo/photoretwall.h"
#include "photo/registertypes.h"

namespace caldrix {
namespace {

// As in the program: the families the photo kinds build on come first.
void RegisterPhotoFamily(CreatorRegistry& registry) {
  RegisterAccessories(registry);
  RegisterLights(registry);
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
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "photopicture",
                 {100, 0, 80}, 260, {100, 400, -420}, {100, 0, 80});
}

}  // namespace
}  // namespace caldrix
