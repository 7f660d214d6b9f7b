#include "accessories/modelcreationwizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "accessories/buildingdetailwizpage.h"
#include "accessories/registertypes.h"
#include "foundation/text/stringtable.h"
#include "library/artbrowser.h"
#include "materials/familyfixture.h"
#include "models/modelcache.h"
#include "models/modeltest.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/filekinds.h"
#include "persist/nativepath.h"
#include "platform/dialogids.h"
#include "platform/filedialog.h"
#include "platform/input.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"
#include "ui/checkbox.h"
#include "ui/combobox.h"
#include "ui/objectcombobox.h"
#include "ui/wizarddialog.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;
namespace kit = platform::testkit;

constexpr const char* kBenchModel = "data\\accessory\\bench.cxm";
constexpr const char* kPotModel = "data\\accessory\\pot.cxm";

// The model creation wizard over a design with two accessories (a bench of oak and a pot of
// clay) and an undo list, a small model cache in the test's program folder, the wizard's
// page layouts and a message box that records what it was told.
class ModelCreationWizardTest : public FamilyTest<&RegisterAccessories, ModelLibrary> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    for (int id : {WizardDialog::kTemplateId, ModelCreationWizPage1::kTemplateId,
                   ModelCreationWizPage2::kTemplateId, ModelCreationWizPage3::kTemplateId,
                   ModelCreationWizPage4::kTemplateId, ArtBrowser::kTemplateId,
                   BuildingDetailWizPage::kTemplateId}) {
      const std::string name = "data/ui/resources/dialog_" + std::to_string(id) + ".rc";
      Put(name, TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/" + name));
    }
    SetDefaultFolder(kFolderCustomData, userData() + "Custom Data\\");
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      instances.push_back(std::make_unique<Model>(MakeRelativeDataPath(path)));
      instances.back()->CopyFrom(*Source(path));
      return instances.back().get();
    };
    SetModelCacheHooks(hooks);
    SaveBlock(kBenchModel, {40, 20, 10}, "oak", 0.6f);
    SaveBlock(kPotModel, {10, 12, 10}, "clay", 0.9f);

    scene = std::make_unique<Scene>(table.AllocHandle(), &sceneHost);
    SetSceneServices(scene.get());
    cmdServices = std::make_unique<SceneCmdServices>(*scene);
    SetCmdServices(cmdServices.get());
    profile = std::make_unique<platform::Profile>(temp().path() / "profile.ini");
    SetAppProfile(profile.get());
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      if (answers.empty()) return static_cast<int>(kAnswerOk);
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    bench = Place(kBenchModel, {100, 0, 200});
    pot = Place(kPotModel, {160, 0, 200});
    host.scene = scene.get();
    host.modelSaved = [this](int kind, const std::string& path) { saved.push_back({kind, path}); };
  }
  void TearDown() override {
    SetMessagePresenter({});
    SetAppProfile(nullptr);
    undo.Clear();
    const std::vector<Object*> left = scene->Objects().UpdateOrder();
    for (Object* object : left) {
      scene->RemoveObject(object);
      table.QueueDelete(object);
    }
    SetCmdServices(nullptr);
    cmdServices.reset();
    SetSceneServices(&services);
    scene.reset();
    table.FlushDeletes();
    SetModelCacheHooks({});
    instances.clear();
    sources.clear();
    FamilyTest::TearDown();
  }

  static Model* Source(std::string_view path) {
    auto& slot = sources[MakeRelativeDataPath(path)];
    if (!slot) {
      slot = std::make_unique<Model>(MakeRelativeDataPath(path));
      slot->Load();
    }
    return slot.get();
  }
  // A block from (0, 0, 0) to `extent`: a quad at its foot and one at its top (4 triangles).
  static void SaveBlock(const std::string& path, const Point3& extent, const std::string& wood,
                        float red) {
    Model model(path);
    auto root = Part("", &model);
    auto body = Part("body", &model);
    body->AddMesh(Quad(NamedMaterial(wood, red), 0));
    body->AddMesh(Quad(NamedMaterial(wood, red), 1));
    body->local.ScaleXYZ(extent.x, extent.y, extent.z);
    root->AddChild(std::move(body));
    model.SetRootPart(std::move(root));
    ASSERT_TRUE(model.SaveToFile(path, nullptr));
  }
  Accessory* Place(const char* path, const Point3& at) {
    auto* accessory = static_cast<Accessory*>(table.CreateObject(Accessory::TypeId));
    accessory->Setup(path, at, {0, 0, 0}, {0, 0, 0}, 0, false, false, true);
    scene->AddObject(accessory);
    accessory->Update();
    return accessory;
  }
  std::vector<Object*> InScene() const { return scene->Objects().UpdateOrder(); }
  fs::path Native(const std::string& path) const {
    return NativeFromPortable(GetFullDataPath(path)).value_or(fs::path());
  }
  static platform::FileDialogAnswer Pick(const fs::path& file) {
    return platform::FileDialogAnswer{true, file, 0};
  }
  static void Press(platform::Dialog& dialog, int id) {
    kit::Click(*dialog.ItemWnd(id), {5, 5});
    kit::Pump();
  }
  static void ChooseKind(WizardPage& page, int kind) {
    auto* kindPage = dynamic_cast<ModelCreationWizPage2*>(&page);
    ASSERT_NE(kindPage, nullptr);
    ASSERT_NE(kindPage->combo(), nullptr);
    kindPage->combo()->SetCurSel(kind);
  }
  // Next through the pages (`onPage` runs on each shown page first; the file page asks for
  // the file's name), then Finish; Cancel (answered Yes) when the wizard is still open then.
  bool RunThrough(const std::function<void(WizardPage&)>& onPage) {
    kit::OnNextModal([&](platform::Dialog& d) {
      auto* wizard = dynamic_cast<WizardDialog*>(&d);
      ASSERT_NE(wizard, nullptr);
      auto ended = [&d] { return !d.IsVisible(); };
      for (int i = 0; i < 3; ++i) {
        WizardPage& page = *wizard->ActivePage();
        onPage(page);
        if (auto* target = dynamic_cast<ModelCreationWizPage3*>(&page)) target->Browse();
        Press(d, WizardDialog::kNextId);
        if (ended()) return;
      }
      onPage(*wizard->ActivePage());
      Press(d, WizardDialog::kFinishId);
      if (ended()) return;
      answers.push_back(kAnswerYes);
      Press(d, platform::kIdCancel);
    });
    return ModelCreationWizard::Run(host);
  }
  // Ticks "Delete selected objects".
  static void DeleteSelected(WizardPage& page) {
    auto* box = page.Item<Checkbox>(ModelCreationWizPage4::kDeleteSelectedId);
    ASSERT_NE(box, nullptr);
    box->SetChecked(true);
  }
  std::unique_ptr<Model> LoadSaved(const std::string& path) {
    auto model = std::make_unique<Model>(MakeRelativeDataPath(path));
    model->Load();
    return model;
  }

  struct Saved {
    int kind;
    std::string path;
  };

  inline static std::map<std::string, std::unique_ptr<Model>> sources;
  inline static std::vector<std::unique_ptr<Model>> instances;
  UndoList undo;
  CommandSceneHost sceneHost{undo};
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneCmdServices> cmdServices;
  std::unique_ptr<platform::Profile> profile;
  ModelWizardHost host;
  Accessory* bench = nullptr;
  Accessory* pot = nullptr;
  std::vector<Saved> saved;
  std::vector<std::string> messages;
  std::deque<int> answers;
};

// Two selected accessories become one model of the user's library: both their triangles and
// materials, set down at the origin; with "Delete selected objects" they go as one undoable
// step, and Undo brings them back while the model file stays.
TEST_F(ModelCreationWizardTest, TwoSelectedObjectsBecomeOneLibraryModel) {
  scene->SelectObjects({bench, pot});
  kit::Script script;
  script.File(Pick(Native(GetCustomModelFolder(0)) / "garden set.cxm"));
  ASSERT_TRUE(RunThrough([](WizardPage& page) {
    if (page.pageId == ModelCreationWizPage2::kTemplateId) ChooseKind(page, 0);
    if (page.pageId == ModelCreationWizPage4::kTemplateId) DeleteSelected(page);
  }));
  EXPECT_TRUE(messages.empty()) << messages.front();
  const std::string target = GetCustomModelFolder(0) + "garden set.cxm";
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].kind, 0);
  EXPECT_EQ(saved[0].path, MakeRelativeDataPath(target));
  EXPECT_EQ(profile->GetInt("Settings", "ModelCrWizardType", -7), 0);

  auto model = LoadSaved(target);
  ASSERT_TRUE(IsModelFileLoaded(*model));
  EXPECT_EQ(model->Root()->CountTriangles(), 8);
  std::vector<Mesh*> meshes;
  model->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  std::vector<std::string> materials;
  for (Mesh* mesh : meshes) materials.push_back(mesh->GetMaterial()->name);
  std::sort(materials.begin(), materials.end());
  materials.erase(std::unique(materials.begin(), materials.end()), materials.end());
  EXPECT_EQ(materials, (std::vector<std::string>{"clay", "oak"}));
  // From the bench's left edge to the pot's right one, centred on the origin, standing on 0.
  const Box3 box = model->GetBounds();
  const float width = box.maxX - box.minX;
  EXPECT_NEAR(box.minX, -width / 2, 1e-3);
  EXPECT_NEAR(box.minZ + box.maxZ, 0, 1e-3);
  EXPECT_NEAR(box.minY, 0, 1e-3);
  EXPECT_NEAR(box.maxY, 20, 1e-3);

  EXPECT_TRUE(InScene().empty());
  EXPECT_EQ(profile->GetInt("Settings", "ModelWizardDeleteOld", 0), 1);
  undo.Undo();
  EXPECT_EQ(InScene().size(), 2u);
  EXPECT_TRUE(fs::exists(Native(target)));

  // The accessories' library browser lists it among the user's own models, and it places.
  ArtBrowser browser(nullptr, {kFileKindModel}, {}, {"data\\accessory\\"}, "Accessories", 8801);
  std::vector<std::string> paths;
  std::vector<std::string> names;
  browser.GetItems(paths, names);
  EXPECT_NE(std::find_if(paths.begin(), paths.end(),
                         [&](const std::string& path) {
                           return platform::EqualsNoCase(path, GetFullDataPath(target));
                         }),
            paths.end())
      << testing::PrintToString(paths);
  Accessory* placed = Place(saved[0].path.c_str(), {500, 0, 500});
  ASSERT_NE(placed->model(), nullptr);
  EXPECT_EQ(placed->GetModelPath(), MakeRelativeDataPath(target));
  EXPECT_EQ(placed->model()->Root()->CountTriangles(), 8);
  EXPECT_NEAR(placed->GetBox3().maxY - placed->GetBox3().minY, 20, 1e-3);
}

// The kind decides the folder; no choice makes a 3D accessory in the accessory folder, and
// the next run starts again without a choice.
TEST_F(ModelCreationWizardTest, TheKindChoosesTheFolder) {
  struct Case {
    int remembered;
    int chosen;  // -2: leave the box as it opened
    int kind;
    std::string file;
  } cases[] = {
      {1, -2, 1, "lamp.cxm"},
      {7, -2, -1, "stand.cxm"},
      {-1, -1, -1, "stool.cxm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    profile->WriteInt("Settings", "ModelCrWizardType", c.remembered);
    scene->SelectObjects({bench});
    saved.clear();
    kit::Script script;
    script.File(Pick(Native(GetCustomModelFolder(c.kind)) / c.file));
    ASSERT_TRUE(RunThrough([&](WizardPage& page) {
      if (page.pageId == ModelCreationWizPage2::kTemplateId && c.chosen != -2)
        ChooseKind(page, c.chosen);
    }));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].kind, c.kind);
    EXPECT_TRUE(fs::exists(Native(GetCustomModelFolder(c.kind)) / c.file));
    EXPECT_EQ(profile->GetInt("Settings", "ModelCrWizardType", -7), c.kind);
    // Nothing deleted without the choice.
    EXPECT_EQ(InScene().size(), 2u);
  }
  EXPECT_EQ(GetCustomModelFolder(1), GetCustomDataFolder() + "light\\Custom\\");
  EXPECT_EQ(GetCustomModelFolder(-1), GetCustomDataFolder() + "accessory\\Custom\\");
}

// A selection of exactly the allowed number of triangles passes; one triangle more ends the
// wizard with the counts and makes nothing.
TEST_F(ModelCreationWizardTest, ASelectionAboveTheTriangleLimitEndsTheWizard) {
  scene->SelectObjects({bench, pot});
  for (int limit : {8, 7}) {
    SCOPED_TRACE(limit);
    Put("options.ini", "[Options]\nMaxCustomModelTris=" + std::to_string(limit) + "\n");
    messages.clear();
    saved.clear();
    kit::Script script;
    if (limit == 8) script.File(Pick(Native(GetCustomModelFolder(0)) / "set8.cxm"));
    const bool finished = RunThrough([](WizardPage& page) {
      if (page.pageId == ModelCreationWizPage2::kTemplateId) ChooseKind(page, 0);
    });
    EXPECT_EQ(finished, limit == 8);
    EXPECT_EQ(saved.size(), limit == 8 ? 1u : 0u);
    if (limit == 7) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], FormatWizardText(ModelCreationWizard::kTooComplexString, {"8", "7"}));
    }
  }
}

// The file page: a file outside the kind's folder is refused with the folder named; Back
// forgets the name, so Next waits for a new one.
TEST_F(ModelCreationWizardTest, TheFileMustLieInTheKindsFolderAndBackForgetsIt) {
  scene->SelectObjects({bench});
  const fs::path folder = Native(GetCustomModelFolder(0));
  kit::Script script;
  script.File(Pick(temp().path() / "elsewhere.cxm"));
  script.File(Pick(folder / "bench copy.cxm"));
  std::string afterBack = "unset";
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* wizard = dynamic_cast<WizardDialog*>(&d);
    Press(d, WizardDialog::kNextId);
    ChooseKind(*wizard->ActivePage(), 0);
    Press(d, WizardDialog::kNextId);
    auto* page = dynamic_cast<ModelCreationWizPage3*>(wizard->ActivePage());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(d.ItemWnd(WizardDialog::kNextId)->IsEnabled());
    page->Browse();
    EXPECT_EQ(page->target(), GetFullDataPath(GetCustomModelFolder(0) + "bench copy.cxm"));
    EXPECT_TRUE(d.ItemWnd(WizardDialog::kNextId)->IsEnabled());
    Press(d, WizardDialog::kBackId);
    Press(d, WizardDialog::kNextId);
    afterBack = page->target();
    Press(d, WizardDialog::kNextId);  // refused: no name
    EXPECT_EQ(wizard->ActivePage(), page);
    Press(d, platform::kIdCancel);
  });
  answers = {kAnswerOk, kAnswerYes};
  EXPECT_FALSE(ModelCreationWizard::Run(host));
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0], FormatWizardText(6570, {NativeDisplayPath(GetCustomModelFolder(0))}));
  EXPECT_EQ(afterBack, "");
  EXPECT_TRUE(saved.empty());
}

// Finish with nothing to make a model from, or onto a file that cannot be written (a folder
// took its name after it was chosen): the user is told, the wizard stays open, nothing is
// written and the design keeps its objects.
TEST_F(ModelCreationWizardTest, AFinishThatCannotMakeTheModelKeepsTheWizardOpen) {
  const fs::path folder = Native(GetCustomModelFolder(0));
  struct Case {
    const char* file;
    bool select;
  } cases[] = {{"nothing.cxm", false}, {"taken.cxm", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    scene->ClearSelection();
    if (c.select) scene->SelectObjects({bench, pot});
    messages.clear();
    kit::Script script;
    script.File(Pick(folder / c.file));
    EXPECT_FALSE(RunThrough([&](WizardPage& page) {
      if (page.pageId == ModelCreationWizPage2::kTemplateId) ChooseKind(page, 0);
      if (page.pageId == ModelCreationWizPage4::kTemplateId) {
        DeleteSelected(page);
        if (c.select) fs::create_directories(folder / c.file);
      }
    }));
    // Told why, then asked whether to give up.
    ASSERT_EQ(messages.size(), 2u);
    if (!c.select) {
      EXPECT_EQ(messages[0], GetResString(31905));
    }
    EXPECT_EQ(messages[1], GetResString(6168));
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(InScene().size(), 2u);
    EXPECT_FALSE(fs::is_regular_file(folder / c.file));
    EXPECT_EQ(undo.Count(), 0);
  }
}

// A house detail is asked how it attaches, starting from the mode chosen last time; the
// choice is remembered and written into the new model's description. Other kinds skip the
// page.
TEST_F(ModelCreationWizardTest, AHouseDetailIsAskedHowItAttaches) {
  profile->WriteInt("Settings", BuildingDetailWizPage::kSetting, 3);
  scene->SelectObjects({bench});
  kit::Script script;
  script.File(Pick(Native(GetCustomModelFolder(kModelKindBuildingDetail)) / "corbel.cxm"));
  std::vector<int> shown;
  int opened = -1;
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* wizard = dynamic_cast<WizardDialog*>(&d);
    ASSERT_NE(wizard, nullptr);
    for (int i = 0; i < 5 && d.IsVisible(); ++i) {
      WizardPage& page = *wizard->ActivePage();
      shown.push_back(page.pageId);
      if (page.pageId == ModelCreationWizPage2::kTemplateId) ChooseKind(page, kModelKindBuildingDetail);
      if (auto* attach = dynamic_cast<BuildingDetailWizPage*>(&page); attach && attach->list()) {
        opened = attach->list()->CurSel();
        attach->list()->SetCurSel(4);
      }
      if (auto* target = dynamic_cast<ModelCreationWizPage3*>(&page)) target->Browse();
      Press(d, page.pageId == ModelCreationWizPage4::kTemplateId ? WizardDialog::kFinishId : WizardDialog::kNextId);
    }
  });
  ASSERT_TRUE(ModelCreationWizard::Run(host));
  EXPECT_EQ(shown, (std::vector<int>{ModelCreationWizPage1::kTemplateId, ModelCreationWizPage2::kTemplateId,
                                     BuildingDetailWizPage::kTemplateId, ModelCreationWizPage3::kTemplateId,
                                     ModelCreationWizPage4::kTemplateId}));
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(profile->GetInt("Settings", BuildingDetailWizPage::kSetting, -1), 4);
  const fs::path file = Native(GetCustomModelFolder(kModelKindBuildingDetail)) / "corbel.cxm";
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(fs::exists(fs::path(file).replace_extension(".inf")));
  EXPECT_EQ(BuildingDetailWizPage::TypeOfAttach(4), "Upright");
}

// On the attach page Tab and Enter are the wizard's: Tab leaves the list for the wizard's own
// buttons, Enter neither ends the wizard nor leaves the page; the choice made in the list is
// what Next keeps.
TEST_F(ModelCreationWizardTest, TabAndEnterOnTheAttachPageAreTheWizards) {
  profile->WriteInt("Settings", BuildingDetailWizPage::kSetting, 0);
  scene->SelectObjects({bench});
  std::vector<int> shown;
  bool tabReachedAButton = false;
  bool enterKeptThePage = false;
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* wizard = dynamic_cast<WizardDialog*>(&d);
    ASSERT_NE(wizard, nullptr);
    for (int i = 0; i < 4 && d.IsVisible(); ++i) {
      WizardPage& page = *wizard->ActivePage();
      shown.push_back(page.pageId);
      if (page.pageId == ModelCreationWizPage2::kTemplateId)
        ChooseKind(page, kModelKindBuildingDetail);
      auto* attach = dynamic_cast<BuildingDetailWizPage*>(&page);
      if (!attach || !attach->list()) {
        Press(d, WizardDialog::kNextId);
        continue;
      }
      attach->list()->SetCurSel(2);
      attach->list()->SetFocus();
      kit::Key(platform::Vk::kTab);
      kit::Pump();
      platform::Wnd* focus = platform::FocusWnd();
      for (int id : std::vector<int>{WizardDialog::kHelpId, WizardDialog::kBackId,
                                     WizardDialog::kNextId, platform::kIdCancel})
        tabReachedAButton = tabReachedAButton || (focus && focus == d.ItemWnd(id));
      attach->list()->SetFocus();
      kit::Key(platform::Vk::kReturn);
      kit::Pump();
      enterKeptThePage =
          d.IsVisible() && wizard->ActivePage() == &page && attach->list()->CurSel() == 2;
      Press(d, WizardDialog::kNextId);
      shown.push_back(wizard->ActivePage()->pageId);
      break;
    }
    if (d.IsVisible()) Press(d, platform::kIdCancel);
  });
  answers.push_back(kAnswerYes);
  ModelCreationWizard::Run(host);
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown[2], BuildingDetailWizPage::kTemplateId);
  EXPECT_EQ(shown[3], ModelCreationWizPage3::kTemplateId);
  EXPECT_TRUE(tabReachedAButton);
  EXPECT_TRUE(enterKeptThePage);
  EXPECT_EQ(profile->GetInt("Settings", BuildingDetailWizPage::kSetting, -1), 2);
}

}  // namespace
}  // namespace caldrix::test
