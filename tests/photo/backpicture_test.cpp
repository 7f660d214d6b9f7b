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
#include "photo/photoimport.h"
#include "photo/photomask.h"
#include "platform/image.h"
#include "render/flattexture.h"
#include "render/lightscene.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "terrain/region.h"
#include "terrain/terrain.h"

namespace caldrix::test {
namespace {

// A picture file of the given size in `format` ("png", "jpg"), as bytes.
std::string PictureBytes(int width, int height, const char* format) {
  platform::Image image(width, height);
  image.Fill({200, 120, 40, 255});
  const std::vector<uint8_t> bytes = image.Encode(format);
  return std::string(bytes.begin(), bytes.end());
}

// An 8 x 6 PNG picture, grey but for its left column (red) and its right column (blue): on its
// 8 x 8 canvas it fills the width.
std::string EdgeColumnsPictureBytes() {
  platform::Image image(8, 6);
  image.Fill({128, 128, 128, 255});
  for (int y = 0; y < 6; ++y) {
    image.SetPixel(0, y, {255, 0, 0, 255});
    image.SetPixel(7, y, {0, 0, 255, 255});
  }
  const std::vector<uint8_t> bytes = image.Encode("png");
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


// The photograph in perspective on the software renderer: a lot the size of its frame, and a
// red ground area over the middle of it, queued in the order the design queues them (the
// picture first, then the ground, then the areas).
class BackPictureGroundTest : public BackPicturePlanTest {
 protected:
  void SetUp() override {
    BackPicturePlanTest::SetUp();
    ASSERT_EQ(picture_.LoadPicture({}), BackPicture::LoadResult::kLoaded);
    w_ = picture_.FrameWidth();
    terrain_ = std::make_unique<Terrain>(ObjectRef{});
    ASSERT_TRUE(terrain_->Rebuild(w_, d_, settings_));
    Box2 rect;
    terrain_->UpdateRegion(std::vector<Object*>{terrain_.get()}, rect);
    area_ = std::make_unique<Region>(ObjectRef{});
    area_->shape.outline.points = {{80, 0, 50}, {180, 0, 50}, {180, 0, 150}, {80, 0, 150}};
    area_->shape.outline.closed = true;
    area_->UpdateBounds();
    area_->areaMaterial.perspective.colorTex.Set(FlatColourTexture(230, 0, 0));
    ASSERT_TRUE(area_->areaMaterial.perspective.colorTex);
    area_->BuildTileMasks(*terrain_);
    ASSERT_FALSE(area_->TileMasks().empty());
    SetFrameQueue([this] {
      picture_.PlaceQuad();
      terrain_->Draw();
      area_->Draw();
    });
  }
  void TearDown() override {
    SetFrameQueue(nullptr);
    area_.reset();
    terrain_.reset();
    BackPicturePlanTest::TearDown();
  }

  // Points on a grid over the lot in view, inside the area or outside it (kept clear of its
  // softened edge).
  std::vector<Point3> GroundPoints(bool inArea) const {
    std::vector<Point3> points;
    for (int i = 1; i < 16; ++i) {
      for (int j = 1; j < 16; ++j) {
        const Point3 p{w_ * static_cast<float>(i) / 16.0f, 0.0f, d_ * static_cast<float>(j) / 16.0f};
        const bool inside = p.x > 85 && p.x < 175 && p.z > 55 && p.z < 145;
        const bool outside = p.x < 75 || p.x > 185 || p.z < 45 || p.z > 155;
        const auto [x, y] = Project(p);
        const bool inView = x >= 0 && y >= 0 && x < kSize && y < kSize;
        if (inView && (inArea ? inside : outside)) points.push_back(p);
      }
    }
    return points;
  }

  BackPicture picture_;
  Settings settings_;
  float w_ = 0.0f;
  const float d_ = BackPicture::kFrameDepth;
  std::unique_ptr<Terrain> terrain_;
  std::unique_ptr<Region> area_;
};

// Swapping the picture for a black one changes the lot around the area (the picture covers the
// bare ground there) and leaves the area red: the area lies over the picture, not under it. A
// pass that did not see the lot before must not leave the picture off the tiles it hid.
TEST_F(BackPictureGroundTest, GroundAreasLieOverThePhotograph) {
  const RenderPassOptions sun = test::SunOptions(12.0f);
  // First a pass that looks away from the lot.
  SetCamera({w_ / 2.0f, 50.0f, -100.0f}, {w_ / 2.0f, 50.0f, -1000.0f}, sun);
  RenderFrame();
  SetCamera({w_ / 2.0f, 150.0f, -120.0f}, {w_ / 2.0f, 0.0f, d_ / 2.0f}, sun);
  RenderFrame();
  const platform::Image before = Picture();
  ASSERT_EQ(picture_.LoadPicture("data\\default\\default_black.dds"),
            BackPicture::LoadResult::kLoaded);
  RenderFrame();
  const platform::Image after = Picture();
  const auto differs = [&](const Point3& p) {
    const auto [x, y] = Project(p);
    const platform::Color a = before.Pixel(x, y);
    const platform::Color b = after.Pixel(x, y);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24;
  };
  int areaChanged = 0;
  const std::vector<Point3> inArea = GroundPoints(true);
  ASSERT_GT(inArea.size(), 10u);
  for (const Point3& p : inArea) {
    if (differs(p)) ++areaChanged;
    const platform::Color c = after.Pixel(Project(p)[0], Project(p)[1]);
    EXPECT_GT(c.r, c.g + 40) << "area at " << p.x << ", " << p.z << " is not red";
  }
  EXPECT_EQ(areaChanged, 0) << "the picture shows through the area";
  int photoUnchanged = 0;
  const std::vector<Point3> around = GroundPoints(false);
  ASSERT_GT(around.size(), 20u);
  for (const Point3& p : around)
    if (!differs(p)) ++photoUnchanged;
  EXPECT_LE(photoUnchanged * 10, static_cast<int>(around.size()))
      << photoUnchanged << " of " << around.size() << " points beside the area show no picture";
}

// A picture that fills its canvas across lies on the tiles with its left edge red and its right
// edge blue, right up to the lot's sides: neither edge takes the other's colour.
TEST_F(BackPictureGroundTest, ThePicturesEdgesKeepTheirOwnColours) {
  TempDir folder;
  const std::string path = PortableFromNative(folder.Write("edges.png", EdgeColumnsPictureBytes()));
  ASSERT_EQ(picture_.LoadPicture(path), BackPicture::LoadResult::kLoaded) << path;
  ASSERT_NEAR(picture_.FrameWidth(), w_, 1e-3f) << "the lot is the picture's frame";
  float u0, v0, u1, v1;
  picture_.ContentUv(u0, v0, u1, v1);
  ASSERT_EQ(u0, 0.0f);
  ASSERT_EQ(u1, 1.0f);
  const RenderPassOptions sun = test::SunOptions(12.0f);
  struct Side {
    const char* name;
    float x;  // beside the side, well within half a texel (a texel is an eighth of the lot wide)
    bool red;
  } const sides[] = {{"left", 3.0f, true}, {"right", w_ - 3.0f, false}};
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    // Close over the side, looking along it.
    SetCamera({side.x, 60.0f, 20.0f}, {side.x, 0.0f, 100.0f}, sun);
    RenderFrame();
    for (const float z : {70.0f, 100.0f, 130.0f}) {
      const auto [x, y] = Project({side.x, 0.0f, z});
      ASSERT_TRUE(x >= 0 && y >= 0 && x < kSize && y < kSize);
      const std::array<int, 4> c = Pixel(x, y);
      const int own = side.red ? c[0] : c[2];
      const int other = side.red ? c[2] : c[0];
      EXPECT_GT(own, 60) << "at z " << z << ": " << c[0] << "," << c[1] << "," << c[2];
      EXPECT_LT(other * 4, own) << "at z " << z << ": " << c[0] << "," << c[1] << "," << c[2];
    }
  }
}

}  // namespace
}  // namespace caldrix::test
