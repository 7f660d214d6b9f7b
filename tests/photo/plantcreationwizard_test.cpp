/*
 * Exercises turning a library photo plant into a custom one at three depths: the save function
 * alone, the file page alone, and the whole wizard driven through its dialog. The fixture builds a
 * small data tree with one picture, its description and the dialog templates, and routes messages
 * and host callbacks into plain containers. Tests queue answers or scripted dialog input first,
 * run the code, then compare the files on disk with what was recorded. Application-wide hooks
 * point into the fixture, so TearDown detaches them before its members go.
 */
#include "photo/plantcreationwizard.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/programstrings.h"
#include "materials/materiallibrary.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "photo/photoplant.h"
#include "plants/plantinfo.h"
#include "plants/plantinfowizpage.h"
#include "platform/dialogids.h"
#include "platform/image.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "ui/wizarddialog.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

// What the wizard told the program, in order.
struct CustomPlantLog {
  std::vector<std::string> replaced;
  std::vector<int> tools;
  int modified = 0;
  int deleted = 0;
  // The host callbacks are what fills this log, so true means that none of them ran; the failure
  // and cancel tests rely on it.
  bool Untouched() const {
    return replaced.empty() && tools.empty() && modified == 0 && deleted == 0;
  }
};

// A library plant picture, described, and a photo plant showing it brightened.
class PlantCreationWizardTest : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    platform::Image image(4, 4);
    image.Fill({100, 100, 100, 255});
    const std::vector<uint8_t> png = image.Encode("png");
    Put("data/plant_picture/rose.png", std::string(png.begin(), png.end()));
    // UTF-16 with its mark, as the library's descriptions are written (the names are Czech).
    std::string description = "\xFF\xFE";
    for (char16_t unit : platform::Utf8ToUtf16(
             "Filename\tCategory\tDisplayName\tBotanical\tZones\tMatureAge\tMatureHeight\r\n"
             "rose.png\tKeře\tRůže šípková\tRosa canina\t4,5\t3\t60\r\n")) {
      // The low byte goes first, matching the FF FE mark; for example U+0159 (ř) is written as 59
      // 01.
      description += static_cast<char>(unit & 0xFF);
      description += static_cast<char>(unit >> 8);
    }
    PutInf("data/plant_picture/plants.inf", description);
    for (int id : {WizardDialog::kTemplateId, PlantCreationWizPage1::kTemplateId,
                   PlantCreationWizPage2::kTemplateId, PlantInfoWizPage::kTemplateId,
                   PlantCreationWizPage3::kTemplateId}) {
      const std::string name = "data/ui/resources/dialog_" + std::to_string(id) + ".rc";
      Put(name, TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/" + name));
    }
    SetDefaultFolder(kFolderCustomData, userData() + "Custom Data\\");
    Start();
    ASSERT_TRUE(UseProgramStrings());
    // This is a reference to the program's own list, not a copy. Row 1 carries the picture
    // property, which a successful save is expected to replace with the new plant's path.
    std::vector<Prop>& tool = GetPropTemplate(kPhotoPlantTypeId);
    tool.assign(2, Prop{});
    tool[1].id = PhotoPlant::kPictureProp;
    tool[1].value = PhotoPlant::kDefaultPicture;
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
    // Each message is recorded before it is answered. Answers are taken front first and an empty
    // queue answers OK, so an unexpected message still shows up in the list.
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      if (answers.empty()) return static_cast<int>(kAnswerOk);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    host.fileReplaced = [this](const std::string& path) { log.replaced.push_back(path); };
    host.selectTool = [this](int tool, int32_t) { log.tools.push_back(tool); };
    host.markModified = [this] { ++log.modified; };
    host.deleteSelected = [this] { ++log.deleted; };
    plant = std::make_unique<PhotoPlant>(ObjectRef{});
    plant->SetPicture("data\\plant_picture\\rose.png*2*50*0*0*0");
  }
  void TearDown() override {
    // The plant goes while the library set up by the base class still stands. The presenter and
    // profile are reset because they refer to this fixture's members, and the template rows
    // because they would carry over into later tests.
    plant.reset();
    SetMessagePresenter({});
    SetAppProfile(nullptr);
    GetPropTemplate(kPhotoPlantTypeId).clear();
    MaterialLibrary::TearDown();
  }
  std::string Custom(const std::string& name) const {
    return GetCustomDataFolder() + "plant_picture\\Custom\\" + name;
  }
  std::filesystem::path Native(const std::string& path) const {
    return NativeFromPortable(path).value_or(std::filesystem::path());
  }
  static void Press(platform::Dialog& dialog, int id) {
    kit::Click(*dialog.ItemWnd(id), {5, 5});
    kit::Pump();
  }
  static int ActiveTemplate(platform::Dialog& dialog) {
    auto* wizard = dynamic_cast<WizardDialog*>(&dialog);
    // 0 means no wizard or no active page, so a wrong dialog shows up as a mismatch in the page
    // list and not as a null dereference.
    return wizard && wizard->ActivePage() ? wizard->ActivePage()->pageId : 0;
  }

  std::unique_ptr<platform::Profile> profile_;
  std::unique_ptr<PhotoPlant> plant;
  CustomPlantHost host;
  CustomPlantLog log;
  std::vector<std::string> messages;
  std::deque<int> answers;
};

TEST_F(PlantCreationWizardTest, SavingWritesTheAdjustedPictureAndItsDescription) {
  PlantInfoWizPage info(plant->Info(), PlantCreationWizard::kCaptionString);
  info.SetCommonName("Moje růže");
  const std::string target = Custom("Moje růže.tga");
  ASSERT_TRUE(SaveCustomPlant(plant->Picture(), target, info, true, host));

  const std::string bytes = TempDir::Read(Native(target));
  const platform::Image written = platform::Image::Decode(bytes.data(), bytes.size());
  ASSERT_FALSE(written.IsEmpty());
  EXPECT_EQ(written.width(), 4);
  EXPECT_GT(written.Pixel(1, 1).r, 100) << "the picture's brightening is kept";
  const PlantInfo read(target);
  EXPECT_EQ(read.commonName, "Moje růže");
  EXPECT_EQ(read.botanicalName, "Rosa canina");
  EXPECT_EQ(read.zones, "4,5");
  // The description's age of 3 reads back as 36, a factor of 12, while its height of 60 is kept as
  // it is.
  EXPECT_FLOAT_EQ(read.matureAge, 36.0f);
  EXPECT_FLOAT_EQ(read.matureHeight, 60.0f);

  EXPECT_EQ(log.replaced, std::vector<std::string>{MakeRelativeDataPath(target)});
  EXPECT_EQ(log.deleted, 1);
  EXPECT_EQ(log.tools, std::vector<int>{142});
  EXPECT_EQ(log.modified, 1);
  EXPECT_EQ(GetPropTemplate(kPhotoPlantTypeId)[1].value, MakeRelativeDataPath(target))
      << "the photo plant tool places the new plant next";
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlantCreationWizardTest, AFailedWriteIsReportedAndLeavesTheLibraryAsItWas) {
  const PlantInfoWizPage info(plant->Info(), PlantCreationWizard::kCaptionString);
  const std::string fresh = Custom("Fresh.tga");
  const std::string older = Custom("Older.tga");
  std::filesystem::create_directories(Native(Custom("")));
  // Gives the second save something to restore; the first has no earlier file, so there the target
  // has to be gone afterwards.
  WriteBytes(Native(older), "older picture");
  // Folders stand where the descriptions would go.
  std::filesystem::create_directories(Native(Custom("Fresh.inf")) / "inside");
  // The inner folder keeps both of these from being empty, so removing them like a plain file
  // cannot clear the way for a description.
  std::filesystem::create_directories(Native(Custom("Older.inf")) / "inside");

  EXPECT_FALSE(SaveCustomPlant(plant->Picture(), fresh, info, true, host));
  EXPECT_FALSE(std::filesystem::exists(Native(fresh))) << "the picture is taken back";
  EXPECT_FALSE(SaveCustomPlant(plant->Picture(), older, info, true, host));
  EXPECT_EQ(TempDir::Read(Native(older)), "older picture") << "the older plant comes back";
  // A picture that cannot be read writes nothing.
  EXPECT_FALSE(
      SaveCustomPlant("data\\plant_picture\\gone.png", Custom("Gone.tga"), info, true, host));
  EXPECT_FALSE(std::filesystem::exists(Native(Custom("Gone.tga"))));
  EXPECT_FALSE(std::filesystem::exists(Native(Custom("Gone.inf"))));

  EXPECT_EQ(messages.size(), 3u) << "each failure is told once";
  // A failed save must not reach the host, or the old plant could be deleted in favour of a new
  // one that was never completed.
  EXPECT_TRUE(log.Untouched());
}

TEST_F(PlantCreationWizardTest, TheFilePageProposesTheNameAndKeepsTheFolder) {
  PlantInfoWizPage info(plant->Info(), PlantCreationWizard::kCaptionString);
  // The library's common name, then the user's own (made safe for a file name).
  EXPECT_EQ(PlantCreationWizPage2(*plant, info).targetPath, Custom("Růže šípková.tga"));
  plant->custCommon = "Šípek: \"Bílý\"/Velký";
  PlantCreationWizPage2 page(*plant, info);
  EXPECT_EQ(page.targetPath, Custom("Šípek BílýVelký.tga"));
  EXPECT_TRUE(std::filesystem::is_directory(Native(Custom(""))));

  // Outside the folder: warned and asked again; inside with another extension: a TGA file.
  kit::Script script;
  // Scripted results are taken in order, and the leading flag tells accepting from cancelling. One
  // ChooseFileName call uses up both entries: the first is refused with a warning, the second
  // loses its leading spaces and has .png replaced by .tga.
  script.File({true, temp().path() / "elsewhere.tga", 0});
  script.File({true, Native(Custom("  Nová.png")), 0});
  page.ChooseFileName();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(NativeDisplayPath(page.targetFolder)), std::string::npos);
  EXPECT_EQ(page.targetPath, Custom("Nová.tga"));
  EXPECT_TRUE(page.chosenByDialog);
  // Cancelled with a name set: the name stays and nothing is asked.
  script.File({false, {}, 0});
  page.ChooseFileName();
  EXPECT_EQ(page.targetPath, Custom("Nová.tga"));
  EXPECT_EQ(messages.size(), 1u);

  // Next hands the file's title to the information page; an existing proposed file asks.
  EXPECT_EQ(page.GetNextPage(), 0);
  EXPECT_EQ(info.commonName, "Nová");
  // This page takes its name from the plant again and has not been through the file dialog.
  // Answering No to its question gives -1, which holds the wizard back, and Yes gives 0.
  PlantCreationWizPage2 proposed(*plant, info);
  WriteBytes(Native(proposed.targetPath), "an older plant");
  answers = {kAnswerNo};
  EXPECT_EQ(proposed.GetNextPage(), -1);
  answers = {kAnswerYes};
  EXPECT_EQ(proposed.GetNextPage(), 0);
  // One folder warning from the first page plus two questions from this one.
  EXPECT_EQ(messages.size(), 3u);
}

TEST_F(PlantCreationWizardTest, TheWizardMakesAPlantOfTheLibrary) {
  plant->custCommon = "Šípek";
  profile_->WriteInt("Settings", PlantCreationWizard::kDeleteOldSetting, 1);
  std::vector<int> shownPages;
  // The handler is registered before Run because Run does not return until the modal dialog has
  // closed. Each page's template is noted before Next is pressed, so three presses cover three
  // pages, and the fourth is noted just before Finish.
  kit::OnNextModal([&](platform::Dialog& d) {
    for (int i = 0; i < 3; ++i) {
      shownPages.push_back(ActiveTemplate(d));
      Press(d, WizardDialog::kNextId);
    }
    shownPages.push_back(ActiveTemplate(d));
    Press(d, WizardDialog::kFinishId);
  });
  ASSERT_TRUE(PlantCreationWizard::Run(*plant, host));
  EXPECT_EQ(shownPages, (std::vector<int>{1067, 1068, 4035, 1069}));
  const std::string target = Custom("Šípek.tga");
  EXPECT_TRUE(std::filesystem::is_regular_file(Native(target)));
  const PlantInfo read(target);
  EXPECT_EQ(read.commonName, "Šípek");
  EXPECT_EQ(read.botanicalName, "Rosa canina");
  EXPECT_EQ(log.deleted, 1) << "the remembered choice starts checked";
  EXPECT_EQ(profile_->GetInt("Settings", PlantCreationWizard::kDeleteOldSetting, 0), 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlantCreationWizardTest, CancellingWritesNothing) {
  kit::OnNextModal([&](platform::Dialog& d) {
    Press(d, WizardDialog::kNextId);
    Press(d, WizardDialog::kNextId);
    // Queued just before Cancel, for the question that Cancel raises. By now two pages have been
    // passed and a target name is known, yet no file may exist, because writing waits for Finish.
    answers = {kAnswerYes};
    Press(d, platform::kIdCancel);
  });
  EXPECT_FALSE(PlantCreationWizard::Run(*plant, host));
  EXPECT_FALSE(std::filesystem::exists(Native(Custom("Růže šípková.tga"))));
  EXPECT_TRUE(log.Untouched());
}

}  // namespace
}  // namespace caldrix::test
