/*
 * Checks photo plants made by their tool: a picture standing on the clicked point, drawn at its
 * base height times the scale of its transform and of its growth. Growth comes from the program
 * settings that the fixture keeps for the length of a test, so tests change PlantGrowth there and
 * call Update before measuring. Properties travel as text through SetProp and GetProp, with the
 * starting age typed in years and held in months. Saved plants are compared line by line with what
 * a reloaded plant saves.
 */
#include "photo/photoplant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "objects/objectsfixture.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "photo/photoplanttool.h"
#include "photo/registertypes.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

// The settings object is never handed to a plant; it only has to exist while plants are made and
// updated.
class PhotoPlantTest : public test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RegisterPhoto(registry);
    settings_ = std::make_unique<Settings>();
    settings_->LoadProgramSettings();
    // With no growth the shown age equals the planting age and the scale is 1, so heights can be
    // compared unscaled unless a test sets growth itself.
    settings_->PlantGrowth = 0;
  }
  void TearDown() override {
    // Released before the base fixture is torn down, the reverse of the order in SetUp.
    settings_.reset();
    ObjectsTest::TearDown();
  }

  // A plant of the tool's settings standing at (x, z).
  PhotoPlant* MakePlant(float x, float z) {
    // The tool is gone when this returns, while the plant stays in use, so a plant must not depend
    // on the tool that made it.
    AddPhotoPlantTool tool;
    auto* plant = dynamic_cast<PhotoPlant*>(tool.MakePlant({x, 0, z}));
    EXPECT_NE(plant, nullptr);
    if (plant) plant->Update();
    return plant;
  }

  static std::vector<std::string> SavedLines(Object& object) {
    auto out = std::make_unique<DynMemStream>();
    PersistStream stream(out.get(), PersistStream::kWrite);
    object.Save(stream);
    return LinesOf(*out);
  }

  // Loads the lines into a new plant and updates it, so its box can be read straight away. Returns
  // null, with the failure recorded, if no plant could be created.
  PhotoPlant* Reload(const std::vector<std::string>& lines) {
    auto* loaded = dynamic_cast<PhotoPlant*>(table.CreateObject(kPhotoPlantTypeId));
    EXPECT_NE(loaded, nullptr);
    if (!loaded) return nullptr;
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    loaded->Load(reader);
    loaded->Update();
    return loaded;
  }

  std::unique_ptr<Settings> settings_;
};

TEST_F(PhotoPlantTest, TheToolMakesAPhotoPlantStandingOnTheClickedPoint) {
  PhotoPlant* plant = MakePlant(100, 40);
  ASSERT_NE(plant, nullptr);
  EXPECT_STREQ(plant->GetTypeName(), "PhotoPlant");
  EXPECT_TRUE(plant->IsKindOf(kPhotoPictureTypeId));
  EXPECT_TRUE(plant->IsKindOf(kPhotoShapeTypeId));
  EXPECT_EQ(AddPhotoPlantTool().GetObjectTypeId(), kPhotoPlantTypeId);
  EXPECT_EQ(plant->Picture(), PhotoPlant::kDefaultPicture);
  EXPECT_TRUE(plant->advFlags & Object::kAdvMaterialsList) << "listed with the design's plants";
  // The picture's frame: its base centred on the point, its top the planted height above.
  const Box3 box = plant->GetBox3();
  EXPECT_FLOAT_EQ(box.minZ, 40.0f);
  EXPECT_FLOAT_EQ(box.maxZ, 40.0f + PhotoPlant::kDefaultHeight);
  EXPECT_FLOAT_EQ(0.5f * (box.minX + box.maxX), 100.0f);
  // The frame is the picture's own: it offers no points to edit.
  EXPECT_EQ(plant->GetShape(), nullptr);
}

TEST_F(PhotoPlantTest, TheToolsSettingsGiveTheNewPlantItsPictureHeightAndAge) {
  AddPhotoPlantTool tool;
  // Held by reference so that the edits reach the rows MakePlant reads; changes to a copy would
  // leave the new plant on the default values.
  std::vector<Prop>& settings = tool.GetDefaultProps();
  for (Prop& row : settings) {
    if (row.id == PhotoPlant::kPictureProp) row.value = "data\\plant_picture\\tulip.png*2*20*0*0*0";
    if (row.id == PhotoPlant::kHeightProp) row.value = "30";
    if (row.id == PhotoPlant::kStartAgeProp) row.value = "0.5";
  }
  auto* plant = dynamic_cast<PhotoPlant*>(tool.MakePlant({10, 0, 20}));
  ASSERT_NE(plant, nullptr);
  plant->Update();
  EXPECT_EQ(plant->Picture(), "data\\plant_picture\\tulip.png*2*20*0*0*0");
  // The file name is the part of the picture value before the first asterisk.
  EXPECT_EQ(plant->PictureFile(), "data\\plant_picture\\tulip.png");
  EXPECT_FLOAT_EQ(plant->baseHeight, 30.0f);
  // Half a year typed becomes 6 months. The 30 high picture on a base at z 20 then reaches z 50.
  EXPECT_FLOAT_EQ(plant->startingAge, 6.0f);
  EXPECT_FLOAT_EQ(plant->GetBox3().maxZ, 50.0f);
  // The template itself is the tool's: put back for the other cases.
  for (Prop& row : settings) {
    if (row.id == PhotoPlant::kPictureProp) row.value = PhotoPlant::kDefaultPicture;
    if (row.id == PhotoPlant::kHeightProp) row.value = "60";
    if (row.id == PhotoPlant::kStartAgeProp) row.value = "2";
  }
}

TEST_F(PhotoPlantTest, ASavedPlantReadsBackByteForByte) {
  PhotoPlant* saved = MakePlant(120, 30);
  ASSERT_NE(saved, nullptr);
  saved->SetPicture("data\\plant_picture2\\Leopards Bane.png*2*-15*10*0*0");
  saved->SetProp(PhotoPlant::kStartAgeProp, "3.5", nullptr);
  saved->SetProp(PhotoPlant::kFlipProp, "1", nullptr);
  // One value carries both names: its first line goes to custCommon and its second to custBot.
  saved->SetProp(PhotoPlant::kNamesProp, "Moje kopretina\nDoronicum orientale\n\n", nullptr);
  Matrix placed = saved->GetXform();
  // Moves the plant after its other values are set: the centre goes from x 120 to 100 and the base
  // from z 30 to 45, which the reloaded box must show.
  placed.Translate({-20, 0, 15});
  saved->SetXform(placed);
  saved->Update();
  std::vector<std::string> lines = SavedLines(*saved);
  // A following object's head, so that loading is tried with more text behind the plant. It is
  // dropped again before the lines are compared.
  lines.push_back("[Class]=Next");

  PhotoPlant* loaded = Reload(lines);
  ASSERT_NE(loaded, nullptr);
  lines.pop_back();
  EXPECT_EQ(SavedLines(*loaded), lines);
  EXPECT_EQ(loaded->Picture(), saved->Picture());
  EXPECT_EQ(loaded->custCommon, "Moje kopretina");
  EXPECT_EQ(loaded->custBot, "Doronicum orientale");
  EXPECT_TRUE(loaded->flipped);
  // 3.5 years typed are 42 months.
  EXPECT_FLOAT_EQ(loaded->startingAge, 42.0f);
  EXPECT_FLOAT_EQ(loaded->GetBox3().minZ, 45.0f);
  EXPECT_FLOAT_EQ(0.5f * (loaded->GetBox3().minX + loaded->GetBox3().maxX), 100.0f);
}

TEST_F(PhotoPlantTest, AMissingPictureShowsThePlaceholderAndKeepsItsName) {
  PhotoPlant* plant = MakePlant(50, 50);
  ASSERT_NE(plant, nullptr);
  const std::string missing = "data\\plant_picture\\Custom\\gone.png*2*5*0*0*0";
  plant->SetPicture(missing);
  plant->Update();
  EXPECT_TRUE(plant->PictureMissing());
  EXPECT_FALSE(plant->GetBox3().IsEmpty()) << "it can still be seen, picked and deleted";
  const std::vector<std::string> lines = SavedLines(*plant);
  // The save must keep the name that could not be found, not that of the placeholder, so the plant
  // still refers to its own picture after a reload.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "PictureTex=" + missing), lines.end());
  PhotoPlant* loaded = Reload(lines);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Picture(), missing);
  EXPECT_EQ(SavedLines(*loaded), lines);
}

TEST_F(PhotoPlantTest, GrowthScalesThePictureByTheShownAgeOverThePlantingAge) {
  // The library does not describe the default picture here: its mature age is 240 months,
  // so a plant is shown at most 360 months old.
  const struct {
    // Growth is in months and the starting age is text in years, as typed. The expected scale is
    // the shown age over the planting age: 24 months of growth on a 2 year old plant give (24 +
    // 24) / 24 = 2, and 240 on one of 3 months give 243 / 3 = 81.
    int growth;
    const char* startYears;
    float scale;
  } cases[] = {
      {0, "2", 1.0f},       {24, "2", 2.0f},
      {12, "1", 2.0f},      {240, "25", 1.2f},  // 300 + 240 months is capped at 360
      {0, "0", 1.0f},                           // the planting age is at least 3 months
      {240, "0.25", 81.0f},
  };
  for (const auto& c : cases) {
    PhotoPlant* plant = MakePlant(0, 0);
    ASSERT_NE(plant, nullptr);
    plant->SetProp(PhotoPlant::kStartAgeProp, c.startYears, nullptr);
    settings_->PlantGrowth = c.growth;
    // PlantGrowth belongs to the settings, so writing it does not touch the plant; marking the
    // plant makes the next Update work out its size again.
    plant->MarkDirty(8);
    plant->Update();
    EXPECT_NEAR(plant->GrowthScale(), c.scale, 1e-4f) << c.growth << " " << c.startYears;
    // The base is at z 0, so the top equals the drawn height. The last case reaches 60 * 81 =
    // 4860, which shows that the 2000 limit on the base height does not hold back growth.
    EXPECT_NEAR(plant->GetBox3().maxZ, PhotoPlant::kDefaultHeight * c.scale, 1e-2f);
  }
}

TEST_F(PhotoPlantTest, OutOfRangeAgesAndHeightsAreClampedAndBadNumbersIgnored) {
  PhotoPlant* plant = MakePlant(0, 0);
  ASSERT_NE(plant, nullptr);
  // The rows run in order on one plant, so each expects the other field, and any ignored entry, to
  // keep the value left by the rows before. For example, 1000 years is cut to 1200 months, and
  // "nan" then leaves that 1200 in place. Reordering rows changes what they must expect.
  const struct {
    int32_t prop;
    const char* typed;
    float startingAge;
    float baseHeight;
  } cases[] = {
      {PhotoPlant::kStartAgeProp, "-4", 3.0f, 60.0f},
      {PhotoPlant::kStartAgeProp, "1000", 1200.0f, 60.0f},
      {PhotoPlant::kStartAgeProp, "nan", 1200.0f, 60.0f},
      {PhotoPlant::kStartAgeProp, "2", 24.0f, 60.0f},
      {PhotoPlant::kHeightProp, "0", 24.0f, 1.0f},
      {PhotoPlant::kHeightProp, "1e9", 24.0f, 2000.0f},
      {PhotoPlant::kHeightProp, "inf", 24.0f, 2000.0f},
      {PhotoPlant::kHeightProp, "80", 24.0f, 80.0f},
  };
  for (const auto& c : cases) {
    plant->SetProp(c.prop, c.typed, nullptr);
    EXPECT_FLOAT_EQ(plant->startingAge, c.startingAge) << c.typed;
    EXPECT_FLOAT_EQ(plant->baseHeight, c.baseHeight) << c.typed;
  }
  // A damaged file is read within the same limits.
  PhotoPlant* loaded = Reload({"PhotoPlantVersion=100", "PictureTex=", "PictureAspect=-2",
                               "PlantHeight=-7", "StartingAge=99999"});
  // Bad numbers do not make the load fail: an aspect of -2 reads as 1, a height of -7 is raised to
  // the minimum and an age of 99999 is cut to the maximum.
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Picture(), PhotoPlant::kDefaultPicture);
  EXPECT_FLOAT_EQ(loaded->Aspect(), 1.0f);
  EXPECT_FLOAT_EQ(loaded->baseHeight, PhotoPlant::kMinHeight);
  EXPECT_FLOAT_EQ(loaded->startingAge, PhotoPlant::kMaxStartAge);
}

TEST_F(PhotoPlantTest, TheHeightRowShowsAndSetsTheHeightAsDrawn) {
  PhotoPlant* plant = MakePlant(0, 0);
  ASSERT_NE(plant, nullptr);
  Matrix scaled = plant->GetXform();
  scaled.m[0][0] = scaled.m[1][1] = scaled.m[2][2] = 2.0f;  // a scale tool doubled it
  plant->SetXform(scaled);
  settings_->PlantGrowth = 24;  // planted at 2 years: grown to twice the height
  plant->Update();
  std::string shown;
  plant->GetProp(PhotoPlant::kHeightProp, shown, nullptr);
  // The row reports the drawn height: base 60, times 2 for the transform, times (24 + 24) / 24 = 2
  // for growth, makes 240.
  EXPECT_NEAR(std::stof(shown), 240.0f, 1e-3f);
  plant->SetProp(PhotoPlant::kHeightProp, "100", nullptr);
  plant->Update();
  EXPECT_NEAR(plant->ShownHeight(), 100.0f, 1e-3f);
  // Setting the row works backwards through the same factors: 100 / (2 * 2) = 25 is stored as the
  // base height, while the transform and growth stay as they are.
  EXPECT_NEAR(plant->baseHeight, 25.0f, 1e-3f);
}

TEST_F(PhotoPlantTest, FlippingMirrorsThePictureNotTheFrame) {
  PhotoPlant* plant = MakePlant(0, 0);
  ASSERT_NE(plant, nullptr);
  const Box3 before = plant->GetBox3();
  // An ASSERT, since the lines below index the vertices and reading past the end of a vector is
  // undefined.
  ASSERT_EQ(plant->PlanFill().vertices.size(), 4u);
  // Copied as numbers before the flip, because the fill read afterwards has the new values.
  const float leftU = plant->PlanFill().vertices[0].u;
  const float rightU = plant->PlanFill().vertices[1].u;
  EXPECT_LT(leftU, rightU);
  plant->SetProp(PhotoPlant::kFlipProp, "1", nullptr);
  plant->Update();
  ASSERT_EQ(plant->PlanFill().vertices.size(), 4u);
  EXPECT_FLOAT_EQ(plant->PlanFill().vertices[0].u, rightU);
  EXPECT_FLOAT_EQ(plant->PlanFill().vertices[1].u, leftU);
  // The first vertex is still the left one, so only the texture coordinates changed places and the
  // corners stayed put.
  EXPECT_LT(plant->PlanFill().vertices[0].x, plant->PlanFill().vertices[1].x);
  EXPECT_FLOAT_EQ(plant->GetBox3().minX, before.minX);
  EXPECT_FLOAT_EQ(plant->GetBox3().maxX, before.maxX);
  std::string flipped;
  plant->GetProp(PhotoPlant::kFlipProp, flipped, nullptr);
  EXPECT_EQ(flipped, "1");
  plant->SetProp(PhotoPlant::kFlipProp, "0", nullptr);
  // SetProp changes the flag at once; Update is needed only for the fill.
  EXPECT_FALSE(plant->flipped);
}

TEST_F(PhotoPlantTest, CurrentlyUsedListsThePicturesOfPlantsNotInAChange) {
  PhotoPlant* a = MakePlant(0, 0);
  PhotoPlant* b = MakePlant(50, 0);
  PhotoPlant* c = MakePlant(90, 0);
  ASSERT_TRUE(a && b && c);
  a->SetPicture("data\\plant_picture\\tulip.png*2*10*0*0*0");
  b->SetPicture("data\\plant_picture\\daisy.png");
  c->SetPicture("data\\plant_picture\\hosta.png");
  // Leaves this plant in an open change, so its picture must be missing from the list until
  // EndChange.
  c->BeginChange();
  SceneObjectList objects;
  objects.Insert(a, false);
  objects.Insert(b, false);
  objects.Insert(c, false);
  std::vector<std::string> used = UsedPlantPictures(objects);
  // Sorted first, so the test does not depend on the order in which the pictures are returned.
  std::sort(used.begin(), used.end());
  EXPECT_EQ(used, (std::vector<std::string>{"data\\plant_picture\\daisy.png",
                                            "data\\plant_picture\\tulip.png"}));
  c->EndChange();
  EXPECT_EQ(UsedPlantPictures(objects).size(), 3u);
  EXPECT_TRUE(UsedPlantPictures(SceneObjectList()).empty());
  // The plants are taken out before the list goes out of scope, so it is empty when destroyed.
  objects.Remove(a);
  objects.Remove(b);
  objects.Remove(c);
}

}  // namespace
}  // namespace caldrix
