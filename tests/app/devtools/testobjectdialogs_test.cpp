// The dialogs of the developer sweeps, driven as the user would, and a sweep over a design.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "accessories/accessory.h"
#include "app/devtools/createtestaccessorydlg.h"
#include "app/devtools/createtestobjdlg.h"
#include "app/devtools/devcommands.h"
#include "app/devtools/librarysweep.h"
#include "app/programsession.h"
#include "persist/appservices.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "support/tempdir.h"
#include "ui/radiobutton.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class TestObjectDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    ASSERT_TRUE(session_.Start(CALDRIX_SOURCE_DIR, false));
    profile_ = std::make_unique<platform::Profile>(temp_.path() / "profile.ini");
    SetAppProfile(profile_.get());
  }
  void TearDown() override { SetAppProfile(nullptr); }

  // An empty profile in place of the current one.
  void FreshProfile() {
    SetAppProfile(nullptr);
    profile_ = std::make_unique<platform::Profile>(
        temp_.path() / ("profile" + std::to_string(++profiles_) + ".ini"));
    SetAppProfile(profile_.get());
  }

  void Remember(const std::string& type, int start, int end, int all) {
    profile_->WriteInt("Settings", "TESTDLG_" + type + "_Start", start);
    profile_->WriteInt("Settings", "TESTDLG_" + type + "_End", end);
    profile_->WriteInt("Settings", "TESTDLG_" + type + "_All", all);
  }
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
  Remember("Door", 2, 4, 0);
  const CreateTestObjDlg window("Window", 10);
  EXPECT_EQ(window.rangeMode, 0);
  EXPECT_EQ(window.endIndex, 9);
}

TEST_F(TestObjectDialogsTest, ChoosingARangeEnablesTheIndicesAndOkStoresThem) {
  CreateTestObjDlg dialog("Door", 10);
  kit::OnNextModal([](platform::Dialog& d) {
    EXPECT_EQ(d.Text(), "Create Door Objects");
    EXPECT_EQ(d.ItemWnd(CreateTestObjDlg::kAllId)->Text(), "Create all 10");
    auto* start = d.Item<platform::EditBox>(CreateTestObjDlg::kStartId);
    auto* end = d.Item<platform::EditBox>(CreateTestObjDlg::kEndId);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsEnabled());
    auto* range = d.Item<RadioButton>(CreateTestObjDlg::kRangeId);
    const platform::Rect r = d.ItemRect(CreateTestObjDlg::kRangeId);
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
    d.Item<RadioButton>(CreateTestObjDlg::kAllId)->SelectIndex(1);
    d.Item<platform::EditBox>(CreateTestObjDlg::kStartId)->SetText("4");
    kit::Key(platform::Vk::kEscape);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  EXPECT_EQ(Stored("TESTDLG_Door_Start"), -1);
  EXPECT_EQ(Stored("TESTDLG_Door_All"), -1);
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
    CreateTestAccessoryDlg dialog(files, categories);
    kit::OnNextModal([](platform::Dialog& d) {
      EXPECT_EQ(d.Item<platform::DropList>(CreateTestAccessoryDlg::kCategoryId)->CurSel(), -1);
      d.SendCommand(platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
  }
  EXPECT_EQ(files, all);
  EXPECT_EQ(Stored("TESTACC_CATEGORY"), -1);

  // Cancel leaves the list and the profile.
  {
    CreateTestAccessoryDlg dialog(files, categories);
    kit::OnNextModal([](platform::Dialog& d) {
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
  const size_t before = scene.Objects().UpdateOrder().size();
  EXPECT_EQ(FillSweepScene(scene, *sweep, items, 2, 4), 3);
  std::vector<float> xs;
  for (Object* object : scene.Objects().UpdateOrder()) {
    if (auto* part = dynamic_cast<Accessory*>(object)) {
      EXPECT_EQ(part->GetMovePoint().z, 0.0f);
      xs.push_back(part->GetMovePoint().x);
    }
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(scene.Objects().UpdateOrder().size(), before + 3);
  EXPECT_EQ(xs, (std::vector<float>{0.0f, 48.0f, 96.0f}));
  // An empty list or a range past its end makes nothing.
  EXPECT_EQ(FillSweepScene(scene, *sweep, {}, 0, 9), 0);
  EXPECT_EQ(FillSweepScene(scene, *sweep, items, 9, 12), 0);
}

// The thumbnail commands walk the library's texture and model folders, items only.
TEST_F(TestObjectDialogsTest, ThePreviewListsHoldTheLibraryItems) {
  const std::vector<std::string> textures = ListTexturePreviewItems();
  const std::vector<std::string> models = ListModelPreviewItems();
  const auto holds = [](const std::vector<std::string>& list, std::string_view prefix) {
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
      EXPECT_EQ(platform::ToLowerCase(item).find("\\preview\\"), std::string::npos) << item;
    }
  }
}

}  // namespace
}  // namespace caldrix
