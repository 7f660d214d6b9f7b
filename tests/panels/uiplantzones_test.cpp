/*
 * Tests a row that holds a list of plant zones as text and edits it in a modal dialog with one
 * check box per zone. OnEdit opens the dialog and returns once it is closed, so a test first
 * leaves a handler with OnNextModal that inspects the boxes and ends the dialog. OK brings the
 * list back in ascending order and reports it, Cancel leaves the row alone. In a panel the new
 * list also reaches the object as one undo step.
 */
#include "panels/uiplantzones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/editplantzonesdlg.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/recordingowner.h"
#include "platform/testing/testkit.h"
#include "ui/checkbox.h"
#include "ui/static.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

constexpr int32_t kZonesRow = 31;

class ZonesObject : public test::PanelTestObject {
 public:
  // GetProps builds the row from this stored value, so the panel starts out with "3,4,5".
  ZonesObject() { values[kZonesRow] = "3,4,5"; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Rostlina"));
    props.push_back(Prop(2, "Údaje", Prop::kGroup, "1", "Test"));
    props.push_back(Prop(kZonesRow, values[kZonesRow], UIPlantZones::kType, ""));
  }
};

// The boxes the dialog shows, as the zone list they stand for.
std::string CheckedZones(platform::Dialog& dialog) {
  PlantZoneFlags zones{};
  for (int k = 0; k < kPlantZoneCount; ++k) {
    auto* box = dialog.Item<Checkbox>(kPlantZoneCheckIds[k]);
    // Index k stands for zone k + 1. A box that is not found counts as unchecked and so shows up
    // as a missing zone in the text.
    zones[static_cast<size_t>(k)] = box && box->IsChecked();
  }
  return FormatPlantZones(zones);
}

using UIPlantZonesTest = test::PanelTest;

TEST_F(UIPlantZonesTest, TheDialogStartsFromTheListAndOkReportsItInOrder) {
  test::RecordingOwner owner;
  UIPlantZones row(&owner, kZonesRow, "11,2");
  // The list is not a file path, so it is not drawn with the path shortening.
  EXPECT_EQ(row.valueBox().style & Static::kPathEllipsis, 0u);
  std::string shown;
  kit::OnNextModal([&](platform::Dialog& d) {
    shown = CheckedZones(d);
    d.SendCommand(platform::kIdOk);
  });
  row.OnEdit();
  EXPECT_EQ(shown, "2,11");
  // No box was touched, but "11,2" comes back as "2,11", and that change of text is enough for a
  // report.
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"31=2,11 final"})
      << "the ordered list differs from the shown text";
  EXPECT_EQ(row.GetText(), "2,11");
}

TEST_F(UIPlantZonesTest, AllNoneAndCancel) {
  test::RecordingOwner owner;
  // Neither 0 nor 12 lies within 1 to 11 and the word is no number, so the dialog opens with no
  // box checked.
  UIPlantZones row(&owner, kZonesRow, "0,12,slovo");
  std::string shown;
  kit::OnNextModal([&](platform::Dialog& d) {
    shown = CheckedZones(d);
    d.SendCommand(EditPlantZonesDlg::kAllId);
    // Lets messages left by the command be handled before OK closes the dialog.
    kit::Pump();
    d.SendCommand(platform::kIdOk);
  });
  row.OnEdit();
  EXPECT_EQ(shown, "") << "nothing but zones 1..11 is checked";
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"31=1,2,3,4,5,6,7,8,9,10,11 final"});

  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(EditPlantZonesDlg::kNoneId);
    // The boxes are cleared before Cancel, so the unchanged row shows that the dialog's edits were
    // dropped.
    kit::Pump();
    d.SendCommand(platform::kIdCancel);
  });
  row.OnEdit();
  EXPECT_TRUE(owner.Take().empty()) << "cancel reports nothing";
  EXPECT_EQ(row.GetText(), "1,2,3,4,5,6,7,8,9,10,11");

  // No zone at all is a choice too: it reaches the owner, or the object would keep its
  // zones while the row shows none.
  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(EditPlantZonesDlg::kNoneId);
    kit::Pump();
    d.SendCommand(platform::kIdOk);
  });
  row.OnEdit();
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"31= final"});
  EXPECT_EQ(row.GetText(), "");
}

TEST_F(UIPlantZonesTest, TheMapButtonOpensTheInstalledMapDialog) {
  std::vector<platform::Wnd*> parents;
  // The runner is program-wide and refers to the local `parents`, so it has to be removed before
  // this test ends.
  SetPlantZoneMapRunner([&](platform::Wnd* parent) { parents.push_back(parent); });
  test::RecordingOwner owner;
  UIPlantZones row(&owner, kZonesRow, "5");
  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(kPlantZoneMapButtonId);
    kit::Pump();
    // The map opens on top of the zone dialog, not of the row.
    EXPECT_EQ(parents, std::vector<platform::Wnd*>{&d});
    d.SendCommand(platform::kIdCancel);
  });
  row.OnEdit();
  SetPlantZoneMapRunner(nullptr);
  // Checked outside the handler too, so the test also fails if the dialog did not run.
  EXPECT_EQ(parents.size(), 1u);
}

TEST_F(UIPlantZonesTest, APanelRowEditsTheObjectAsOneUndoStep) {
  ZonesObject object;
  auto panel = MakePanel({&object});
  auto& row = dynamic_cast<UIPlantZones&>(*panel->FindControl(kZonesRow));
  EXPECT_EQ(row.GetText(), "3,4,5");
  kit::OnNextModal([&](platform::Dialog& d) {
    d.Item<Checkbox>(kPlantZoneCheckIds[8])->SetChecked(true);  // zone 9
    d.SendCommand(platform::kIdOk);
  });
  row.OnEdit();
  // Zone 9 joins the three zones already checked, and the list passes from the dialog through the
  // row and the panel to the object.
  EXPECT_EQ(object.values[kZonesRow], "3,4,5,9");
  ASSERT_EQ(host_->undo.Count(), 1);
  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kZonesRow], "3,4,5");
}

}  // namespace
}  // namespace caldrix
