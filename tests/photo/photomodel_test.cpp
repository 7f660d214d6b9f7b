// Library models standing in the photograph: a starter bench seen through the photo camera at
// the ground point under its place, farther away smaller, its front shown unturned, picked and
// framed where it is drawn; a lamp lighting the night picture around its foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "accessories/registertypes.h"
#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/stringtable.h"
#include "lights/registertypes.h"
#include "materials/objectpictures.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "photo/backpicture.h"
#include "photo/photoaccessory.h"
#include "photo/photocamera.h"
#include "photo/photolight.h"
#include "photo/photostrings.h"
#include "photo/registertypes.h"
#include "plan/registerplan.h"

namespace caldrix {
namespace {

void RegisterPhotoModelFamily(CreatorRegistry& registry) {
  RegisterAccessories(registry);
  RegisterLights(registry);
  RegisterPlanKinds(registry);
  RegisterPhoto(registry);
}

constexpr const char* kStarterBench = "data\\accessory\\garden\\bench_wood.cxm";

// A level camera (horizon across the middle): a model's distance from the eye is its depth.
const PhotoCameraValues kLevelCamera{63.0f, 0.5f, 55.0f};

class PhotoModelTest : public test::ObjectPictureTest<&RegisterPhotoModelFamily> {
 protected:
  void SetUp() override {
    ObjectPictureTest::SetUp();
    models_.Install();
    settings_.LoadProgramSettings();
    settings_.LoadTimeOfDayPresets();
    settings_.PhotoTimeOfDay = 0;
    kLevelCamera.ApplyTo(settings_);
  }
  void TearDown() override {
    for (Object* object : made_) table.QueueDelete(object);
    table.FlushDeletes();
    objects.clear();
    models_.Uninstall();
    ObjectPictureTest::TearDown();
  }

  // A photo model of `typeId` whose foot shows at `place` in the frame, in the design, turned
  // by `heading` degrees, its picture made.
  template <class Kind>
  Kind* Stand(int32_t typeId, const std::string& model, const Point3& place, float heading = 0) {
    auto* made = dynamic_cast<Kind*>(table.CreateObject(typeId));
    EXPECT_NE(made, nullptr);
    if (!made) return nullptr;
    if constexpr (std::is_base_of_v<Light, Kind>) {
      std::vector<Prop> values = GetPropTemplate(typeId);
      for (Prop& prop : values)
        if (prop.id == Accessory::kModelPropId) prop.value = model;
      made->Setup(place, values);
      made->angles.y = heading;
    } else {
      made->Setup(model, place, {0, 0, 0}, {0, heading, 0}, 0, false, false, true);
    }
    made->flags |= Object::kInScene;
    made->Update();
    made->RefreshPicture();
    made_.push_back(made);
    return made;
  }
  // The frame point where the camera sees the ground `depth` inches ahead of the eye.
  Point3 PlaceAt(float depth) const {
    const PhotoCamera camera = PhotoCamera::OfDesign();
    Point3 frame;
    EXPECT_TRUE(camera.FramePoint({camera.frameWidth() / 2.0f, 0.0f, depth}, frame));
    return frame;
  }

  static SettingsServices DataFiles() {
    SettingsServices services;
    services.files = GetSuperFileMgr();
    return services;
  }

  // The program's settings with the day's lighting of the data library.
  Settings settings_{DataFiles()};
  std::vector<Object*> made_;
  test::LibraryModelCache models_;
};

// Twice as far away the bench is drawn half as large, its foot on the ground point under its
// place; the selection frame is what is drawn.
TEST_F(PhotoModelTest, AnAccessorysDrawnSizeHalvesWhenItsDistanceDoubles) {
  auto* near = Stand<PhotoAccessory>(PhotoAccessory::TypeId, kStarterBench, PlaceAt(300.0f));
  auto* far = Stand<PhotoAccessory>(PhotoAccessory::TypeId, kStarterBench, PlaceAt(600.0f));
  ASSERT_TRUE(near && far);
  ASSERT_TRUE(near->stance().picture().HasPicture()) << "no render device";
  const Box3 a = near->stance().picture().DrawnBox();
  const Box3 b = far->stance().picture().DrawnBox();
  ASSERT_FALSE(a.IsEmpty());
  ASSERT_FALSE(b.IsEmpty());
  const float nearHeight = a.maxZ - a.minZ;
  const float farHeight = b.maxZ - b.minZ;
  EXPECT_NEAR(farHeight / nearHeight, 0.5f, 0.05f) << nearHeight << " and " << farHeight;
  EXPECT_NEAR((b.maxX - b.minX) / (a.maxX - a.minX), 0.5f, 0.05f);
  // The bench's front edge stands on the ground at its place (a little in front of the foot
  // point, its depth being half its own).
  EXPECT_NEAR(a.minZ, near->position.z, 2.0f);
  EXPECT_NEAR(b.minZ, far->position.z, 1.0f);
  EXPECT_EQ(near->GetBox3(), a);
  // Its real size stays what the library gives, whatever the distance.
  EXPECT_EQ(near->size, far->size);
}

// Rotation 0 shows the bench's front to the camera, lit; seen in the photo view and from the
// photo camera in 3D.
TEST_F(PhotoModelTest, RotationZeroShowsTheStarterBenchsFront) {
  auto* bench = Stand<PhotoAccessory>(PhotoAccessory::TypeId, kStarterBench, PlaceAt(260.0f));
  ASSERT_NE(bench, nullptr);
  objects = {bench};
  const PhotoCamera camera = PhotoCamera::OfDesign();
  const Point3 eye = camera.Eye();
  const Box3 box = bench->GetBox3();
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "photobench",
                 {(box.minX + box.maxX) / 2.0f, 0.0f, (box.minZ + box.maxZ) / 2.0f},
                 std::max(box.maxX - box.minX, box.maxZ - box.minZ) * 0.6f, eye,
                 eye + camera.Forward() * 260.0f);
}

// The photo view picks the bench on its drawn pixels, not on the empty corners of its
// picture; the 3D views cull it where it stands on the ground.
TEST_F(PhotoModelTest, PicksHitWhatIsDrawn) {
  auto* bench = Stand<PhotoAccessory>(PhotoAccessory::TypeId, kStarterBench, PlaceAt(300.0f));
  ASSERT_NE(bench, nullptr);
  const Box3 box = bench->GetBox3();
  SetPlanCamera({(box.minX + box.maxX) / 2.0f, 0, (box.minZ + box.maxZ) / 2.0f}, 60.0f);
  // A solid column of the picture near its middle, and a corner of the picture left clear.
  const PhotoCameraPicture& picture = bench->stance().picture();
  Point3 solid;
  bool found = false;
  for (int y = picture.Height() / 3; y < picture.Height() && !found; ++y) {
    const int x = picture.Width() / 2;
    if (picture.AlphaAt(x, y) == 255) {
      const Box3& r = picture.FrameRect();
      solid = {r.minX + (static_cast<float>(x) + 0.5f) / picture.Width() * (r.maxX - r.minX), 0,
               r.maxZ - (static_cast<float>(y) + 0.5f) / picture.Height() * (r.maxZ - r.minZ)};
      found = true;
    }
  }
  ASSERT_TRUE(found);
  PickRecord hit({solid.x, 500, solid.z}, {solid.x, -500, solid.z}, 0);
  bench->Pick(hit);
  EXPECT_TRUE(hit.hit);
  EXPECT_EQ(hit.hitObject, bench);
  const Box3& r = picture.FrameRect();
  ASSERT_LT(picture.AlphaAt(0, 0), PhotoCameraPicture::kCoveredAlpha);
  PickRecord corner({r.minX + 0.01f, 500, r.maxZ - 0.01f}, {r.minX + 0.01f, -500, r.maxZ - 0.01f},
                    0);
  bench->Pick(corner);
  EXPECT_FALSE(corner.hit);
  // In 3D the bench is culled by where it stands, ahead of the eye on the ground.
  SetCamera(PhotoCamera::OfDesign().Eye(), {130, 0, 300}, test::SunOptions(10.0f));
  const Box3 standing = bench->GetRenderBox();
  EXPECT_GT(standing.minZ, 100.0f);
  EXPECT_GT(standing.maxY, 10.0f);
}

// A place at or above the horizon has no ground: the model is not drawn, its page says why,
// and it can still be picked by its marker to be moved down.
TEST_F(PhotoModelTest, APlaceAboveTheHorizonIsNotDrawnAndThePageSaysWhy) {
  const PhotoCamera camera = PhotoCamera::OfDesign();
  auto* bench = Stand<PhotoAccessory>(PhotoAccessory::TypeId, kStarterBench,
                                      {100, 0, camera.HorizonZ() + 3.0f});
  ASSERT_NE(bench, nullptr);
  EXPECT_TRUE(bench->stance().AboveHorizon());
  EXPECT_FALSE(bench->stance().picture().HasPicture());
  std::vector<Prop> props;
  bench->GetProps(props);
  EXPECT_TRUE(std::any_of(props.begin(), props.end(), [](const Prop& p) {
    return p.value == GetResString(kAboveHorizonText);
  }));
  SetPlanCamera({100, 0, camera.HorizonZ()}, 60.0f);
  PickRecord pick({100, 500, camera.HorizonZ() + 3.0f}, {100, -500, camera.HorizonZ() + 3.0f}, 0);
  bench->Pick(pick);
  EXPECT_TRUE(pick.hit);
}

// A model file that is missing shows the placeholder model, with one line in the log.
TEST_F(PhotoModelTest, AMissingModelShowsThePlaceholder) {
  LogCapture log;
  auto* missing =
      Stand<PhotoAccessory>(PhotoAccessory::TypeId, "data\\accessory\\nowhere.cxm", PlaceAt(300));
  ASSERT_NE(missing, nullptr);
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("nowhere.cxm not found") != std::string::npos;
                          }),
            1);
  EXPECT_TRUE(missing->stance().picture().HasPicture());
  EXPECT_FALSE(missing->stance().picture().DrawnBox().IsEmpty());
}

// At night a lit photo light brightens the photograph around its foot and lights the bench
// beside it; with the night's lights switched off, neither.
TEST_F(PhotoModelTest, ALitLampLightsTheNightPicture) {
  BackPicture photo;
  ASSERT_EQ(photo.LoadPicture({}), BackPicture::LoadResult::kLoaded);
  struct PhotoInUse {
    explicit PhotoInUse(BackPicture& in) { PhotoObject::SetPhoto(&in); }
    ~PhotoInUse() { PhotoObject::SetPhoto(nullptr); }
  } inUse(photo);
  settings_.PhotoTimeOfDay = 1;
  settings_.PhotoLights1 = true;
  const Point3 place = PlaceAt(300.0f);
  auto* bench = Stand<PhotoAccessory>(PhotoAccessory::TypeId, kStarterBench, place);
  const uint64_t before = PhotoLight::LightsRevision();
  auto* lamp = Stand<PhotoLight>(PhotoLight::TypeId, "data\\light\\Light174.cxm",
                                 {place.x + 30.0f, 0, place.z});
  ASSERT_TRUE(bench && lamp);
  EXPECT_NE(PhotoLight::LightsRevision(), before) << "a new lamp changes the lighting";
  bench->RefreshPicture();
  SetFrameQueue([&] {
    photo.PlaceQuad();
    bench->Draw();
    lamp->Draw();
  });
  SetPlanCamera({place.x + 30.0f, 0, place.z + 10.0f}, 50.0f);
  const Point3 beside{place.x + 45.0f, 0, place.z + 1.0f};
  RenderFrame();
  const int lit = Brightness(beside);
  const float benchLit = bench->stance().picture().DrawnBrightness();
  settings_.PhotoLights1 = false;
  bench->RefreshPicture();
  RenderFrame();
  const int dark = Brightness(beside);
  const float benchDark = bench->stance().picture().DrawnBrightness();
  EXPECT_GT(lit, dark + 30) << "the glow on the photograph";
  EXPECT_GT(benchLit, benchDark * 1.1f) << "the lamp's light on the bench";
}

}  // namespace
}  // namespace caldrix
