// The dialogs of the developer sweeps, driven as the user would, and a sweep over a design.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "app/devtools/createtestaccessorydlg.h"
#include "app/devtools/createtesthdplantsdlg.h"
#include "app/devtools/createtestobjdlg.h"
#include "app/devtools/devcommands.h"
#include "app/devtools/librarysweep.h"
#include "app/programsession.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "persist/appservices.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantvariants.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "solids/textobj.h"
#include "support/tempdir.h"
#include "ui/radiobutton.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// Gives a test a started program session and a profile file of its own in a temporary folder. The
// profile is installed globally, which is where the dialogs read and write their remembered
// values, so a test can plant values before a dialog is made and read them back after it closes.
class TestObjectDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a
    // started session.
    ASSERT_TRUE(session_.Start(CALDRIX_SOURCE_DIR, false));
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
  }
  // The global pointer is cleared while the profile still exists, as the member is destroyed after
  // this.
  void TearDown() override { SetAppProfile(nullptr); }

  // An empty profile in place of the current one.
  void FreshProfile() {
    // The old profile is taken out of use before the assignment below destroys it. The counter
    // gives every replacement a new file name, profile1.ini, profile2.ini and so on, so no value
    // from an earlier case is read back.
    SetAppProfile(nullptr);
    profile_ = std::make_unique<platform::Profile>(
        temp_.path() / ("profile" + std::to_string(++profiles_) + ".ini"));
    SetAppProfile(profile_.get());
  }

  // Writes what a dialog for this type would have remembered. A value of 1 for "All" stands for
  // all items and 0 for a range, the reverse of the dialog's rangeMode.
  void Remember(const std::string& type, int start, int end, int all) {
    profile_->WriteInt("Settings", "TESTDLG_" + type + "_Start", start);
    profile_->WriteInt("Settings", "TESTDLG_" + type + "_End", end);
    profile_->WriteInt("Settings", "TESTDLG_" + type + "_All", all);
  }
  // Returns -1 for a key that is absent, which the tests use to show that nothing was written.
  int Stored(const std::string& key) const { return profile_->GetInt("Settings", key, -1); }

  test::TempDir temp_;
  ProgramSession session_;
  std::unique_ptr<platform::Profile> profile_;
  int profiles_ = 0;
};

TEST_F(TestObjectDialogsTest, TheRememberedRangeIsClampedToTheList) {
  struct Case {
    const char* name;
    int start, end, all;  // remembered; all -1: nothing remembered
    uint32_t count;
    int wantStart, wantEnd, wantMode;
  };
  // In the first case the list has indices 0 to 9. The start of 12 comes down to 9, and the end of
  // 3, which would then lie before the start, comes out as 9 too. A start of -4 comes up to 0 and
  // leaves the end of 2 alone.
  const Case cases[] = {
      {"past the end in range mode", 12, 3, 0, 10, 9, 9, 1},
      {"all items whatever is remembered", 12, 3, 1, 10, 0, 9, 0},
      {"first use proposes all", 0, 0, -1, 10, 0, 9, 0},
      {"a negative start", -4, 2, 0, 10, 0, 2, 1},
      {"inside the list", 3, 5, 0, 10, 3, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshProfile();
    if (c.all >= 0) Remember("Door", c.start, c.end, c.all);
    const CreateTestObjDlg dialog("Door", c.count);
    EXPECT_EQ(dialog.startIndex, c.wantStart);
    EXPECT_EQ(dialog.endIndex, c.wantEnd);
    EXPECT_EQ(dialog.rangeMode, c.wantMode);
  }
  // Each kind keeps its own choice.
  FreshProfile();
  // The type name is part of the key, so the values for "Door" must not show up in the dialog for
  // "Window", which proposes all of its 10 items.
  Remember("Door", 2, 4, 0);
  const CreateTestObjDlg window("Window", 10);
  EXPECT_EQ(window.rangeMode, 0);
  EXPECT_EQ(window.endIndex, 9);
}

TEST_F(TestObjectDialogsTest, ChoosingARangeEnablesTheIndicesAndOkStoresThem) {
  CreateTestObjDlg dialog("Door", 10);
  // The callback is registered before DoModal because that call blocks until the dialog closes.
  // The callback runs while the dialog is open and has to close it itself, here with OK.
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_EQ(d.Text(), "Create Door Objects");
    EXPECT_EQ(d.ItemWnd(CreateTestObjDlg::kAllId)->Text(), "Create all 10");
    auto* start = d.Item<platform::EditBox>(CreateTestObjDlg::kStartId);
    auto* end = d.Item<platform::EditBox>(CreateTestObjDlg::kEndId);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsEnabled());
    auto* range = d.Item<RadioButton>(CreateTestObjDlg::kRangeId);
    const platform::Rect r = d.ItemRect(CreateTestObjDlg::kRangeId);
    // A simulated click is used instead of setting the choice directly, so the button's own
    // handling has to enable the edit boxes.
    kit::Click(*range, {4, r.Height() / 2});
    kit::Pump();
    EXPECT_TRUE(start->IsEnabled());
    start->SetText("3");
    end->SetText("5");
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(dialog.startIndex, 3);
  EXPECT_EQ(dialog.endIndex, 5);
  EXPECT_EQ(Stored("TESTDLG_Door_Start"), 3);
  EXPECT_EQ(Stored("TESTDLG_Door_End"), 5);
  EXPECT_EQ(Stored("TESTDLG_Door_All"), 0);
}

TEST_F(TestObjectDialogsTest, CancelStoresNothing) {
  CreateTestObjDlg dialog("Door", 10);
  kit::OnNextModal([](platform::Dialog& d) {
    // Selects the range choice through the first button of the group; index 1 corresponds to a
    // rangeMode of 1.
    d.Item<RadioButton>(CreateTestObjDlg::kAllId)->SelectIndex(1);
    d.Item<platform::EditBox>(CreateTestObjDlg::kStartId)->SetText("4");
    kit::Key(platform::Vk::kEscape);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  // The profile is new for this test, so -1 means that Cancel left the keys unwritten.
  EXPECT_EQ(Stored("TESTDLG_Door_Start"), -1);
  EXPECT_EQ(Stored("TESTDLG_Door_All"), -1);
}

TEST_F(TestObjectDialogsTest, TreeSeedNumbersAreTakenAsTyped) {
  CreateTestHDPlantsDlg dialog("27 seeds, IDs 0 (apple) to 26 (willow_weeping)");
  EXPECT_EQ(dialog.startNumber, 0);
  EXPECT_EQ(dialog.endNumber, 0);
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_EQ(d.Text(), "Vytvořit stromy ze semen");
    EXPECT_EQ(d.ItemWnd(CreateTestHDPlantsDlg::kSeedsTextId)->Text(),
              "27 seeds, IDs 0 (apple) to 26 (willow_weeping)");
    EXPECT_EQ(d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kStartId)->Text(), "0");
    // 40 lies past the last seed and the end lies before the start. Unlike the object dialog, this
    // one must neither clamp nor swap the numbers.
    d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kStartId)->SetText("40");
    d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kEndId)->SetText("10");
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(dialog.startNumber, 40);
  EXPECT_EQ(dialog.endNumber, 10);
  EXPECT_EQ(Stored("TESTDLG_HDPLANT_Start"), 40);
  // A second dialog, made without a seed text, picks up the end number that OK stored.
  EXPECT_EQ(CreateTestHDPlantsDlg().endNumber, 10);
}

// Seeds named by number keep it; named seeds (all of ours) are numbered on alphabetically, so
// the dialog's range picks them one by one instead of every seed reading as 0.
TEST(TreeSeedNumbersTest, NamedSeedsAreNumberedAfterTheNumberedOnes) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::pair<int32_t, std::string>> want;
  };
  // In the second case 007 and 12 are read as 7 and 12. The highest is 12, so the named seeds go
  // on from 13: "12a" counts as a name because it is not digits throughout, and "oak" follows as
  // 14. The order of the input files does not matter.
  const Case cases[] = {
      {"named only, from 0 in alphabetical order",
       {"data\\hdplant\\form\\oak.hdt", "data\\hdplant\\form\\Ash.hdt",
        "data\\hdplant\\form\\maple.hdt"},
       {{0, "data\\hdplant\\form\\Ash.hdt"},
        {1, "data\\hdplant\\form\\maple.hdt"},
        {2, "data\\hdplant\\form\\oak.hdt"}}},
      {"numbered keep their numbers, named follow the highest",
       {"data\\hdplant\\oak.hdt", "data\\hdplant\\12.hdt", "data\\hdplant\\007.hdt",
        "data\\hdplant\\12a.hdt"},
       {{7, "data\\hdplant\\007.hdt"},
        {12, "data\\hdplant\\12.hdt"},
        {13, "data\\hdplant\\12a.hdt"},
        {14, "data\\hdplant\\oak.hdt"}}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int32_t, std::string>> got;
    for (const NumberedSeed& seed : NumberTreeSeeds(c.files)) got.emplace_back(seed.number, seed.path);
    EXPECT_EQ(got, c.want);
  }
  const std::vector<NumberedSeed> seeds = NumberTreeSeeds(
      {"data\\hdplant\\b.hdt", "data\\hdplant\\a.hdt", "data\\hdplant\\c.hdt"});
  // a, b and c get the numbers 0, 1 and 2. Both ends of a range count, so 1 to 5 holds b and c,
  // while a reversed range holds nothing.
  EXPECT_EQ(CountSeedsInRange(seeds, 1, 5), 2);
  EXPECT_EQ(CountSeedsInRange(seeds, 2, 1), 0);
  EXPECT_EQ(DescribeSeedNumbers(seeds), "3 seeds, IDs 0 (a) to 2 (c)");
  EXPECT_EQ(DescribeSeedNumbers({}), "The library has no tree seeds.");
}

// The seeds' trees stand in as flat boxes of a width the test sets (depth half of it), so the
// layout can be followed without growing real trees.
float& StandInTreeWidth() {
  // The tree function is passed as a plain function and has no fixture to read from, so the width
  // lives in this static. It outlasts a test, which is why the fixture sets it again each time.
  static float width = 60.0f;
  return width;
}

// Builds two level rectangles, one on the ground and one at a height equal to the age in months,
// so the model has a volume without a real trunk. A width of 60 gives x from -30 to 30 and z from
// -15 to 15. Seed path, seasons and variation are ignored, so trees of the same age are the same
// size.
Model* StandInTree(std::string_view, float ageMonths, uint32_t, uint32_t) {
  Model* model = CreatePlantModel("tree");
  const float x = StandInTreeWidth() / 2.0f;
  const float z = x / 2.0f;
  auto part = std::make_unique<ModelPart>("trunk", model);
  for (float y : {0.0f, ageMonths}) {
    const std::vector<MeshVertex> vertices = {{{-x, y, -z}, {0, 1, 0}, 0, 0},
                                              {{x, y, -z}, {0, 1, 0}, 1, 0},
                                              {{x, y, z}, {0, 1, 0}, 1, 1},
                                              {{-x, y, z}, {0, 1, 0}, 0, 1}};
    part->AddMesh(Mesh::Create(std::make_shared<Material>(), {0, 1, 2, 0, 2, 3}, vertices));
  }
  auto root = std::make_unique<ModelPart>("", model);
  root->AddChild(std::move(part));
  model->SetRootPart(std::move(root));
  return model;
}

class TreeSeedSweepTest : public TestObjectDialogsTest {
 protected:
  void SetUp() override {
    TestObjectDialogsTest::SetUp();
    PlantModelHooks hooks;
    hooks.getTreeModel = &StandInTree;
    SetPlantModelHooks(hooks);
    StandInTreeWidth() = 60.0f;
    sweep_ = FindLibrarySweep(1199);
    ASSERT_NE(sweep_, nullptr);
    seeds_ = NumberTreeSeeds(ListSweepItems(*sweep_));
    ASSERT_GE(seeds_.size(), 3u);
    ASSERT_TRUE(PrepareTestScene(session_.design()));
  }
  void TearDown() override {
    // Plant models made with this test's tree width must not serve the next test, so the cache is
    // emptied along with removing the hook.
    GetPlantModelCache().Clear();
    SetPlantModelHooks({});
    TestObjectDialogsTest::TearDown();
  }

  // Picks the scene's objects of one type, in update order. The pointers still belong to the scene
  // and are good only while the objects stay in it.
  template <typename T>
  std::vector<T*> Made() {
    std::vector<T*> found;
    for (Object* object : session_.scene().Objects().UpdateOrder())
      if (auto* each = dynamic_cast<T*>(object)) found.push_back(each);
    return found;
  }

  // Left to right, and at each place the young plant (farther along z) first.
  static std::vector<Plant*> Sorted(std::vector<Plant*> plants) {
    std::sort(plants.begin(), plants.end(), [](Plant* a, Plant* b) {
      // Comparing x exactly is sound here because both plants of a season are given the same x.
      return a->Pos.x != b->Pos.x ? a->Pos.x < b->Pos.x : a->Pos.z > b->Pos.z;
    });
    return plants;
  }

  const LibrarySweep* sweep_ = nullptr;
  std::vector<NumberedSeed> seeds_;
};

// One seed: every season twice, the three-year-old behind the young one, each with its label
// in front of it, the seasons side by side; the age becomes the seed's remembered one.
TEST_F(TreeSeedSweepTest, OneSeedGrowsEverySeasonYoungAndAtThreeYears) {
  EXPECT_EQ(seeds_.front().number, 0);
  Box3 bounds;
  // Both ends of the range count, so 0 to 0 is one seed: 4 seasons x 2 plants = 8.
  EXPECT_EQ(FillSeedSweep(session_.scene(), seeds_, 0, 0, &bounds), 8);
  const std::vector<Plant*> plants = Sorted(Made<Plant>());
  const std::vector<Text*> labels = Made<Text>();
  ASSERT_EQ(plants.size(), 8u);
  ASSERT_EQ(labels.size(), 8u);
  const char* seasons[] = {"Winter", "Spring", "Summer", "Fall"};
  float x = 0.0f;
  for (int season = 1; season <= 4; ++season) {
    SCOPED_TRACE(season);
    // After sorting, a season takes two neighbouring entries with the young plant first; summer,
    // season 3, has entries 4 and 5.
    Plant& young = *plants[static_cast<size_t>(season - 1) * 2];
    Plant& older = *plants[static_cast<size_t>(season - 1) * 2 + 1];
    const Box3 youngBox = young.GetBox3();
    const Box3 olderBox = older.GetBox3();
    ASSERT_FALSE(youngBox.IsEmpty());
    for (Plant* plant : {&young, &older}) {
      EXPECT_EQ(plant->GetModelPath(), seeds_.front().path);
      EXPECT_EQ(plant->Season, season);
      EXPECT_EQ(plant->StartingAge, 36.0f);  // our seeds' first stage is three years
      EXPECT_EQ(plant->Pos.x, x);
    }
    // The young one at z 260, the older one its depth nearer the viewer.
    EXPECT_EQ(young.Pos.z, 260.0f);
    // With boxes 60 wide and 30 deep, the young plant stands at z 260 and the older one at 230.
    // Their labels then lie half a depth nearer, at 245 and 215, and the seasons follow at x 0,
    // 60, 120 and 180.
    EXPECT_EQ(older.Pos.z, 260.0f - (youngBox.maxZ - youngBox.minZ));
    // Each label lies across the plant's near edge.
    for (Plant* plant : {&young, &older}) {
      const Box3 box = plant->GetBox3();
      const float labelZ = plant->Pos.z - (box.maxZ - box.minZ) / 2.0f;
      const auto label = std::find_if(labels.begin(), labels.end(), [&](Text* text) {
        return text->Pos.x == plant->Pos.x && text->Pos.z == labelZ;
      });
      ASSERT_NE(label, labels.end());
      // The label gives the age in years: 36 months / 12 = 3.
      EXPECT_EQ((*label)->text.GetPlainText(), std::string(seasons[season - 1]) + " (3 yrs)");
      EXPECT_EQ((*label)->Height, 16.0f);
    }
    // The next season starts after the wider of the two plants.
    x += std::max(youngBox.maxX - youngBox.minX, olderBox.maxX - olderBox.minX);
  }
  EXPECT_FALSE(bounds.IsEmpty());
  EXPECT_EQ(GetPlantDefaults().Get(seeds_.front().path)->StartAge, 36.0f);
  // A range holding no seed makes nothing.
  EXPECT_EQ(FillSeedSweep(session_.scene(), seeds_, -5, -1), 0);
  // A reversed range must be treated as empty, not swapped.
  EXPECT_EQ(FillSeedSweep(session_.scene(), seeds_, 2, 1), 0);
}

// Seeds follow one another a widest width apart; past the 2100-foot lot the next seed starts
// a new row twice the widest width further.
TEST_F(TreeSeedSweepTest, SeedsWrapIntoANewRowPastTheLot) {
  StandInTreeWidth() = 6000.0f;
  // Four seeds with 8 plants each make 32.
  EXPECT_EQ(FillSeedSweep(session_.scene(), seeds_, 0, 3), 32);
  const std::vector<Plant*> plants = Sorted(Made<Plant>());
  ASSERT_EQ(plants.size(), 32u);
  const Box3 box = plants.front()->GetBox3();
  const float width = box.maxX - box.minX;
  const auto standsAt = [&](float x, float z) {
    return std::any_of(plants.begin(), plants.end(),
                       [&](Plant* plant) { return plant->Pos.x == x && plant->Pos.z == z; });
  };
  // Each seed takes four widths and a gap of one.
  float x = 0.0f;
  float z = 260.0f;
  for (int seed = 0; seed < 4; ++seed) {
    SCOPED_TRACE(seed);
    for (int season = 0; season < 4; ++season)
      EXPECT_TRUE(standsAt(x + width * static_cast<float>(season), z));
    x += 5.0f * width;
    // 2100 feet are 25200 inches. With plants 6000 wide one seed moves x on by 5 x 6000 = 30000,
    // which is past the lot, so every seed starts a row of its own: z 260, 12260, 24260 and 36260.
    if (x > 25200.0f) {
      x = 0.0f;
      z += 2.0f * width;
    }
  }
  EXPECT_GT(z, 260.0f) << "the four seeds all fit in one row: the wrap is not tried";
}

// A range wider than 20 asks first; No creates nothing. Cancel in the range dialog too.
TEST_F(TreeSeedSweepTest, AWideRangeAsksFirstAndNoMakesNothing) {
  Box3 bounds;
  {
    // The script answers the question with No and records its text. It is confined to this block,
    // so the later runs have no prepared answer.
    kit::Script script;
    script.Message(platform::kIdNo);
    kit::OnNextModal([](platform::Dialog& d) {
      // 10 to 40 spans 31 numbers, enough to bring up the question.
      d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kStartId)->SetText("10");
      d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kEndId)->SetText("40");
      d.SendCommand(platform::kIdOk);
    });
    EXPECT_FALSE(RunTreeSeedSweep(*sweep_, session_.design(), bounds));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_NE(script.messages()[0].text.find("více než 20 stromů ze semen"), std::string::npos);
  }
  // Neither the prepared scene nor the refused run may have left a plant, which also lets the
  // count of 8 at the end stand for the last run alone.
  EXPECT_TRUE(Made<Plant>().empty());
  kit::OnNextModal([](platform::Dialog&) { kit::Key(platform::Vk::kEscape); });
  EXPECT_FALSE(RunTreeSeedSweep(*sweep_, session_.design(), bounds));
  // A narrow range goes ahead without asking.
  kit::OnNextModal([](platform::Dialog& d) {
    d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kStartId)->SetText("1");
    d.Item<platform::EditBox>(CreateTestHDPlantsDlg::kEndId)->SetText("1");
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_TRUE(RunTreeSeedSweep(*sweep_, session_.design(), bounds));
  EXPECT_EQ(Made<Plant>().size(), 8u);
  EXPECT_EQ(Made<Plant>().front()->GetModelPath(), seeds_[1].path);
}

TEST_F(TestObjectDialogsTest, TheChosenAccessoryCategoryKeepsOnlyItsModels) {
  const std::vector<std::string> categories = CollectAccessoryCategories();
  ASSERT_GE(categories.size(), 3u);
  const LibrarySweep* sweep = FindLibrarySweep(1200);
  ASSERT_NE(sweep, nullptr);
  const std::vector<std::string> all = ListSweepItems(*sweep);
  ASSERT_GT(all.size(), 10u);

  // A remembered category past the end of the list: nothing selected, every model kept.
  profile_->WriteInt("Settings", "TESTACC_CATEGORY", 99);
  std::vector<std::string> files = all;
  {
    // The dialog works on the caller's list: OK filters it in place, so the checks look at files
    // after DoModal and compare it with the untouched copy in all.
    CreateTestAccessoryDlg dialog(files, categories);
    kit::OnNextModal([](platform::Dialog& d) {
      EXPECT_EQ(d.Item<platform::DropList>(CreateTestAccessoryDlg::kCategoryId)->CurSel(), -1);
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  }
  EXPECT_EQ(files, all);
  // The 99 planted above is gone; after OK with nothing selected the key reads -1.
  EXPECT_EQ(Stored("TESTACC_CATEGORY"), -1);

  // Cancel leaves the list and the profile.
  {
    CreateTestAccessoryDlg dialog(files, categories);
    kit::OnNextModal([](platform::Dialog& d) {
      // The choice is made and then abandoned, so a dialog that filtered or stored on selection
      // instead of on OK would fail here.
      d.Item<platform::DropList>(CreateTestAccessoryDlg::kCategoryId)->SetCurSel(0);
      kit::Key(platform::Vk::kEscape);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  }
  EXPECT_EQ(files, all);
  EXPECT_EQ(Stored("TESTACC_CATEGORY"), -1);

  // The first category: fewer models, in their order, and remembered.
  {
    CreateTestAccessoryDlg dialog(files, categories);
    kit::OnNextModal([](platform::Dialog& d) {
      d.Item<platform::DropList>(CreateTestAccessoryDlg::kCategoryId)->SetCurSel(0);
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  }
  EXPECT_EQ(Stored("TESTACC_CATEGORY"), 0);
  ASSERT_FALSE(files.empty());
  EXPECT_LT(files.size(), all.size());
  auto at = all.begin();
  for (const std::string& kept : files) {
    // Each search starts at the place of the previous match instead of at the beginning. A model
    // that had moved ahead of its predecessor would not be found and the search would run to the
    // end.
    at = std::find(at, all.end(), kept);
    ASSERT_NE(at, all.end()) << kept << " out of order";
  }
}

TEST_F(TestObjectDialogsTest, ARangeOfThreeMakesThreeObjectsOneStepApart) {
  const LibrarySweep* sweep = FindLibrarySweep(1250);
  ASSERT_NE(sweep, nullptr);
  const std::vector<std::string> items = ListSweepItems(*sweep);
  ASSERT_GE(items.size(), 5u);
  Scene& scene = session_.scene();
  ASSERT_TRUE(PrepareTestScene(session_.design()));
  // Counted after the scene is prepared, since preparing may leave objects of its own in it.
  const size_t before = scene.Objects().UpdateOrder().size();
  // Indices 2 to 4 inclusive make three objects. The first stands at x 0 whatever its index, and
  // the others follow at 48 and 96.
  EXPECT_EQ(FillSweepScene(scene, *sweep, items, 2, 4), 3);
  std::vector<float> xs;
  for (Object* object : scene.Objects().UpdateOrder()) {
    if (auto* part = dynamic_cast<Accessory*>(object)) {
      EXPECT_EQ(part->GetMovePoint().z, 0.0f);
      xs.push_back(part->GetMovePoint().x);
    }
  }
  // The update order need not follow the order along the row, so the positions are sorted before
  // they are compared.
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(scene.Objects().UpdateOrder().size(), before + 3);
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 48.0f, 96.0f}));
  // An empty list or a range past its end makes nothing.
  EXPECT_EQ(FillSweepScene(scene, *sweep, {}, 0, 9), 0);
  // This relies on the folder holding at most nine items; with more, index 9 would name a real
  // one.
  EXPECT_EQ(FillSweepScene(scene, *sweep, items, 9, 12), 0);
}

// The thumbnail commands walk the library's texture and model folders, items only.
TEST_F(TestObjectDialogsTest, ThePreviewListsHoldTheLibraryItems) {
  const std::vector<std::string> textures = ListTexturePreviewItems();
  const std::vector<std::string> models = ListModelPreviewItems();
  const auto holds = [](const std::vector<std::string>& list, std::string_view prefix) {
    // One item below the folder is enough, so the test does not depend on how many files the
    // library has.
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& item) { return item.starts_with(prefix); });
  };
  for (const char* folder : {"data\\region\\", "data\\terrain\\", "data\\plant_picture\\"})
    EXPECT_TRUE(holds(textures, folder)) << folder;
  for (const char* folder : {"data\\accessory\\garden\\", "data\\hdplant\\", "data\\part\\",
                             "data\\light\\", "data\\road\\light\\"})
    EXPECT_TRUE(holds(models, folder)) << folder;
  for (const std::vector<std::string>* list : {&textures, &models}) {
    for (const std::string& item : *list) {
      // Lower case first, so a folder written "Preview" is caught as well. Pictures from such a
      // folder must not be listed as library items.
      EXPECT_EQ(platform::ToLowerCase(item).find("\\preview\\"), std::string::npos) << item;
    }
  }
}

}  // namespace
}  // namespace caldrix
