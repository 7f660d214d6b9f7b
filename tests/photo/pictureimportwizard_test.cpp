#include "photo/pictureimportwizard.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "materials/materiallibrary.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "photo/backpicture.h"
#include "plants/plantinfo.h"
#include "plants/plantinfowizpage.h"
#include "platform/dialogids.h"
#include "platform/filedialog.h"
#include "platform/image.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "ui/wizarddialog.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

std::string WizardPictureBytes(int width, int height) {
  platform::Image image(width, height);
  image.Fill({90, 150, 60, 255});
  const std::vector<uint8_t> bytes = image.Encode("png");
  return std::string(bytes.begin(), bytes.end());
}

// What the wizard told the program, in order.
struct HostLog {
  std::vector<std::string> replaced;
  std::vector<int> tools;
  int backgroundChanges = 0;
  int modified = 0;
  bool Untouched() const {
    return replaced.empty() && tools.empty() && backgroundChanges == 0 && modified == 0;
  }
};

class PictureImportWizardTest : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    Put("data/default/default_backpicture.jpg",
        TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/default/default_backpicture.jpg"));
    for (int id : {WizardDialog::kTemplateId, PicWizPage1::kTemplateId, PicWizPage2::kTemplateId,
                   PicWizPage3::kTemplateId, PicWizPage4::kTemplateId, PicWizPage5::kTemplateId,
                   PlantInfoWizPage::kTemplateId}) {
      const std::string name = "data/ui/resources/dialog_" + std::to_string(id) + ".rc";
      Put(name, TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/" + name));
    }
    SetDefaultFolder(kFolderCustomData, userData() + "Custom Data\\");
    Start();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    // The photo area's creation default: a title and its picture row.
    std::vector<Prop>& area = GetPropTemplate(kPhotoRegionTypeId);
    area.assign(2, Prop{});
    area[1].id = 13;
    area[1].value = "data\\region\\bark_pine.dds";
    profile_ = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile_.get());
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      if (answers.empty()) return static_cast<int>(kAnswerOk);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    settings.BackPicTex.clear();
    picture.LoadCurrentPicture(settings);
    host.settings = &settings;
    host.backPicture = &picture;
    host.fileReplaced = [this](const std::string& path) { log.replaced.push_back(path); };
    host.selectTool = [this](int tool, int32_t) { log.tools.push_back(tool); };
    host.backgroundChanged = [this] { ++log.backgroundChanges; };
    host.markModified = [this] { ++log.modified; };
  }
  void TearDown() override {
    SetMessagePresenter({});
    SetAppProfile(nullptr);
    GetPropTemplate(kPhotoRegionTypeId).clear();
    MaterialLibrary::TearDown();
  }
  static platform::FileDialogAnswer Pick(const std::filesystem::path& file) {
    return platform::FileDialogAnswer{true, file, 0};
  }
  static void Press(platform::Dialog& dialog, int id) {
    kit::Click(*dialog.ItemWnd(id), {5, 5});
    kit::Pump();
  }
  // Next to every page in turn (the picture page asks for its picture itself), then Finish.
  // `onPage` runs on each page shown.
  bool RunThrough(const std::function<void(WizardPage&)>& onPage = {}) {
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* wizard = dynamic_cast<WizardDialog*>(&d);
      for (int i = 0; i < 4 && wizard && wizard->ActivePage(); ++i) {
        if (onPage) onPage(*wizard->ActivePage());
        Press(d, WizardDialog::kNextId);
      }
      if (wizard && wizard->ActivePage() && onPage) onPage(*wizard->ActivePage());
      Press(d, WizardDialog::kFinishId);
    });
    return PictureImportWizard::Run(host);
  }
  std::filesystem::path Native(const std::string& path) const {
    return NativeFromPortable(path).value_or(std::filesystem::path());
  }

  std::unique_ptr<platform::Profile> profile_;
  Settings settings;
  BackPicture picture;
  PictureImportHost host;
  HostLog log;
  std::vector<std::string> messages;
  std::deque<int> answers;
};

TEST_F(PictureImportWizardTest, EveryKindHasItsFolderNameAndTool) {
  const struct {
    int kind;
    const char* folder;
    uint32_t name;
    int tool;
  } cases[] = {
      {0, "picture2\\background\\Custom\\", 3500, 0},
      {1, "accessory\\texture\\Custom\\", 3532, 0},
      {2, "picture\\Custom\\", 3501, 141},
      {3, "plant_picture\\Custom\\", 3502, 142},
      {4, "region\\Custom\\", 3504, 146},
      {5, "retwall\\Custom\\", 3521, 147},
      {-2, "", 0, 0},  // the map picture's caller: the custom folder itself
      {6, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetCustomPictureFolder(c.kind), GetCustomDataFolder() + c.folder);
    EXPECT_EQ(GetCustomPictureTypeName(c.kind), c.name ? GetResString(c.name) : std::string());
    EXPECT_EQ(GetCustomPictureTool(c.kind), c.tool);
  }
}

// The background kind: the photo's bytes are copied, the design names and shows it, the lot
// follows, the user is told; no tool changes.
TEST_F(PictureImportWizardTest, TheBackgroundPhotoIsCopiedNamedAndShown) {
  const std::string bytes = WizardPictureBytes(400, 200);
  const std::filesystem::path source = temp().path() / "photos" / "zahrada.png";
  WriteBytes(source, bytes);
  kit::Script script;
  script.File(Pick(source));
  ASSERT_TRUE(RunThrough());
  const std::string target = GetCustomPictureFolder(0) + "zahrada.png";
  EXPECT_EQ(ReadBytes(Native(target)), bytes);
  EXPECT_EQ(settings.BackPicTex, "Custom Data\\picture2\\background\\Custom\\zahrada.png");
  EXPECT_NEAR(picture.Aspect(), 2.0f, 1e-4f);
  EXPECT_EQ(log.backgroundChanges, 1);
  EXPECT_EQ(log.modified, 1);
  EXPECT_TRUE(log.tools.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], GetResString(PictureImportWizard::kImportedString));
  EXPECT_EQ(profile_->GetInt("Settings", PictureImportWizard::kKindProfileValue, -5), 0);

  // The same photo again is proposed under a name of its own: the first copy, which other
  // designs may show, stays.
  WriteBytes(source, WizardPictureBytes(100, 200));
  script.File(Pick(source));
  ASSERT_TRUE(RunThrough());
  EXPECT_EQ(ReadBytes(Native(target)), bytes);
  EXPECT_EQ(settings.BackPicTex, "Custom Data\\picture2\\background\\Custom\\zahrada_2.png");
  EXPECT_NEAR(picture.Aspect(), 0.5f, 1e-4f);
}

// A copy that fails is told to the user and changes nothing else: no file, no creation
// default, no tool, the design unmodified.
TEST_F(PictureImportWizardTest, AFailedCopyIsToldAndChangesNothing) {
  const int kind = 4;  // photo areas
  const std::string folder = GetCustomPictureFolder(kind);
  const std::string gone = PortableFromNative(temp().path() / "gone.png");
  EXPECT_FALSE(ImportCustomPicture(kind, gone, folder + "gone.png", host));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("gone.png"), std::string::npos) << messages[0];
  EXPECT_FALSE(std::filesystem::exists(Native(folder + "gone.png")));

  // The target's folder is a file: the write fails.
  const std::filesystem::path source = temp().path() / "mulc.png";
  WriteBytes(source, WizardPictureBytes(20, 20));
  WriteBytes(Native(folder + "blocked"), "a file");
  EXPECT_FALSE(
      ImportCustomPicture(kind, PortableFromNative(source), folder + "blocked\\mulc.png", host));
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_TRUE(log.Untouched());
  EXPECT_EQ(GetPropTemplate(kPhotoRegionTypeId)[1].value, "data\\region\\bark_pine.dds");
}

// The remembered kind opens the kind page; an area material becomes the default of new photo
// areas and their tool is chosen. Kinds out of range start on the background photo.
TEST_F(PictureImportWizardTest, TheRememberedKindSetsTheCreationDefaultAndTool) {
  const struct {
    int stored;
    int kind;
  } cases[] = {{4, 4}, {7, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    log = {};
    messages.clear();
    profile_->WriteInt("Settings", PictureImportWizard::kKindProfileValue, c.stored);
    const std::filesystem::path source =
        temp().path() / ("bark" + std::to_string(c.stored) + ".png");
    WriteBytes(source, WizardPictureBytes(32, 32));
    kit::Script script;
    script.File(Pick(source));
    ASSERT_TRUE(RunThrough());
    const std::string target =
        GetCustomPictureFolder(c.kind) + "bark" + std::to_string(c.stored) + ".png";
    EXPECT_TRUE(std::filesystem::exists(Native(target)));
    ASSERT_EQ(log.replaced.size(), 1u);
    EXPECT_EQ(log.replaced[0], MakeRelativeDataPath(target));
    EXPECT_EQ(profile_->GetInt("Settings", PictureImportWizard::kKindProfileValue, -5), c.kind);
    if (c.kind == 4) {
      EXPECT_EQ(GetPropValueText(GetPropTemplate(kPhotoRegionTypeId), 13),
                MakeRelativeDataPath(target));
      EXPECT_EQ(log.tools, std::vector<int>{146});
      EXPECT_TRUE(messages.empty());
    }
  }
}

// A name outside the kind's folder is refused until one inside it (in any letter case) is given.
// The first name proposed for a copy: the picture's own name, cleaned of what a library name
// cannot hold, numbered past every name the folder already has, whatever its case (the
// library finds its files without regard to case, so "rose.jpg" would reach "Rose.jpg").
TEST_F(PictureImportWizardTest, TheProposedNameIsFreeInTheLibraryWithoutRegardToCase) {
  const std::string folder = GetCustomPictureFolder(1);
  for (const char* existing : {"Rose.jpg", "pond.png", "pond_2.png", "deck.png"})
    WriteBytes(Native(folder + existing), WizardPictureBytes(4, 4));
  struct Case {
    const char* source;  // the picture's file name, outside the library
    const char* proposed;
  } const cases[] = {
      {"lilies.png", "lilies.png"}, {"pond.png", "pond_3.png"},
      {"deck.jpg", "deck.jpg"},  // another extension is another file
      {"rose.jpg", "rose_2.jpg"},   {"ROSE.JPG", "ROSE_2.JPG"},
      {"what?.png", "what.png"},    {" border .png", "border.png"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path source = temp().path() / "pictures" / c.source;
    EXPECT_EQ(ProposeCustomPictureName(PortableFromNative(source), folder), folder + c.proposed)
        << c.source;
  }
}

TEST_F(PictureImportWizardTest, TheCopyMustLieInTheKindsFolder) {
  const std::filesystem::path source = temp().path() / "dum.png";
  WriteBytes(source, WizardPictureBytes(16, 16));
  const std::filesystem::path folder = Native(GetCustomPictureFolder(0));
  kit::Script script;
  script.File(Pick(source));
  script.File(Pick(temp().path() / "elsewhere.tga"));
  script.File(Pick(folder / "Predni.tga"));
  ASSERT_TRUE(RunThrough([](WizardPage& page) {
    if (auto* target = dynamic_cast<PicWizPage4*>(&page)) target->ChooseTarget();
  }));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], FormatMessageById(PictureImportWizard::kWrongFolderString,
                                           NativeDisplayPath(GetCustomPictureFolder(0))));
  EXPECT_EQ(settings.BackPicTex, "Custom Data\\picture2\\background\\Custom\\Predni.png")
      << "the copy keeps the picture's own format in its name";
}

// Cancel on any page, or giving up the picture's choice, ends the wizard with nothing copied
// and the design as it was.
TEST_F(PictureImportWizardTest, CancelOnEveryPageLeavesTheDesignUnchanged) {
  const std::filesystem::path source = temp().path() / "vecer.png";
  WriteBytes(source, WizardPictureBytes(16, 16));
  WriteBytes(temp().path() / "notes.png", "no picture");
  settings.BackPicTex = "data\\default\\default_backpicture.jpg";
  for (int nexts = 0; nexts <= 4; ++nexts) {
    SCOPED_TRACE(nexts);
    messages.clear();
    kit::Script script;
    if (nexts >= 2) script.File(Pick(source));  // the picture page asks for its picture
    answers = {kAnswerYes};
    kit::OnNextModal([&](platform::Dialog& d) {
      for (int i = 0; i < nexts; ++i) Press(d, WizardDialog::kNextId);
      Press(d, platform::kIdCancel);
    });
    EXPECT_FALSE(PictureImportWizard::Run(host));
    EXPECT_EQ(messages.size(), nexts == 0 ? 0u : 1u) << "past the first page it asks first";
  }
  // The picture page's own question: an unreadable file is refused, then the choice is given up.
  messages.clear();
  kit::Script script;
  script.File(Pick(temp().path() / "notes.png"));
  script.File(platform::FileDialogAnswer{});
  answers = {kAnswerOk, kAnswerYes};
  kit::OnNextModal([&](platform::Dialog& d) {
    Press(d, WizardDialog::kNextId);
    Press(d, WizardDialog::kNextId);
  });
  EXPECT_FALSE(PictureImportWizard::Run(host));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("notes.png"), std::string::npos);
  EXPECT_EQ(messages[1], GetResString(6168));

  EXPECT_EQ(settings.BackPicTex, "data\\default\\default_backpicture.jpg");
  EXPECT_TRUE(log.Untouched());
  std::error_code error;
  EXPECT_FALSE(std::filesystem::exists(Native(GetCustomPictureFolder(0)) / "vecer.png", error));
}

// A plant picture is described on the way: its description lies beside the copy and the
// photo plant tool places it next.
TEST_F(PictureImportWizardTest, APlantPictureIsDescribedBesideItsCopy) {
  profile_->WriteInt("Settings", PictureImportWizard::kKindProfileValue, kPlantPictureKind);
  const std::filesystem::path source = temp().path() / "šalvěj.png";
  WriteBytes(source, WizardPictureBytes(16, 32));
  kit::Script script;
  script.File(Pick(source));
  std::vector<int> pages;
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* wizard = dynamic_cast<WizardDialog*>(&d);
    ASSERT_NE(wizard, nullptr);
    for (int i = 0; i < 5 && wizard->ActivePage(); ++i) {
      pages.push_back(wizard->ActivePage()->pageId);
      if (auto* info = dynamic_cast<PlantInfoWizPage*>(wizard->ActivePage())) {
        EXPECT_EQ(info->commonName, "šalvěj");
        info->ItemWnd(PlantInfoWizPage::kBotanicalId)->SetText("Salvia officinalis");
      }
      Press(d, WizardDialog::kNextId);
    }
    if (wizard->ActivePage()) pages.push_back(wizard->ActivePage()->pageId);
    Press(d, WizardDialog::kFinishId);
  });
  ASSERT_TRUE(PictureImportWizard::Run(host));
  EXPECT_EQ(pages, (std::vector<int>{4037, 4038, 4039, 2219, 4035, 2220}));
  const std::string target = GetCustomPictureFolder(kPlantPictureKind) + "šalvěj.png";
  const PlantInfo read(target);
  EXPECT_EQ(read.commonName, "šalvěj");
  EXPECT_EQ(read.botanicalName, "Salvia officinalis");
  EXPECT_EQ(read.zones, "1,2,3,4,5,6,7,8,9,10,11") << "the import's zones: all at first";
  EXPECT_EQ(log.tools, std::vector<int>{142});
  EXPECT_EQ(profile_->GetString("Settings", PlantInfoWizPage::kZonesSetting, ""),
            "1,2,3,4,5,6,7,8,9,10,11")
      << "remembered for the next import";
}

// A picture of the photos' custom folder becomes the default of the photo pictures and of the
// cut-out pictures standing in the scene, whose library holds that folder.
TEST_F(PictureImportWizardTest, AnOtherPhotoBecomesTheDefaultOfBothPictureKinds) {
  for (const int32_t typeId : {kPhotoPictureTypeId, kPictureTypeId}) {
    std::vector<Prop>& props = GetPropTemplate(typeId);
    props.clear();
    props.push_back(Prop(13, "data\\picture\\dog6.tga", Prop::kTexture));
  }
  const std::string path = GetCustomPictureFolder(2) + "rex.tga";
  SetCustomPictureDefault(2, path);
  for (const int32_t typeId : {kPhotoPictureTypeId, kPictureTypeId})
    EXPECT_EQ(GetPropValueText(GetPropTemplate(typeId), 13), MakeRelativeDataPath(path)) << typeId;
  // Accessory textures change no default.
  SetCustomPictureDefault(1, GetCustomPictureFolder(1) + "bark.tga");
  EXPECT_EQ(GetPropValueText(GetPropTemplate(kPictureTypeId), 13), MakeRelativeDataPath(path));
  for (const int32_t typeId : {kPhotoPictureTypeId, kPictureTypeId}) GetPropTemplate(typeId).clear();
}

}  // namespace
}  // namespace caldrix::test
