/*
 * Checks a rock's size, volume, saved keys and property rows. Rocks are made by the object table
 * and given their default model, with a process-wide SuperFileMgr that the fixture installs in
 * SetUp and takes out again in TearDown. The key test passes a rock through Saved and Load into a
 * second rock and compares the bytes of both.
 */
#include "walls/rock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessories/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

using std::string_literals::operator""s;

// Rocks are accessories: the program attaches the accessories' kinds before the walls'.
void RegisterAccessoriesAndWalls(CreatorRegistry& registry) {
  RegisterAccessories(registry);
  RegisterWalls(registry);
}

class RockTest : public FamilyTest<RegisterAccessoriesAndWalls> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The program's own textures and boulders, read from the data library.
    SetSuperFileMgr(&files_);
  }
  void TearDown() override {
    // Unset before files_ is destroyed with the fixture, so the process-wide pointer does not
    // outlive the manager.
    SetSuperFileMgr(nullptr);
    FamilyTest::TearDown();
  }
  Rock* NewRock() {
    auto* rock = dynamic_cast<Rock*>(table.CreateObject(Rock::TypeId));
    // ASSERT macros return from a void function, so a helper with a result can merely record the
    // failure; callers check for null themselves.
    EXPECT_NE(rock, nullptr);
    if (rock) rock->InitFromPoint(Rock::kDefaultModelPath, {100, 0, 50}, 0.0f);
    return rock;
  }
  static std::string Saved(Rock& rock) {
    DynMemStream stream;
    {
      // The inner scope destroys the PersistStream before the bytes are copied, so nothing it
      // might write at its end is missed.
      PersistStream persist(&stream, PersistStream::kWrite);
      rock.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void Load(Rock& rock, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    rock.Load(persist);
  }

  SuperFileMgr files_;
};

TEST_F(RockTest, AnExchangedModelKeepsTheScaleFactors) {
  struct Case {
    Point3 scale;
    Point3 native;
    Point3 expected;
  };
  const Point3 fallback{5, 6, 7};
  const Case cases[] = {
      {{2, 2, 2}, {30, 20, 10}, {60, 40, 20}},  // 80 on a 40-inch model, then a 30-inch one
      {{1, 0.5f, 3}, {10, 10, 10}, {10, 5, 30}},
      {{2, 0.00001f, 2}, {30, 20, 10}, fallback},  // too small a factor carries nothing
      {{0, 0, 0}, {30, 20, 10}, fallback},
  };
  for (const Case& c : cases) {
    // An axis is scale times native, as in 0.5 x 10 = 5, but one factor that is too small discards
    // the three together and the fallback size is used.
    const Point3 size = Rock::KeptSize(c.scale, c.native, fallback);
    EXPECT_FLOAT_EQ(size.x, c.expected.x);
    EXPECT_FLOAT_EQ(size.y, c.expected.y);
    EXPECT_FLOAT_EQ(size.z, c.expected.z);
  }
}

TEST_F(RockTest, ARockListsItsVolume) {
  Rock* rock = NewRock();
  ASSERT_NE(rock, nullptr);
  rock->size = {24, 18, 30};
  // 24 x 18 x 30 = 12960: the volume is that of the size box, not of the model's mesh.
  EXPECT_FLOAT_EQ(rock->Volume(), 12960.0f);
}

TEST_F(RockTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Rock* rock = NewRock();
  ASSERT_NE(rock, nullptr);
  rock->SetProp(Rock::kMaterialRow + ObjectMaterial::kAngleRow, "30", nullptr);
  rock->elevation = 4.0f;
  const std::string first = Saved(*rock);
  // Keys are written with two bytes to a character. The s suffix keeps the zero bytes; a plain C
  // string would end at the first one.
  EXPECT_EQ(first.find("R\0V\0e\0r\0s\0i\0o\0n\0"s), 0u) << "RVersion leads";
  auto* copy = dynamic_cast<Rock*>(table.CreateObject(Rock::TypeId));
  ASSERT_NE(copy, nullptr);
  Load(*copy, first);
  EXPECT_FLOAT_EQ(copy->rockMaterial.angle, 30.0f);
  EXPECT_FLOAT_EQ(copy->elevation, 4.0f);
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(RockTest, TheTemplateAndListPutTheMaterialAfterTheElevation) {
  Rock::BuildPropTemplate();
  const std::vector<Prop>& settings = GetPropTemplate(Rock::TypeId);
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(settings.front().id, Rock::kRockTitleRow);
  const int model = FindPropIndex(settings, Accessory::kModelPropId);
  ASSERT_GE(model, 0);
  EXPECT_EQ(settings[static_cast<size_t>(model)].value, Rock::kDefaultModelPath);
  const int elevation = FindPropIndex(settings, Accessory::kElevationPropId);
  // The material's title row follows the elevation directly and its first own row comes next; the
  // list of a live rock below has to put the title in the same place.
  EXPECT_EQ(FindPropIndex(settings, Rock::kMaterialGroupRow), elevation + 1);
  EXPECT_EQ(FindPropIndex(settings, Rock::kMaterialRow), elevation + 2);

  Rock* rock = NewRock();
  ASSERT_NE(rock, nullptr);
  std::vector<Prop> props;
  rock->GetProps(props);
  EXPECT_EQ(props.front().id, Rock::kRockTitleRow);
  EXPECT_EQ(FindPropIndex(props, Rock::kMaterialGroupRow),
            FindPropIndex(props, Accessory::kElevationPropId) + 1);
  EXPECT_GE(FindPropIndex(props, Rock::kMaterialRow + ObjectMaterial::kSizeRow), 0);
}

}  // namespace
}  // namespace caldrix::test
