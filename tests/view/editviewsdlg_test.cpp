/*
 * Works the saved viewpoints dialog as a user would, then checks the dialog's own list, the view's
 * list and the scene's modified flag. A modal dialog blocks its caller, so a test queues its
 * script with OnNextModal before the dialog opens, and that script has to end the dialog. Keep
 * fills the view's list and clears the flag, Run opens the dialog over it, and SaveAs answers the
 * name dialog that opens on top. The edits reach the view when the dialog ends, by Cancel and the
 * close box as well as by OK.
 */
#include "view/editviewsdlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "foundation/math/angles.h"
#include "objects/cmd.h"
#include "platform/editbox.h"
#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "scene/commands/scenecmdservices.h"
#include "ui/listctrl.h"
#include "ui/uitestwindows.h"
#include "view/viewfixture.h"
#include "view/viewnamedlg.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;
using platform::Vk;

class EditViewsDlgTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    services_ = std::make_unique<SceneCmdServices>(*scene);
    SetCmdServices(services_.get());
    // Half of this angle is the 30 degrees in the expected height of the walkthrough test.
    settings.PerspFov = 60.0f;
    // With the plan as the current view, the proposed names read "Saved Plan viewpoint N".
    view.SetCamera(View::kPlan, {1500, 800, 1500}, {1500, 0, 1500});
  }
  // The global pointer is cleared here, while services_ is still alive; the members are destroyed
  // after TearDown.
  void TearDown() override {
    SetCmdServices(nullptr);
    ViewTest::TearDown();
  }

  // Runs the dialog over the view's list; `drive` works it and ends it.
  int Run(const std::function<void(EditViewsDlg&)>& drive) {
    // The script holds references to this local dialog and to `drive`; both stay valid because it
    // runs inside DoModal.
    EditViewsDlg dialog(view);
    kit::OnNextModal([&](platform::Dialog&) { drive(dialog); });
    return dialog.DoModal();
  }
  // Clicks "Uložit..." and answers the name dialog with `typed` (none: Cancel); `offered`
  // receives the name it offered.
  static void SaveAs(EditViewsDlg& d, const char* typed, std::string* offered = nullptr) {
    // Queued before the command is sent, because the command itself opens the name dialog and
    // comes back after it has closed.
    kit::OnNextModal([=](platform::Dialog& ask) {
      auto* edit = ask.Item<platform::EditBox>(ViewNameDlg::kEditId);
      ASSERT_NE(edit, nullptr);
      if (offered) *offered = edit->Text();
      if (!typed) {
        ask.EndDialog(platform::kIdCancel);
        return;
      }
      edit->SetFocus();
      edit->SetText(typed);
      kit::Click(*ask.ItemWnd(platform::kIdOk), {5, 5});
    });
    d.SendCommand(EditViewsDlg::kSaveId);
  }
  static platform::Point RowPoint(EditViewsDlg& d, int item) {
    const platform::Rect rect = d.list()->GetRowRect(item);
    return {rect.left + 4, rect.top + 4};
  }
  static bool Enabled(EditViewsDlg& d, int id) { return d.ItemWnd(id)->IsEnabled(); }
  // The flag is cleared after the list is replaced, so a flag found set later comes from what the
  // test did next.
  void Keep(std::vector<SavedView> views) {
    view.savedViews() = std::move(views);
    scene->modified = false;
  }

  ProgramData data_;
  FakeUiHost app_;
  std::unique_ptr<SceneCmdServices> services_;
};

TEST_F(EditViewsDlgTest, TheProposedNameIsTheFirstFreeOneOfTheCurrentKind) {
  const struct {
    const char* name;
    std::vector<std::string> taken;
    int selected;
    std::string proposed;
  } cases[] = {
      {"nothing taken", {}, -1, "Saved Plan viewpoint 1"},
      {"the first taken", {"Saved Plan viewpoint 1"}, -1, "Saved Plan viewpoint 2"},
      {"names compare without case",
       {"saved plan VIEWPOINT 1", "Saved Plan viewpoint 2"},
       -1,
       "Saved Plan viewpoint 3"},
      {"a selected entry offers its own name", {"Garden", "Pool"}, 1, "Pool"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SavedView> views;
    // The kind and the points stay at zero here, since the proposal depends on the names already
    // taken.
    for (const std::string& name : c.taken) views.push_back({0, {}, {}, name});
    Keep(views);
    EditViewsDlg dialog(view);
    // The dialog is not shown in this test: ProposedName needs no more than the list, the
    // selection and the view's current kind.
    dialog.Selected = c.selected;
    EXPECT_EQ(dialog.ProposedName(), c.proposed);
  }
  // All 99 taken: the 99th.
  std::vector<SavedView> views;
  // With every number from 1 to 99 in use the search stops at its last candidate, although that
  // name is taken. Saving under it would overwrite that entry.
  for (int i = 1; i <= 99; ++i)
    views.push_back({0, {}, {}, "Saved Plan viewpoint " + std::to_string(i)});
  Keep(views);
  EXPECT_EQ(EditViewsDlg(view).ProposedName(), "Saved Plan viewpoint 99");
}

TEST_F(EditViewsDlgTest, SavingAddsOrOverwritesByNameWithoutCase) {
  Keep({{View::kPlan, {1, 2, 3}, {1, 0, 3}, "Saved Plan viewpoint 1"},
        {View::kPlan, {4, 5, 6}, {4, 0, 6}, "North"}});
  std::string offered;
  Run([&](EditViewsDlg& d) {
    // The outer blanks and the line end are dropped, so "Terrace" is stored. It matches no entry
    // and is appended as index 2, which also becomes the selection.
    SaveAs(d, "  Terrace \n", &offered);
    EXPECT_EQ(d.Views.size(), 3u);
    EXPECT_EQ(d.Views.back().name, "Terrace");
    EXPECT_EQ(d.Selected, 2);
    EXPECT_EQ(d.list()->GetSelectedItem(), 2);
    // The selected entry's name is offered; another case of an existing name replaces it.
    d.Selected = -1;
    // "NORTH" finds "North" at index 1: the count stays 3, and the entry takes the new spelling
    // and the current camera in place.
    SaveAs(d, "NORTH");
    EXPECT_EQ(d.Views.size(), 3u);
    EXPECT_EQ(d.Views[1].name, "NORTH");
    EXPECT_EQ(d.Views[1].eye, view.CurrentRecord().eye);
    EXPECT_EQ(d.Selected, 1);
    EXPECT_EQ(d.list()->GetItemText(1), "NORTH");
    // Cancel in the name dialog changes nothing.
    SaveAs(d, nullptr);
    EXPECT_EQ(d.Views.size(), 3u);
    kit::Click(*d.ItemWnd(platform::kIdOk), {5, 5});
  });
  // Nothing was selected when the first name dialog opened, and number 1 was taken, so number 2
  // was offered.
  EXPECT_EQ(offered, "Saved Plan viewpoint 2");
  ASSERT_EQ(view.savedViews().size(), 3u);
  EXPECT_EQ(view.savedViews()[2].name, "Terrace");
  EXPECT_EQ(view.savedViews()[2].kind, View::kPlan);
  EXPECT_TRUE(scene->modified);
}

// Runs the name dialog by itself, without the list dialog around it.
TEST_F(EditViewsDlgTest, AnEmptyNameKeepsTheNameDialogOpenWithApplyDisabled) {
  ViewNameDlg ask("Garden");
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* edit = d.Item<platform::EditBox>(ViewNameDlg::kEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Text(), "Garden");
    EXPECT_TRUE(d.ItemWnd(platform::kIdOk)->IsEnabled());
    edit->SetFocus();
    // Blanks alone clean to an empty name. The button is still enabled at the click, and it is the
    // refused OK that disables it.
    edit->SetText("   ");
    kit::Click(*d.ItemWnd(platform::kIdOk), {5, 5});
    EXPECT_TRUE(d.IsVisible());
    EXPECT_FALSE(d.ItemWnd(platform::kIdOk)->IsEnabled());
    // Typing a name enables the button again.
    edit->SetFocus();
    kit::Type("Pond");
    EXPECT_TRUE(d.ItemWnd(platform::kIdOk)->IsEnabled());
    kit::Click(*d.ItemWnd(platform::kIdOk), {5, 5});
  });
  EXPECT_EQ(ask.DoModal(), platform::kIdOk);
  EXPECT_EQ(ask.name, "Pond");
  // The text is cut at the first line break and then trimmed: "c" goes, while the blank between
  // "a" and "b" stays.
  EXPECT_EQ(CleanViewName(" a b \r\nc"), "a b");
}

// Starting from A, B, C with C selected, the selection goes 2, 1, 0 and finally -1, when the list
// is empty.
TEST_F(EditViewsDlgTest, DeletingSelectsTheNewLastAndTheLastDeleteDisablesTheButtons) {
  Keep({{0, {}, {}, "A"}, {0, {}, {}, "B"}, {2, {}, {}, "C"}});
  Run([&](EditViewsDlg& d) {
    EXPECT_FALSE(Enabled(d, EditViewsDlg::kRestoreId));
    EXPECT_FALSE(Enabled(d, EditViewsDlg::kDeleteId));
    EXPECT_EQ(d.ItemWnd(EditViewsDlg::kInfoId)->Text(), "");
    // A click on a row selects its entry.
    kit::Click(*d.list(), RowPoint(d, 2));
    EXPECT_EQ(d.Selected, 2);
    EXPECT_EQ(d.ItemWnd(EditViewsDlg::kInfoId)->Text(), "View type: Perspective");
    EXPECT_TRUE(Enabled(d, EditViewsDlg::kDeleteId));
    // Index 2 no longer exists after this delete, so the selection moves to the new last entry, B.
    d.SendCommand(EditViewsDlg::kDeleteId);
    EXPECT_EQ(d.Selected, 1);
    EXPECT_EQ(d.list()->GetItemCount(), 2);
    EXPECT_EQ(d.list()->GetSelectedItem(), 1);
    d.SendCommand(EditViewsDlg::kDeleteId);
    d.SendCommand(EditViewsDlg::kDeleteId);
    EXPECT_TRUE(d.Views.empty());
    EXPECT_EQ(d.Selected, -1);
    EXPECT_FALSE(Enabled(d, EditViewsDlg::kRestoreId));
    EXPECT_FALSE(Enabled(d, EditViewsDlg::kDeleteId));
    kit::Key(Vk::kEscape);  // Cancel keeps the edits as well
  });
  EXPECT_TRUE(view.savedViews().empty());
  EXPECT_TRUE(scene->modified);
}

// On closing, the edited list is compared with the view's: names without case, points within a
// tolerance. An edit that passes as equal leaves the design unmarked.
TEST_F(EditViewsDlgTest, OnlyARealChangeMarksTheDesign) {
  const std::vector<SavedView> kept = {{0, {1, 2, 3}, {1, 0, 3}, "Garden"}};
  const struct {
    const char* name;
    std::function<void(EditViewsDlg&)> edit;
    bool modified;
  } cases[] = {
      {"nothing", [](EditViewsDlg&) {}, false},
      {"a rename in other case", [](EditViewsDlg& d) { d.Views[0].name = "GARDEN"; }, false},
      {"a move below the tolerance", [](EditViewsDlg& d) { d.Views[0].eye.x += 1e-6f; }, false},
      {"a move", [](EditViewsDlg& d) { d.Views[0].eye.x += 0.01f; }, true},
      {"another kind", [](EditViewsDlg& d) { d.Views[0].kind = 2; }, true},
      {"a delete", [](EditViewsDlg& d) { d.Views.clear(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keep(kept);
    Run([&](EditViewsDlg& d) {
      c.edit(d);
      // Closing by the title bar counts as a normal end: the cases with a real change still mark
      // the design.
      kit::PressCloseBox(d);
    });
    EXPECT_EQ(scene->modified, c.modified);
  }
}

// Unlike saving from the name dialog, where another case replaces the spelling, a rename that
// differs only in case is dropped.
TEST_F(EditViewsDlgTest, RenamingInPlaceKeepsTheOldNameForEmptyOrSameText) {
  const struct {
    const char* typed;
    std::string name;
  } cases[] = {{"Pool", "Pool"}, {"   ", "Garden"}, {"GARDEN", "Garden"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Keep({{0, {}, {}, "Garden"}});
    Run([&](EditViewsDlg& d) {
      const platform::Point row = RowPoint(d, 0);
      kit::Click(*d.list(), row);
      // The first click selects the row; a second one on the selected row opens the edit field in
      // place.
      kit::Click(*d.list(), row);
      ASSERT_NE(d.list()->renameEdit, nullptr);
      // The typed text replaces the old name instead of being added to it: "Pool" gives "Pool",
      // not "GardenPool".
      kit::Type(c.typed);
      kit::Key(Vk::kReturn);
      kit::Pump();
      EXPECT_EQ(d.Views[0].name, c.name);
      EXPECT_EQ(d.list()->GetItemText(0), c.name);
      d.EndDialog(platform::kIdOk);
    });
  }
}

TEST_F(EditViewsDlgTest, RestoringMovesTheCameraAndInTheWalkthroughLiftsAPlanView) {
  const SavedView plan{View::kPlan, {1000, 500, 800}, {1000, 0, 900}, "Plan"};
  // Outside the walkthrough the viewpoint comes back as it was saved.
  Keep({plan});
  Run([&](EditViewsDlg& d) {
    // Selection and restore are called directly, which leaves the list's mouse handling out of
    // this test.
    d.Selected = 0;
    d.RestoreView();
    EXPECT_TRUE(d.ViewLoaded);
    d.EndDialog(platform::kIdOk);
  });
  EXPECT_EQ(view.ViewKind(), View::kPlan);
  EXPECT_EQ(view.CurrentRecord().target.z, 900.0f);
  // Moving the camera to a saved viewpoint is no change to the design.
  EXPECT_FALSE(scene->modified);

  // In the walkthrough it becomes a perspective camera 1 / tan(30 degrees) higher, looking
  // toward the raised target, at most 85 degrees down.
  scene->walkthrough = true;
  // Moves the camera off the restored viewpoint, so the second restore has something to do.
  view.SetCamera(View::kPlan, {1500, 800, 1500}, {1500, 0, 1500});
  Run([&](EditViewsDlg& d) {
    d.Selected = 0;
    d.RestoreView();
    d.EndDialog(platform::kIdOk);
  });
  // About 1.732, so the saved eye height of 500 becomes 866.
  const float k = 1.0f / std::tan(30.0f * kPiF / 180.0f);
  ASSERT_EQ(view.ViewKind(), View::kPerspective);
  const ViewRecord& rec = view.CurrentRecord();
  EXPECT_NEAR(rec.eye.y, 500.0f * k, 1e-2f);
  EXPECT_NEAR(rec.eye.x, 1000.0f, 1e-3f);
  const Point3 look = rec.target - rec.eye;
  // The target is not kept where it was saved: it is put 10 units from the eye along the look
  // direction.
  EXPECT_NEAR(std::sqrt(Dot(look, look)), 10.0f, 1e-3f);
  // Falling 866 over 100 forward is about 83.4 degrees, still under the limit of 85, so the
  // direction is kept unclamped.
  EXPECT_NEAR(GetPitch(look), GetPitch({0.0f, -500.0f * k, 100.0f}), 1e-3f);
  EXPECT_GT(look.z, 0.0f);  // toward the target, which lies further along z

  // Straight above the target: the look is held at 85 degrees down.
  Keep({{View::kPlan, {1000, 500, 800}, {1000, 0, 800}, "Down"}});
  Run([&](EditViewsDlg& d) {
    d.Selected = 0;
    d.RestoreView();
    d.EndDialog(platform::kIdOk);
  });
  const Point3 down = view.CurrentRecord().target - view.CurrentRecord().eye;
  // 85 degrees in radians; GetPitch is positive for a look downward. Without the limit this look
  // would be at 90 degrees.
  EXPECT_NEAR(GetPitch(down), 1.4835298f, 1e-4f);
}

}  // namespace
}  // namespace caldrix::test
