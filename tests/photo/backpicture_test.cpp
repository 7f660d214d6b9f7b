#include "photo/backpicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "photo/photocamera.h"
#include "photo/photoimport.h"
#include "photo/photomask.h"
#include "platform/image.h"
#include "render/flattexture.h"
#include "render/lightscene.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"

namespace caldrix::test {
namespace {

// A picture file of the given size in `format` ("png", "jpg"), as bytes.
std::string PictureBytes(int width, int height, const char* format) {
  platform::Image image(width, height);
  image.Fill({200, 120, 40, 255});
  const std::vector<uint8_t> bytes = image.Encode(format);
  return std::string(bytes.begin(), bytes.end());
}

class BackPictureTest : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    Put("data/default/default_backpicture.jpg",
        TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/default_backpicture.jpg"));
    SetDefaultFolder(kFolderCustomData, userData() + "Custom Data\\");
    Start();
  }
};

TEST(BackPictureFrame, WidthFollowsTheAspectWithinTheLotLimits) {
  struct Case {
    float aspect;
    float width;
  } const cases[] = {
      {4.0f / 3.0f, 800.0f / 3.0f},
      {1.0f, 200.0f},
      {0.01f, 32.0f},       // a sliver of a picture still makes a usable lot
      {1000.0f, 36000.0f},  // a panorama is cut to the largest lot
      {0.0f, 200.0f},
      {-2.0f, 200.0f},
      {std::numeric_limits<float>::quiet_NaN(), 200.0f},
      {std::numeric_limits<float>::infinity(), 200.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BackPicture::FrameWidthOf(c.aspect), c.width) << "aspect " << c.aspect;
}

TEST_F(BackPictureTest, NoPictureNamedShowsTheDefaultPicture) {
  Settings settings;
  settings.BackPicTex.clear();
  BackPicture picture;
  EXPECT_EQ(picture.LoadCurrentPicture(settings), BackPicture::LoadResult::kLoaded);
  EXPECT_EQ(picture.LoadedPath(), std::string(BackPicture::kDefaultPicturePath));
  EXPECT_NEAR(picture.Aspect(), 4.0f / 3.0f, 1e-4f);
  EXPECT_NEAR(picture.FrameWidth(), 800.0f / 3.0f, 1e-2f);
}

TEST_F(BackPictureTest, PicturesOfEverySizeGiveTheirAspect) {
  struct Case {
    int width, height;
    const char* format;
  } const cases[] = {{300, 100, "png"}, {1, 1, "png"}, {90, 160, "jpg"}};
  for (const Case& c : cases) {
    const std::string name = "data/picture2/p" + std::to_string(c.width) + "x" +
                             std::to_string(c.height) + "." + c.format;
    Put(name, PictureBytes(c.width, c.height, c.format));
    std::string path = name;
    for (char& ch : path)
      if (ch == '/') ch = '\\';
    BackPicture picture;
    EXPECT_EQ(picture.LoadPicture(path), BackPicture::LoadResult::kLoaded) << path;
    EXPECT_NEAR(picture.Aspect(), static_cast<float>(c.width) / static_cast<float>(c.height), 1e-3f)
        << path;
    float u0, v0, u1, v1;
    picture.ContentUv(u0, v0, u1, v1);
    EXPECT_LT(u0, u1);
    EXPECT_LT(v0, v1);
  }
}

TEST_F(BackPictureTest, AnUnreadablePhotoFallsBackToTheDefaultPicture) {
  Put("data/picture2/broken.jpg", "this is no picture");
  for (const char* path : {"data\\picture2\\broken.jpg", "data\\picture2\\missing.jpg"}) {
    BackPicture picture;
    EXPECT_EQ(picture.LoadPicture(path), BackPicture::LoadResult::kUnreadable) << path;
    EXPECT_EQ(picture.LoadedPath(), std::string(BackPicture::kDefaultPicturePath)) << path;
    EXPECT_NEAR(picture.Aspect(), 4.0f / 3.0f, 1e-4f) << path;
  }
}

TEST_F(BackPictureTest, ImportCopiesThePhotoAndNamesItInTheDesign) {
  const std::filesystem::path source = temp().path() / "garden.png";
  WriteBytes(source, PictureBytes(400, 200, "png"));
  Settings settings;
  settings.BackPicTex.clear();
  BackPicture picture;
  ASSERT_EQ(ImportBackgroundPhoto(source, settings, picture), PhotoImportResult::kImported);
  EXPECT_EQ(settings.BackPicTex, "Custom Data\\picture2\\background\\Custom\\garden.png");
  EXPECT_TRUE(std::filesystem::exists(userNative() / "Custom Data" / "picture2" / "background" /
                                      "Custom" / "garden.png"));
  EXPECT_NEAR(picture.Aspect(), 2.0f, 1e-4f);

  // The same name again with another picture: the new one shows, under a name of its own, and
  // the library's earlier photo of that name stays as it was for the designs that use it.
  WriteBytes(source, PictureBytes(100, 200, "png"));
  ASSERT_EQ(ImportBackgroundPhoto(source, settings, picture), PhotoImportResult::kImported);
  EXPECT_NEAR(picture.Aspect(), 0.5f, 1e-4f);
  EXPECT_EQ(settings.BackPicTex, "Custom Data\\picture2\\background\\Custom\\garden_2.png");
  BackPicture earlier;
  Settings earlierDesign;
  earlierDesign.BackPicTex = "Custom Data\\picture2\\background\\Custom\\garden.png";
  ASSERT_EQ(earlier.LoadCurrentPicture(earlierDesign, true), BackPicture::LoadResult::kLoaded);
  EXPECT_NEAR(earlier.Aspect(), 2.0f, 1e-4f);
}

TEST_F(BackPictureTest, AnUnreadableImportKeepsTheDesignsPhoto) {
  const std::filesystem::path good = temp().path() / "good.png";
  WriteBytes(good, PictureBytes(300, 100, "png"));
  Settings settings;
  settings.BackPicTex.clear();
  BackPicture picture;
  ASSERT_EQ(ImportBackgroundPhoto(good, settings, picture), PhotoImportResult::kImported);
  const std::string before = settings.BackPicTex;

  const std::filesystem::path bad = temp().path() / "bad.jpg";
  WriteBytes(bad, "not a photo");
  EXPECT_EQ(ImportBackgroundPhoto(bad, settings, picture), PhotoImportResult::kUnreadable);
  EXPECT_EQ(settings.BackPicTex, before);
  EXPECT_NEAR(picture.Aspect(), 3.0f, 1e-4f);
  // Nothing unreadable is left in the picture library.
  EXPECT_FALSE(std::filesystem::exists(userNative() / "Custom Data" / "picture2" / "background" /
                                       "Custom" / "bad.jpg"));

  // An unreadable file named like the library's photo leaves that photo where it was.
  const std::filesystem::path sameName = temp().path() / "other" / "good.png";
  std::filesystem::create_directories(sameName.parent_path());
  WriteBytes(sameName, "not a photo either");
  EXPECT_EQ(ImportBackgroundPhoto(sameName, settings, picture), PhotoImportResult::kUnreadable);
  EXPECT_EQ(settings.BackPicTex, before);
  EXPECT_TRUE(std::filesystem::exists(userNative() / "Custom Data" / "picture2" / "background" /
                                      "Custom" / "good.png"));
  BackPicture again;
  ASSERT_EQ(again.LoadCurrentPicture(settings, true), BackPicture::LoadResult::kLoaded);
  EXPECT_NEAR(again.Aspect(), 3.0f, 1e-4f);
}

TEST_F(BackPictureTest, AMaskShowsThePhotoUnderItsOutline) {
  Put("data/picture2/wide.png", PictureBytes(400, 100, "png"));
  BackPicture picture;
  ASSERT_EQ(picture.LoadPicture("data\\picture2\\wide.png"), BackPicture::LoadResult::kLoaded);
  float u0, v0, u1, v1;
  picture.ContentUv(u0, v0, u1, v1);
  PhotoObject::SetPhoto(&picture);
  PhotoMask mask(ObjectRef{});
  const float w = picture.FrameWidth(), d = BackPicture::kFrameDepth;
  // The whole frame: its corners take the corners of the picture, the far side its top.
  mask.InitFromOutline({{0, 0, 0}, {w, 0, 0}, {w, 0, d}, {0, 0, d}}, {0, 0, 0, 0});
  mask.Update();
  const PlanShapeGeometry& fill = mask.PlanFill();
  ASSERT_FALSE(fill.IsEmpty());
  for (const PlanShapeVertex& v : fill.vertices) {
    EXPECT_NEAR(v.u, v.x < w / 2 ? u0 : u1, 1e-4f) << v.x << "," << v.z;
    EXPECT_NEAR(v.v, v.z > d / 2 ? v0 : v1, 1e-4f) << v.x << "," << v.z;
  }
  // A new photograph moves the mask's pixels with it.
  Put("data/picture2/tall.png", PictureBytes(100, 400, "png"));
  ASSERT_EQ(picture.LoadPicture("data\\picture2\\tall.png"), BackPicture::LoadResult::kLoaded);
  const PlanShapeGeometry& again = mask.PlanFill();
  ASSERT_FALSE(again.IsEmpty());
  float maxU = 0.0f;
  for (const PlanShapeVertex& v : again.vertices) maxU = std::max(maxU, v.u);
  EXPECT_GT(maxU, 1.0f);  // the old frame reaches past the narrower picture
  PhotoObject::SetPhoto(nullptr);
}

// The plan's photograph on the software renderer, under opaque models drawn as a design's
// objects draw them.
class BackPicturePlanTest : public LightSceneTest {
 protected:
  void SetUp() override {
    LightSceneTest::SetUp();
    RegisterMaterials();
  }
  void TearDown() override {
    UnregisterMaterials();
    LightSceneTest::TearDown();
  }
};

TEST_F(BackPicturePlanTest, OpaqueModelsShowOverThePhotograph) {
  BackPicture picture;
  ASSERT_EQ(picture.LoadPicture({}), BackPicture::LoadResult::kLoaded);
  const float w = picture.FrameWidth(), d = BackPicture::kFrameDepth;
  // An 8 x 8 grid of magenta boxes over the lot. Their reds step by a thousandth, so their
  // materials' batch keys fall in every one of the instancing buckets: whatever the
  // photograph's key, some boxes share its bucket or one before it.
  std::vector<std::unique_ptr<Mesh>> boxes;
  std::vector<Point3> tops;
  for (int i = 0; i < 64; ++i) {
    const Point3 centre{w * (static_cast<float>(i % 8) + 0.5f) / 8.0f, 10.0f,
                        d * (static_cast<float>(i / 8) + 0.5f) / 8.0f};
    std::unique_ptr<Mesh> box = MakeBox({centre.x - 6.0f, 0.0f, centre.z - 6.0f},
                                        {centre.x + 6.0f, 10.0f, centre.z + 6.0f});
    box->SetMaterial(std::make_shared<Material>(Material::FromColor(
        {1.0f - static_cast<float>(i) / 1000.0f, 0.0f, 1.0f, 1.0f}, nullptr, 0, 8, false)));
    boxes.push_back(std::move(box));
    tops.push_back(centre);
  }
  // The design places the photograph before its objects draw; its place in the queue must not
  // matter either way.
  for (const bool photoFirst : {true, false}) {
    SCOPED_TRACE(photoFirst ? "photograph queued first" : "photograph queued last");
    SetFrameQueue([&] {
      if (photoFirst) picture.PlaceQuad();
      for (const auto& box : boxes)
        DrawMesh(*box, nullptr, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable);
      if (!photoFirst) picture.PlaceQuad();
    });
    SetPlanCamera({w / 2.0f, 0.0f, d / 2.0f}, std::max(w, d) / 2.0f + 10.0f);
    RenderFrame();
    // The photograph itself shows between the boxes (the target is cleared to black).
    const auto [gx, gy] = Project({w * 0.125f, 0.0f, d * 0.0625f});
    const std::array<int, 4> gap = Pixel(gx, gy);
    EXPECT_GT(gap[0] + gap[1] + gap[2], 60) << "the photograph is missing";
    EXPECT_FALSE(gap[0] > 150 && gap[1] < 80 && gap[2] > 150) << "a box covers the gap";
    int hidden = 0;
    for (size_t i = 0; i < tops.size(); ++i) {
      const auto [x, y] = Project(tops[i]);
      const std::array<int, 4> rgba = Pixel(x, y);
      if (!(rgba[0] > 150 && rgba[1] < 80 && rgba[2] > 150)) {
        ++hidden;
        ADD_FAILURE() << "box " << i << " shows " << rgba[0] << "," << rgba[1] << "," << rgba[2];
      }
    }
    EXPECT_EQ(hidden, 0);
  }
  SetFrameQueue(nullptr);
}

// The photograph in perspective on the software renderer, seen through the camera that took
// it: a picture whose top half is yellow and bottom half green, with a red left edge and a
// blue right edge, and a box standing on the ground in front of it.
class BackPictureBackdropTest : public BackPicturePlanTest {
 protected:
  void SetUp() override {
    BackPicturePlanTest::SetUp();
    platform::Image image(16, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
        image.SetPixel(x, y,
                       x < 2    ? platform::Color{255, 0, 0, 255}
                       : x > 13 ? platform::Color{0, 0, 255, 255}
                       : y < 6  ? platform::Color{230, 230, 40, 255}
                                : platform::Color{40, 160, 40, 255});
    const std::vector<uint8_t> bytes = image.Encode("png");
    const std::string path =
        PortableFromNative(folder_.Write("upright.png", std::string(bytes.begin(), bytes.end())));
    ASSERT_EQ(picture_.LoadPicture(path), BackPicture::LoadResult::kLoaded) << path;
    camera_ = std::make_unique<PhotoCamera>(PhotoCameraValues{}, picture_.FrameWidth(),
                                            BackPicture::kFrameDepth);
    Point3 foot;
    ASSERT_TRUE(camera_->GroundPoint(picture_.FrameWidth() / 2.0f, 40.0f, foot));
    box_ = MakeBox({foot.x - 20.0f, 0.0f, foot.z - 20.0f}, {foot.x + 20.0f, 40.0f, foot.z + 20.0f});
    box_->SetMaterial(std::make_shared<Material>(
        Material::FromColor({1.0f, 0.0f, 0.0f, 1.0f}, nullptr, 0, 8, false)));
    SetFrameQueue([this] {
      picture_.PlaceQuad();
      DrawMesh(*box_, nullptr, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable);
    });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    box_.reset();
    BackPicturePlanTest::TearDown();
  }
  // A pass from the photo camera that shows its whole frame on the target, or from the same
  // eye looking the other way.
  void SetPhotoCamera(bool lookingAway) {
    options_ = test::SunOptions(12.0f);
    RenderPassParams params;
    params.kind = kPassPerspective;
    params.mask = kRenderInteractive;
    params.targetSet = set_.get();
    params.camera.view = camera_->View();
    if (lookingAway) {
      params.camera.view.SetLookAt(camera_->Eye(), camera_->Eye() - camera_->Forward(), {0, 1, 0});
    }
    params.camera.world = MatrixInverse(params.camera.view);
    params.projection = camera_->Projection(0.0f, 0.0f, picture_.FrameWidth(),
                                            BackPicture::kFrameDepth, 10.0f, 48000.0f);
    params.fieldOfView = camera_->VerticalFieldOfView();
    params.options = &options_;
    pass_.Setup(params);
    RenderPass::Apply(&pass_);
  }
  // The pixel where the photo camera shows frame point (x, z).
  std::array<int, 4> FramePixel(float x, float z) {
    const int px = static_cast<int>(x / picture_.FrameWidth() * static_cast<float>(kSize));
    const int py = static_cast<int>((1.0f - z / BackPicture::kFrameDepth) * kSize);
    return Pixel(std::clamp(px, 0, kSize - 1), std::clamp(py, 0, kSize - 1));
  }

  TempDir folder_;
  BackPicture picture_;
  std::unique_ptr<PhotoCamera> camera_;
  std::unique_ptr<Mesh> box_;
};

// From its own camera the photograph fills the view upright, its sky at the top and its ground
// at the bottom (not lying on the ground), each edge keeping its own colour, and a box standing
// on the ground in front of it hides it.
TEST_F(BackPictureBackdropTest, ThePhotographStandsUprightBehindTheDesign) {
  SetPhotoCamera(false);
  RenderFrame();
  const float w = picture_.FrameWidth(), d = BackPicture::kFrameDepth;
  const struct {
    float x, z;
    const char* what;
  } samples[] = {{w * 0.3f, d * 0.9f, "top"},    {w * 0.7f, d * 0.75f, "top"},
                 {w * 0.3f, d * 0.1f, "bottom"}, {w * 0.8f, d * 0.2f, "bottom"},
                 {w * 0.03f, d * 0.5f, "left"},  {w * 0.03f, d * 0.1f, "left"},
                 {w * 0.97f, d * 0.5f, "right"}, {w * 0.97f, d * 0.9f, "right"}};
  for (const auto& sample : samples) {
    const std::array<int, 4> c = FramePixel(sample.x, sample.z);
    SCOPED_TRACE(std::string(sample.what) + " at " + std::to_string(c[0]) + "," +
                 std::to_string(c[1]) + "," + std::to_string(c[2]));
    const std::string what = sample.what;
    if (what == "top") {
      EXPECT_GT(c[0], c[2] + 60);
      EXPECT_GT(c[1], c[2] + 60);
    } else if (what == "bottom") {
      EXPECT_GT(c[1], c[0] + 40);
      EXPECT_GT(c[1], c[2] + 40);
    } else if (what == "left") {
      EXPECT_GT(c[0], 60);
      EXPECT_LT(c[2] * 4, c[0]);
    } else {
      EXPECT_GT(c[2], 60);
      EXPECT_LT(c[0] * 4, c[2]);
    }
  }
  // The box stands in front of the photograph's ground.
  Point3 foot;
  ASSERT_TRUE(camera_->GroundPoint(w / 2.0f, 40.0f, foot));
  Point3 middle;
  ASSERT_TRUE(camera_->FramePoint({foot.x, 20.0f, foot.z - 20.0f}, middle));
  const std::array<int, 4> box = FramePixel(middle.x, middle.z);
  EXPECT_GT(box[0], box[1] + 60) << box[0] << "," << box[1] << "," << box[2];
  EXPECT_GT(box[0], box[2] + 60) << box[0] << "," << box[1] << "," << box[2];

  // Behind the camera there is no photograph.
  SetPhotoCamera(true);
  RenderFrame();
  int coloured = 0;
  for (int y = 8; y < kSize; y += 16)
    for (int x = 8; x < kSize; x += 16) {
      const std::array<int, 4> c = Pixel(x, y);
      if ((c[1] > c[2] + 40 && c[1] > c[0] + 40) || (c[0] > c[2] + 60 && c[1] > c[2] + 60))
        ++coloured;
    }
  EXPECT_EQ(coloured, 0);
}

}  // namespace
}  // namespace caldrix::test
