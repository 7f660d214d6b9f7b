/*
 * Checks the dialog that hides and locks kinds of objects in a scene. The scene keeps a filter of
 * type ids with flag bits, the dialog turns it into ten rows, and OK turns the rows back into a
 * filter through a command on the undo list. The fixture wires up the object table, scene and
 * command services, and Run plays one session of the dialog with a scripted action and a closing
 * button.
 */
#include "panels/showhidedlg.h"

#include <gtest/gtest.h>

#include <memory>

#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "objects/undolist.h"
#include "panels/showhidecmd.h"
#include "platform/testing/testkit.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"
#include "settingstestkit.h"
#include "ui/checkbox.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The dialog over a design whose commands go to an undo list.
class ShowHideDlgTest : public test::SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    ASSERT_TRUE(RegisterObjectTypes(registry_));
    // The table is made current before the scene is built from one of its handles. The command
    // services need the scene and so come last.
    SetObjectTable(&table_);
    scene_ = std::make_unique<Scene>(table_.AllocHandle(), &sceneHost_);
    services_ = std::make_unique<SceneCmdServices>(*scene_);
    SetCmdServices(services_.get());
  }
  void TearDown() override {
    // Taken down in reverse. The undo list is emptied while the scene and services its commands
    // worked on still exist, and the deletes are flushed while the table is still current.
    undo_.Clear();
    SetCmdServices(nullptr);
    services_.reset();
    scene_.reset();
    table_.FlushDeletes();
    SetObjectTable(nullptr);
    SettingsDialogTest::TearDown();
  }
  // The live filter of the scene, so assigning to it changes the design without an undo step.
  std::vector<uint32_t>& filter() { return scene_->Objects().typeFilter; }
  bool Run(int button, const std::function<void(ShowHideDlg&)>& act = {}) {
    ShowHideDlg dialog(*scene_);
    // DoModal does not return until the dialog is closed, so the script has to be registered
    // first. An empty act just presses the button.
    kit::OnNextModal([&](platform::Dialog& d) {
      if (act) act(dialog);
      d.SendCommand(button);
    });
    return dialog.DoModal() == platform::kIdOk;
  }

  CreatorRegistry registry_;
  ObjectTable table_{registry_};
  UndoList undo_;
  CommandSceneHost sceneHost_{undo_};
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneCmdServices> services_;
};

TEST_F(ShowHideDlgTest, RowsFollowTheFilterInTheirFixedOrder) {
  // An entry is a type id with its flags in the same number. The mask comes first here, but its
  // row is number 7 and the plants' row is number 0, so BuildFilter below returns the plants
  // first.
  filter() = {kPhotoMaskTypeId | ShowHideCmd::kLocked,
              kPhotoPlantTypeId | ShowHideCmd::kHidden | ShowHideCmd::kLocked};
  ShowHideDlg dialog(*scene_);
  ASSERT_EQ(dialog.rows.size(), 10u);
  EXPECT_EQ(dialog.rows[0].typeId, kPhotoPlantTypeId);
  EXPECT_EQ(dialog.rows[0].caption, "Rostliny");
  EXPECT_EQ(dialog.rows[9].typeId, kPhotoDesignTypeId);
  EXPECT_EQ(dialog.rows[9].caption, "3D návrhy");
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_TRUE(dialog.rows[0].hidden);
    EXPECT_TRUE(dialog.rows[0].locked);
    EXPECT_TRUE(dialog.rows[7].locked);
    EXPECT_FALSE(dialog.rows[7].hidden);
    // Only two kinds are in the filter, yet all ten rows are listed.
    for (const ShowHideDlg::Row& row : dialog.rows) EXPECT_TRUE(row.listed);
    EXPECT_TRUE(d.Item<Checkbox>(ShowHideDlg::kFirstHiddenId)->IsChecked());
    // Caption ids run on by row, so this is the fourth row.
    EXPECT_EQ(d.ItemWnd(ShowHideDlg::kFirstCaptionId + 3)->Text(), "Obrázky");
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
  // The filter's order becomes the rows' order.
  EXPECT_EQ(dialog.BuildFilter(),
            (std::vector<uint32_t>{kPhotoPlantTypeId | ShowHideCmd::kHidden | ShowHideCmd::kLocked,
                                   kPhotoMaskTypeId | ShowHideCmd::kLocked}));
}

TEST_F(ShowHideDlgTest, HideAllIsOneUndoStepAndUndoRestoresTheFilter) {
  const std::vector<uint32_t> before = {kPhotoTextTypeId | ShowHideCmd::kLocked};
  filter() = before;
  EXPECT_TRUE(Run(platform::kIdOk, [](ShowHideDlg& d) { d.SendCommand(ShowHideDlg::kHideAllId); }));
  ASSERT_EQ(undo_.Count(), 1);
  EXPECT_EQ(undo_.UndoCommand()->name(), "Zobrazit/Skrýt");
  ASSERT_EQ(filter().size(), 10u);
  for (uint32_t entry : filter()) EXPECT_TRUE(entry & ShowHideCmd::kHidden);
  // Hiding everything adds a flag and must keep the lock the texts already had.
  EXPECT_EQ(filter()[8], kPhotoTextTypeId | ShowHideCmd::kHidden | ShowHideCmd::kLocked);
  EXPECT_TRUE(services_->IsModified());
  EXPECT_TRUE(undo_.Undo());
  // Undo brings back the single old entry, not ten entries with the hidden flag removed.
  EXPECT_EQ(filter(), before);
}

TEST_F(ShowHideDlgTest, NothingIsRecordedWhenNothingChanges) {
  filter() = {kPhotoLightTypeId | ShowHideCmd::kHidden};
  // OK without an action, an unlock where nothing is locked, and a change dropped by Cancel: none
  // may leave an undo step.
  const struct {
    int button;
    int action;  // 0 none
  } cases[] = {{platform::kIdOk, 0},
               {platform::kIdOk, ShowHideDlg::kUnlockAllId},
               {platform::kIdCancel, ShowHideDlg::kShowAllId}};
  for (const auto& c : cases) {
    Run(c.button, [&](ShowHideDlg& d) {
      if (c.action) d.SendCommand(c.action);
    });
    EXPECT_EQ(undo_.Count(), 0) << c.action;
    EXPECT_EQ(filter(), (std::vector<uint32_t>{kPhotoLightTypeId | ShowHideCmd::kHidden}));
  }
  // Show all and unlock all empty the filter.
  Run(platform::kIdOk, [](ShowHideDlg& d) {
    d.SendCommand(ShowHideDlg::kLockAllId);
    d.SendCommand(ShowHideDlg::kShowAllId);
    d.SendCommand(ShowHideDlg::kUnlockAllId);
  });
  EXPECT_TRUE(filter().empty());
  // Three buttons were pressed but only OK records, so there is one step. A row with neither flag
  // gets no entry, which leaves the filter empty.
  EXPECT_EQ(undo_.Count(), 1);
}

}  // namespace
}  // namespace caldrix
