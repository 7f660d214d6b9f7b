/*
 * Checks the panel row that shows a plant's two user names and opens the names dialog to edit
 * them. Its value is one text of four lines, of which the row shows the first two. A change
 * confirmed in the dialog goes to the owner as a report, which RecordingOwner logs as text;
 * setting the value from code, cancelling, or confirming the same text must leave that log empty.
 */
#include "plants/uiplantnames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/panelsfixture.h"
#include "panels/recordingowner.h"
#include "plants/plantdialogs.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/static.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The row's id, which starts its reports, as in "60=...".
constexpr int32_t kNamesRow = 60;
// The order is the user's common and botanical names, then the library's common and botanical
// names.
constexpr const char* kMapleNames = "Můj javor\nAcer platanoides\nJavor mléč\nAcer platanoides";

class UIPlantNamesTest : public test::PanelTest {
 protected:
  // Types `common` into the names dialog and confirms it, or cancels.
  static void AnswerNamesDialog(const std::string& common, bool ok) {
    // The text and flag are captured by value, because the callback runs only after this function
    // has returned.
    kit::OnNextModal([common, ok](platform::Dialog& dialog) {
      auto* edit = dialog.Item<platform::EditBox>(PlantNamesDlg::kCommonEditId);
      ASSERT_NE(edit, nullptr);
      // The dialog must open with the row's current first name, so each test has to set
      // kMapleNames before using this helper.
      EXPECT_EQ(edit->Text(), "Můj javor");
      edit->SetText(common);
      if (ok) {
        dialog.SendCommand(platform::kIdOk, 0);
      } else {
        dialog.EndDialog(platform::kIdCancel);
      }
    });
  }
};

TEST_F(UIPlantNamesTest, ShowsTheUsersTwoNamesWithoutReportingThem) {
  test::RecordingOwner owner;
  UIPlantNames row(&owner, kNamesRow, kMapleNames);
  EXPECT_EQ(row.firstLine().Text(), "Můj javor");
  EXPECT_EQ(row.secondLine().Text(), "Acer platanoides");
  EXPECT_EQ(row.GetText(), kMapleNames);
  EXPECT_TRUE(owner.Take().empty());
  // An emptied value is shown but not reported.
  row.SetText("", true, true);
  EXPECT_EQ(row.firstLine().Text(), "");
  EXPECT_TRUE(owner.Take().empty());
}

TEST_F(UIPlantNamesTest, TheDialogChangesTheUsersNameAndKeepsTheLibrarys) {
  test::RecordingOwner owner;
  UIPlantNames row(&owner, kNamesRow, kMapleNames);
  AnswerNamesDialog("Javor u branky", true);
  row.SendCommand(UIPlantNames::kEditId, 0);
  // Only the first line differs from kMapleNames. The other three are sent along unchanged, since
  // the value always travels as a whole, and "final" marks a finished edit.
  EXPECT_EQ(owner.Take(),
            (std::vector<std::string>{
                "60=Javor u branky\nAcer platanoides\nJavor mléč\nAcer platanoides final"}));
  EXPECT_EQ(row.firstLine().Text(), "Javor u branky");

  // Cancel, and OK without a change, report nothing.
  row.SetText(kMapleNames, true, false);
  AnswerNamesDialog("zahozeno", false);
  EXPECT_FALSE(row.OnEdit());
  AnswerNamesDialog("Můj javor", true);
  EXPECT_FALSE(row.OnEdit());
  EXPECT_TRUE(owner.Take().empty());
  EXPECT_EQ(row.GetText(), kMapleNames);
}

TEST_F(UIPlantNamesTest, AMergedSelectionsNamesCannotBeEdited) {
  test::RecordingOwner owner;
  // Plants with different names: only the equal lines remain.
  UIPlantNames row(&owner, kNamesRow, "\nAcer platanoides");
  EXPECT_EQ(row.secondLine().Text(), "Acer platanoides");
  // The merged value has two lines in place of the four that PlantNamesDlg::SplitNames requires,
  // so there is no full set of names to edit.
  EXPECT_FALSE(row.OnEdit());
  EXPECT_TRUE(owner.Take().empty());
}

}  // namespace
}  // namespace caldrix
