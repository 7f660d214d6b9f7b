/*
 * Tests pictures, flat objects showing an image from the library: how their size is derived, how
 * property rows change it, and how they are saved, tilted, moved and placed. The fixture writes
 * three small images and a description table, and most tests get a picture from NewPicture, change
 * its fields and call Update before looking at the result. Every picture made is also recorded in
 * one list, which TearDown uses to delete them from the object table.
 */
#include "animation/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "animation/animservices.h"
#include "animation/registertypes.h"
#include "materials/familyfixture.h"
#include "materials/materiallibrary.h"
#include "models/model.h"
#include "objects/objectblock.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "platform/image.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// The image is one flat colour, since the tests depend only on its proportions.
std::string PictureBytes(int width, int height) {
  platform::Image image(width, height);
  image.Fill({200, 100, 50, 255});
  const std::vector<uint8_t> png = image.Encode("png");
  return std::string(png.begin(), png.end());
}

// Pictures over a library of a 2:1 picture, a 1:2 one and a described one.
class PictureTest : public test::FamilyTest<&RegisterAnimation, test::MaterialLibrary> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    Put("data/picture/wide.png", PictureBytes(64, 32));
    Put("data/picture/tall.png", PictureBytes(32, 64));
    Put("data/picture/dog6.png", PictureBytes(64, 32));
    // The table describes dog6 with a usable height and tall with a negative one, and leaves wide
    // out, so each way of choosing a size has an image. All files are written before Start.
    PutInf("data/picture/pictures.inf",
           "Filename\tCategory\tDisplayName\tHeight\r\ndog6.png\tAnimals\tDog\t33\r\n"
           "tall.png\tPeople\tTall\t-5\r\n");
    Start();
  }
  void TearDown() override {
    // Deletion is only queued here; the flush carries it out while the fixture's table and library
    // still exist.
    for (Object* object : made) table.QueueDelete(object);
    table.FlushDeletes();
    FamilyTest::TearDown();
  }
  Picture* NewPicture(const char* path) {
    auto* picture = dynamic_cast<Picture*>(table.CreateObject(Picture::TypeId));
    if (!picture) return nullptr;
    // Recording the picture at once means it is cleaned up even if a later assertion ends the
    // test.
    made.push_back(picture);
    picture->SetTexture(path, true);
    picture->Update();
    return picture;
  }
  std::vector<Object*> made;
};

TEST_F(PictureTest, SizesComeFromTheDescriptionOrSixtyInchesOnTheLongerSide) {
  // The described height of 33 on a 2:1 image gives a width of 66. Without a usable height the
  // longer side becomes 60, so 64 by 32 pixels gives 60 by 30, and 32 by 64 gives 30 by 60.
  struct Case {
    const char* path;
    float width;
    float height;
  } cases[] = {{"data\\picture\\dog6.png", 66.0f, 33.0f},
               {"data\\picture\\wide.png", 60.0f, 30.0f},
               // A negative described height is ignored.
               {"data\\picture\\tall.png", 30.0f, 60.0f},
               // A picture that cannot be loaded takes the fallback's square aspect.
               {"data\\picture\\missing.png", 60.0f, 60.0f}};
  for (const Case& c : cases) {
    Picture* picture = NewPicture(c.path);
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->width, c.width, 1e-3f) << c.path;
    EXPECT_NEAR(picture->height, c.height, 1e-3f) << c.path;
  }
}

TEST_F(PictureTest, RowsKeepTheAspectAndTheirLimits) {
  Picture* picture = NewPicture("data\\picture\\wide.png");
  // The aspect is kept at first, so a width of 120 on a 2:1 image sets the height to 60. Once the
  // aspect row is off, a height of 20 leaves the width at 120.
  picture->SetProp(Picture::kWidthRow, "120", nullptr);
  EXPECT_FLOAT_EQ(picture->height, 60.0f);
  picture->SetProp(Picture::kAspectRow, "0", nullptr);
  picture->SetProp(Picture::kHeightRow, "20", nullptr);
  EXPECT_FLOAT_EQ(picture->width, 120.0f);
  EXPECT_FLOAT_EQ(picture->height, 20.0f);
  // Values outside the limits are clamped, not refused: 2 becomes 6 and 90000 becomes 6000.
  picture->SetProp(Picture::kHeightRow, "2", nullptr);
  EXPECT_FLOAT_EQ(picture->height, 6.0f);
  picture->SetProp(Picture::kWidthRow, "90000", nullptr);
  EXPECT_FLOAT_EQ(picture->width, 6000.0f);
  // Undoing a width change brings the old size back through the row's extra record.
  PropExtra before;
  std::string value;
  // The record is filled while the picture measures 6000 by 6. Turning the aspect on then derives
  // the height from the width, 6000 / 2 = 3000, and passing the record back restores both old
  // sides.
  picture->GetProp(Picture::kWidthRow, value, &before);
  picture->SetProp(Picture::kAspectRow, "1", nullptr);
  EXPECT_FLOAT_EQ(picture->height, 3000.0f);
  picture->SetProp(Picture::kAspectRow, "0", &before);
  EXPECT_FLOAT_EQ(picture->width, 6000.0f);
  EXPECT_FLOAT_EQ(picture->height, 6.0f);
}

TEST_F(PictureTest, SavedKeysReopenAndSaveAgainByteForByte) {
  Picture* picture = NewPicture("data\\picture\\wide.png");
  // Several fields get values of their own, so a key that is dropped or misread on loading shows
  // up in the comparison of the two saved texts.
  picture->position = {10, 0, 20};
  picture->angle = 0.5f;
  picture->tilt = 30.0f;
  picture->elevation = 4.0f;
  picture->faceViewer = true;
  picture->flipHoriz = true;
  picture->Update();
  const std::string saved = test::WrittenText([&](PersistStream& w) { picture->Save(w); });
  for (const char* key : {"Version=101", "Texture=data\\picture\\wide.png", "Width=60",
                          "Height=30", "Angle=0.5", "Elevation=4", "Aspect=1", "Facing=1",
                          "Tilt=30", "FlipHoriz=1", "FlipVert=0"})
    EXPECT_NE(saved.find(key), std::string::npos) << key;
  const std::string block =
      test::WrittenText([&](PersistStream& w) { WriteObjectBlock(w, {picture}); });
  test::TextReader in(block);
  // The block is read into the table that still holds the original, so the reopened picture is a
  // second object and needs its own entry in the list for deletion.
  std::vector<Object*> objects = ReadObjectBlock(in.reader(), table);
  ASSERT_EQ(objects.size(), 1u);
  made.push_back(objects[0]);
  auto* reopened = dynamic_cast<Picture*>(objects[0]);
  ASSERT_NE(reopened, nullptr);
  reopened->Update();
  EXPECT_EQ(test::WrittenText([&](PersistStream& w) { reopened->Save(w); }), saved);
}

TEST_F(PictureTest, TiltNinetyLiesOneInchAboveTheGround) {
  Picture* picture = NewPicture("data\\picture\\wide.png");
  picture->tilt = 90.0f;
  picture->Update();
  const Box3& box = picture->model()->GetBounds();
  // Equal lowest and highest points mean the picture lies completely flat, one inch up. Upright
  // again, its top is at its full height of 30.
  EXPECT_NEAR(box.minY, 1.0f, 1e-3f);
  EXPECT_NEAR(box.maxY, 1.0f, 1e-3f);
  picture->tilt = 0.0f;
  picture->Update();
  EXPECT_NEAR(picture->model()->GetBounds().maxY, 30.0f, 1e-3f);
}

TEST_F(PictureTest, AVerticalMoveNearTheGroundSnapsToElevationZero) {
  Picture* picture = NewPicture("data\\picture\\wide.png");
  // Moves of 5 and -4 inches snap to the ground while 7 does not, and 5 stays when snapping is
  // off. The last case shows the upper limit, 9000 being held to 3600.
  struct Case {
    float to;
    bool snap;
    float elevation;
  } cases[] = {{5.0f, true, 0.0f}, {-4.0f, true, 0.0f}, {7.0f, true, 7.0f}, {5.0f, false, 5.0f},
               {9000.0f, false, 3600.0f}};
  for (const Case& c : cases) {
    picture->TranslateFrom(Matrix::Identity, picture->GetPivot(), {0, c.to, 0}, true, c.snap);
    EXPECT_FLOAT_EQ(picture->elevation, c.elevation) << c.to;
    // Each case has to start from the ground, since the move is applied to the current pivot.
    picture->elevation = 0.0f;
    picture->Update();
  }
}

TEST_F(PictureTest, ACarriedPictureReturnsExactly) {
  Picture* picture = NewPicture("data\\picture\\wide.png");
  picture->position = {50, 0, 40};
  picture->Update();
  Matrix start;
  picture->GetModelMatrix(start);
  Matrix move;
  move.RotateY(0.7f);
  move.TranslateXYZ(100, 0, 30);
  picture->SetModelMatrix(start, move);
  EXPECT_NE(picture->GetXform(), start);
  EXPECT_GT(picture->GetBox3().minX, 100.0f);
  picture->SetModelMatrix(start, Matrix::Identity);
  const Matrix back = picture->GetXform();
  // The comparison is bitwise, so going back by the identity must give the starting matrix
  // exactly, without rounding left over from the turn.
  EXPECT_EQ(std::memcmp(&back, &start, sizeof(Matrix)), 0);
}

// Carried, a turned and tilted picture keeps its own turn and tilt: only the motion is added.
TEST_F(PictureTest, ACarriedPictureKeepsItsTurnAndTilt) {
  Picture* picture = NewPicture("data\\picture\\wide.png");
  picture->faceViewer = false;
  // The angles cover a small turn, one beyond a quarter turn and a negative one.
  for (const float angle : {0.3f, 2.5f, -2.0f}) {
    picture->angle = angle;
    picture->tilt = 30.0f;
    picture->position = {50, 0, 40};
    picture->Update();
    Matrix start;
    picture->GetModelMatrix(start);
    Matrix move;
    move.RotateY(0.4f);
    move.TranslateXYZ(100, 5, 30);
    picture->SetModelMatrix(start, move);
    EXPECT_TRUE(Matrix::Equals(picture->GetXform(), MatrixProduct(start, move), 1e-3f)) << angle;
    // Carrying it back undoes the motion before the next angle is set.
    picture->SetModelMatrix(start, Matrix::Identity);
  }
}

TEST_F(PictureTest, PlacingTakesTheCreationDefaults) {
  std::vector<Prop>& defaults = GetPropTemplate(Picture::TypeId);
  // A missing row must stop the test here, because a negative index cast to size_t below would
  // reach far outside the vector.
  ASSERT_GE(FindPropIndex(defaults, Picture::kTextureRow), 0);
  EXPECT_EQ(GetPropValueText(defaults, Picture::kTextureRow), Picture::kDefaultPicture);
  EXPECT_EQ(GetPropValueText(defaults, Picture::kFacingRow), "1");
  defaults[static_cast<size_t>(FindPropIndex(defaults, Picture::kTextureRow))].value =
      "data\\picture\\tall.png";
  // The picture is created directly because NewPicture would set a texture itself, hiding whether
  // Place took the one from the edited template.
  auto* picture = dynamic_cast<Picture*>(table.CreateObject(Picture::TypeId));
  made.push_back(picture);
  picture->Place({5, 0, 6});
  EXPECT_TRUE(picture->faceViewer);
  EXPECT_EQ(picture->TexturePath(), "data\\picture\\tall.png");
  EXPECT_FLOAT_EQ(picture->height, 60.0f);
  EXPECT_FALSE(picture->AllowsHandle(5));
}

}  // namespace
}  // namespace caldrix
