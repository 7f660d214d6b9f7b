/*
 * Checks the page that describes a plant: its start values, how it reads typed text, the
 * description file it writes and the values it remembers. A page built from a PlantInfo shows that
 * plant, while one built from a number alone is in import mode and starts from the profile, which
 * GetNextPage updates. Ages are held in months and heights in inches, though ages are typed and
 * saved in years. The fixture gives each test its own library folder and profile and collects
 * messages in `shown`.
 */
#include "plants/plantinfowizpage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/programstrings.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "materials/materiallibrary.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "plants/plantinfo.h"
#include "platform/profile.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// A user library with a profile; messages are recorded.
class PlantInfoWizPageTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    ASSERT_TRUE(test::UseProgramStrings());
    const std::string page = "data/ui/resources/dialog_4035.rc";
    Put(page, test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/" + page));
    SetDefaultFolder(kFolderCustomData, userData() + "Custom Data\\");
    Start();
    // A fresh profile in the temporary folder means that nothing is remembered from an earlier
    // test.
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      shown.push_back(text);
      return 1;
    });
    // Some tests switch to imperial units, which are shared by the whole program, so TearDown puts
    // these back.
    units_ = GetUnitSettings();
  }
  void TearDown() override {
    SetUnitSettings(units_);
    // The presenter captures this fixture and the profile belongs to it, so both are detached
    // before the fixture goes away.
    SetMessagePresenter(nullptr);
    SetAppProfile(nullptr);
    MaterialLibrary::TearDown();
  }
  static PlantInfo Described(float matureAge, float matureHeight, const char* zones) {
    PlantInfo info;
    info.botanicalName = "Rosa canina";
    info.zones = zones;
    info.matureAge = matureAge;
    info.matureHeight = matureHeight;
    return info;
  }
  std::string customPicture(const std::string& name) const {
    return GetCustomDataFolder() + "plant_picture\\Custom\\" + name;
  }

  std::unique_ptr<platform::Profile> profile_;
  UnitSettings units_;
  std::vector<std::string> shown;
};

TEST_F(PlantInfoWizPageTest, ALibraryPlantGivesClampedStartValues) {
  // The first case passes both upper limits: 480 months become 360 and 2000 inches become 1200,
  // while zone 12 and "x" are dropped. The second falls below the lower limits of 3 and 1. The
  // third is in range and stays as it is, zone 11 included. Zone n is flag n - 1.
  const struct {
    float age;
    float height;
    const char* zones;
    float shownAge;
    float shownHeight;
    PlantZoneFlags expectedZones;
  } cases[] = {
      {480, 2000, "3, 5,12,x", 360, 1200, {false, false, true, false, true}},
      {1, 0, "", 3, 1, {}},
      {30,
       48,
       "1,11",
       30,
       48,
       {true, false, false, false, false, false, false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    const PlantInfoWizPage page(Described(c.age, c.height, c.zones), 7072);
    EXPECT_FALSE(page.importMode);
    EXPECT_EQ(page.botanicalName, "Rosa canina");
    // The expected texts come from the shared formatters, so the cases don't depend on the units
    // in force.
    EXPECT_EQ(page.ageText, FormatAgeRange(c.shownAge, 360, true));
    EXPECT_EQ(page.heightText, FormatUnitValue(kUnitLength, c.shownHeight, 0));
    EXPECT_EQ(page.zones, c.expectedZones);
  }
}

TEST_F(PlantInfoWizPageTest, TypedTextsAreReadClampedAndCleaned) {
  UnitSettings imperial;
  imperial.metric = false;
  SetUnitSettings(imperial);
  // 150 feet are 1800 inches, cut to 1200; text that can't be read gives the minimum of 1.
  EXPECT_FLOAT_EQ(PlantInfoWizPage::ReadHeight("150'"), 1200.0f);
  EXPECT_FLOAT_EQ(PlantInfoWizPage::ReadHeight("4'"), 48.0f);
  EXPECT_FLOAT_EQ(PlantInfoWizPage::ReadHeight("nonsense"), 1.0f);
  // A bare number means years: 40 gives 480 months, cut to 360, and 2 gives 24. Empty text gives
  // the minimum of 3.
  EXPECT_FLOAT_EQ(PlantInfoWizPage::ReadAge("40"), 360.0f);
  EXPECT_FLOAT_EQ(PlantInfoWizPage::ReadAge("2"), 24.0f);
  EXPECT_FLOAT_EQ(PlantInfoWizPage::ReadAge(""), 3.0f);
  // The ends are trimmed, double quotes become single ones and the other marks are dropped. The
  // spaces on both sides of the bar stay, hence two between x and y.
  EXPECT_EQ(PlantInfoWizPage::CleanBotanicalName("  Rosa \"Gloria\": <x> | y?  "),
            "Rosa 'Gloria' x  y");
  EXPECT_EQ(PlantInfoWizPage::CleanBotanicalName("\\/:*<>|?"), "");
}

TEST_F(PlantInfoWizPageTest, TheDescriptionIsWrittenAsTheLibraryReadsIt) {
  UnitSettings imperial;
  imperial.metric = false;
  SetUnitSettings(imperial);
  PlantInfoWizPage page(Described(30, 48, "4,6"), 7072);
  page.SetCommonName("Moje růže");
  // The age is written in years, so 30 months become "2.50"; the height stays in inches.
  EXPECT_EQ(page.ItemInfoValues(), (std::vector<std::string>{"Rosa canina", "4,6", "2.50", "48"}));

  // PlantInfo is given the picture's path and reads the .inf of the same name beside it. No
  // picture is needed for that.
  const std::string picture = customPicture("Moje růže.tga");
  ASSERT_TRUE(WritePlantItemInfo(page, customPicture("Moje růže.inf")));
  const PlantInfo read(picture);
  EXPECT_EQ(read.commonName, "Moje růže");
  EXPECT_EQ(read.botanicalName, "Rosa canina");
  EXPECT_EQ(read.zones, "4,6");
  EXPECT_FLOAT_EQ(read.matureAge, 30.0f);
  EXPECT_FLOAT_EQ(read.matureHeight, 48.0f);
  EXPECT_TRUE(shown.empty());

  // No zone checked: an empty zone list.
  page.zones = {};
  EXPECT_EQ(page.ItemInfoValues()[1], "");
}

TEST_F(PlantInfoWizPageTest, AnUnwritableDescriptionIsReportedAndLeavesNothing) {
  const PlantInfoWizPage page(Described(30, 48, "4"), 7072);
  // A folder stands where the file would go.
  const std::string inf = customPicture("Taken.inf");
  // The same place as `inf`, as a native path for the file system calls.
  const std::filesystem::path native = userNative() / "Custom Data/plant_picture/Custom/Taken.inf";
  // The inner folder keeps "Taken.inf" from being empty, so it can't simply be removed or replaced
  // by a file.
  std::filesystem::create_directories(native / "inside");
  EXPECT_FALSE(WritePlantItemInfo(page, inf));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(native / "inside"));
  for (const auto& entry : std::filesystem::directory_iterator(native.parent_path()))
    EXPECT_EQ(entry.path().filename(), "Taken.inf") << "nothing half written beside it";
}

TEST_F(PlantInfoWizPageTest, ImportsRememberTheirValuesTheLibraryWizardDoesNot) {
  UnitSettings imperial;
  imperial.metric = false;
  SetUnitSettings(imperial);
  // The profile is still empty, so this page shows the defaults: 24 months, 36 inches and every
  // zone.
  PlantInfoWizPage first(6139);
  EXPECT_TRUE(first.importMode);
  EXPECT_EQ(first.ageText, FormatAgeRange(24, 360, true)) << "\"2 years\" when nothing is stored";
  EXPECT_EQ(first.heightText, FormatUnitValue(kUnitLength, 36, 0));
  PlantZoneFlags all;
  all.fill(true);
  EXPECT_EQ(first.zones, all);

  first.ageText = FormatAgeRange(60, 360, true);
  first.heightText = FormatUnitValue(kUnitLength, 72, 0);
  // The flags not listed are false, which leaves zones 2 and 3.
  first.zones = {false, true, true};
  // Going on to the next page stores the values, so the second page must be built after this call.
  first.GetNextPage();
  const PlantInfoWizPage second(6139);
  EXPECT_EQ(second.ageText, first.ageText);
  EXPECT_EQ(second.heightText, first.heightText);
  EXPECT_EQ(FormatPlantZones(second.zones), "2,3");

  PlantInfoWizPage library(Described(12, 12, "9"), 7072);
  library.GetNextPage();
  // The library page went on with zone 9, yet the imported "2,3" is still stored.
  EXPECT_EQ(profile_->GetString("Settings", PlantInfoWizPage::kZonesSetting, ""), "2,3");
}

}  // namespace
}  // namespace caldrix
