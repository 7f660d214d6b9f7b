/*
 * Tests the export of the plant library to a text file, from collecting plants through formatting
 * lines to the command that asks for a target and writes. The fixture builds a small library on
 * disk and collects every message shown in a list. Two tests call the collecting and formatting
 * functions directly; the others script the file dialog's answer, run the whole command and check
 * the messages, the written bytes or the folders left behind. The scripted answer must be in place
 * before the command runs.
 */
#include "plants/plantlistexport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/programstrings.h"
#include "materials/materiallibrary.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "platform/filedialog.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The list file's bytes as UTF-8 text; the file holds UTF-16LE without a byte-order mark.
std::string ListText(const std::string& bytes) {
  // Two bytes make one unit, so an odd last byte would be dropped; empty input gives empty text.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    // The low byte comes first: bytes 59 01 become 0x0159. Without the casts to unsigned, a char
    // of 0x80 or more could be sign-extended and spoil the other half of the unit.
    units[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                     static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  }
  return platform::Utf16ToUtf8(units);
}

// A plant library of pictures and models, some described with catalogue codes.
class PlantListExportTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    kit::App();
    ASSERT_TRUE(test::UseProgramStrings());
    // The presenter captures this fixture, so TearDown clears it before the fixture is destroyed.
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      shown.push_back(text);
      return 1;
    });
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    MaterialLibrary::TearDown();
  }
  void PutLibrary() {
    // "nodesc" gets a picture but no row in the table below, and "empty" gets a row without a
    // botanical name; both must stay out of the list.
    for (const char* name : {"rose", "abies", "nodesc", "empty"})
      PutPicture(std::string("data/plant_picture/") + name + ".dds");
    PutInf("data/plant_picture/plants.inf",
           "Filename\tCategory\tBotanical Name\tZones\t_IMAG\n"
           "rose.dds\tKeře\tRosa <Alba> & co\t5,6\tR-100\n"
           "abies.dds\tStromy\tabies alba\t3,4\t\n"
           "empty.dds\tStromy\t\t3\tE-1\n");
    PutPicture("data/plant_picture2/betula.dds");
    PutInf("data/plant_picture2/more.inf",
           "Filename\tCategory\tBotanical Name\tZones\n"
           "betula.dds\tStromy\tBetula pendula\t2,3\n");
    Put("data/tree/oak.cxm", "model");
    // The code column is spelled in lower case here and in capitals in plants.inf, yet both must
    // be found.
    PutInf("data/tree/trees.inf",
           "Filename\tCategory\tBotanical Name\tZones\t_imag\n"
           "oak.cxm\tStromy\tQuercus robur\t5\tQ-7\n");
    Start();
  }
  std::string OutPath(const std::string& name) const {
    return PortableFromNative(temp().path() / name);
  }

  std::vector<std::string> shown;
};

TEST_F(PlantListExportTest, CollectsDescribedPlantsSortedWithTheirCodes) {
  PutLibrary();
  const std::vector<PlantCode> plants = CollectPlantLibraryCodes(*info);
  // The order ignores case: by plain character values "Betula" would come before "abies".
  const std::vector<PlantCode> expected = {
      {"abies alba", ""},      // a code column with an empty value: listed, code missing
      {"Betula pendula", ""},  // no code column
      {"Quercus robur", "Q-7"},
      {"Rosa <Alba> & co", "R-100"},
  };
  EXPECT_EQ(plants, expected) << "no description or no botanical name: left out";
}

TEST_F(PlantListExportTest, ThreePlantsGiveThreeSortedLinesInUtf16) {
  const std::vector<PlantCode> plants = {{"acer", "A1"}, {"Buxus \"<&>\"", ""}, {"cedrus", "C3"}};
  const std::string bytes = FormatPlantCodeList(plants);
  // A plant without a code keeps its tab, so each line has two fields, and quotes and angle
  // brackets pass through unescaped.
  EXPECT_EQ(ListText(bytes), "acer\tA1\r\nBuxus \"<&>\"\t\r\ncedrus\tC3\r\n");
  ASSERT_GE(bytes.size(), 2u);
  // The explicit length keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 2), std::string("a\0", 2)) << "no byte-order mark";
}

TEST_F(PlantListExportTest, TheCommandWritesTheListAndCountsMissingCodes) {
  PutLibrary();
  const std::filesystem::path target = temp().path() / "plants.txt";
  kit::Script script;
  script.File({true, target, 0});
  ExportPlantLibraryList();
  EXPECT_EQ(
      ListText(test::TempDir::Read(target)),
      "abies alba\t\r\nBetula pendula\t\r\nQuercus robur\tQ-7\r\nRosa <Alba> & co\tR-100\r\n");
  // The two missing are "abies alba", whose code is empty, and "Betula pendula", whose table has
  // no code column.
  EXPECT_EQ(shown, std::vector<std::string>{"4 plants total, 2 were missing IMAG codes"});
}

TEST_F(PlantListExportTest, AnUnwritableTargetIsReportedAndNothingIsWritten) {
  PutLibrary();
  // A folder stands where the file would go, and a file in a folder that does not exist.
  const std::filesystem::path folder = temp().path() / "taken.txt";
  // The inner folder keeps the target from being empty, so a plain remove or rename could not
  // replace it unnoticed.
  std::filesystem::create_directories(folder / "inside");
  const std::filesystem::path missing = temp().path() / "no such folder" / "plants.txt";
  for (const std::filesystem::path& target : {folder, missing}) {
    // The list lasts for the whole test, so the first target's message would otherwise be counted
    // with the second's.
    shown.clear();
    kit::Script script;
    script.File({true, target, 0});
    ExportPlantLibraryList();
    ASSERT_EQ(shown.size(), 1u) << target;
    // The expected words come from the program strings loaded in SetUp.
    EXPECT_NE(shown[0].find("Chyba při záznamu"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("plants total"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
  // The export must not create the missing parent folder.
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
  // Nothing was left beside the folder either: only what the test made.
  for (const auto& entry : std::filesystem::directory_iterator(temp().path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PlantListExportTest, CancellingTheDialogDoesNothing) {
  PutLibrary();
  kit::Script script;
  script.File({false, {}, 0});
  ExportPlantLibraryList();
  // A cancelled dialog gives neither an error nor a count.
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace caldrix
