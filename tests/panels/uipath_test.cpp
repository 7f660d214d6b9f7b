/*
 * Tests a row that shows a file path beside a browse button, both inside a property panel and
 * alone with a recording owner. In a panel a new path travels from the row to the object and
 * leaves one undo step. Alone, the row reports the path to its owner; the browse button merely
 * tells the owner that it was pressed.
 */
#include "panels/uipath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/recordingowner.h"
#include "ui/static.h"

namespace caldrix {
namespace {

constexpr int32_t kPathRow = 14;

// An object with one path row, whose page answers the row's "..." button.
class PathObject : public test::PanelTestObject {
 public:
  PathObject() { values[kPathRow] = "data\\light\\profile\\Wall Wash1.ies"; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Světlo"));
    props.push_back(Prop(2, "Soubor", Prop::kGroup, "1", "Test"));
    props.push_back(Prop(kPathRow, values[kPathRow], UIPath::kType, "Cesta"));
  }
};

class UIPathTest : public test::PanelTest {
 protected:
  // The cast to a reference throws if the row was built as another control type, which fails the
  // test.
  static UIPath& Row(PropDlg& panel) { return dynamic_cast<UIPath&>(*panel.FindControl(kPathRow)); }
};

TEST_F(UIPathTest, ShowsTheValueAndAChosenPathIsOneUndoStep) {
  PathObject object;
  auto panel = MakePanel({&object});
  UIPath& row = Row(*panel);
  EXPECT_EQ(row.GetText(), "data\\light\\profile\\Wall Wash1.ies");
  EXPECT_EQ(row.valueBox().Text(), "data\\light\\profile\\Wall Wash1.ies");
  EXPECT_EQ(row.CalcSize(280).size, (platform::Size{280, UIButtonHeight()}));

  row.SetText("data\\light\\profile\\Light Profile14.dds", true, true);
  EXPECT_EQ(object.values[kPathRow], "data\\light\\profile\\Light Profile14.dds");
  ASSERT_EQ(host_->undo.Count(), 1);
  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kPathRow], "data\\light\\profile\\Wall Wash1.ies");
  // Undo puts back the object's value; the panel picks it up when told that the scene changed. The
  // row is then looked up again instead of using the earlier reference.
  panel->OnSceneChanged();
  EXPECT_EQ(Row(*panel).GetText(), "data\\light\\profile\\Wall Wash1.ies");
}

TEST_F(UIPathTest, ValuesStayWholeAndEmptyIsNotReported) {
  test::RecordingOwner owner;
  UIPath row(&owner, kPathRow, "", "Cesta");
  // Longer than the classic Windows limit of 260 characters, with accented letters, "&" and "%",
  // so cutting or altering the text would show.
  const std::string longPath = "data\\" + std::string(300, 'x') + "\\Lampa č. 1 (nová) & 100%.ies";
  struct Case {
    std::string text;
    std::vector<std::string> reports;
  };
  // Characters that Windows forbids in file names also pass through unchanged. The empty text is
  // stored and shown but gives no report.
  const Case cases[] = {
      {longPath, {"14=" + longPath + " final"}},
      {"C:\\Zahrada\\\"divné\" <znaky>?*|.ies", {"14=C:\\Zahrada\\\"divné\" <znaky>?*|.ies final"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    row.SetText(c.text, true, true);
    EXPECT_EQ(row.GetText(), c.text);
    EXPECT_EQ(row.valueBox().Text(), c.text) << "the box holds the whole path; drawing shortens it";
    EXPECT_EQ(owner.Take(), c.reports) << c.text;
  }
  EXPECT_NE(row.valueBox().style & Static::kPathEllipsis, 0u);
  EXPECT_TRUE(row.valueBox().border);
}

TEST_F(UIPathTest, TheButtonOnlyTellsTheOwnerWhileEnabled) {
  test::RecordingOwner owner;
  UIPath row(&owner, kPathRow, "data\\a.ies", "Cesta");
  // The command carries the button's id, yet the owner hears the row's id, 14. The path stays as
  // it was, since the button itself chooses nothing.
  row.SendCommand(UIPath::kBrowseId);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"button 14"});
  EXPECT_EQ(row.GetText(), "data\\a.ies");
  row.Enable(false);
  EXPECT_FALSE(row.IsEnabled());
  // The command is sent directly, past the disabled button, so the row itself has to drop it.
  row.SendCommand(UIPath::kBrowseId);
  EXPECT_TRUE(owner.Take().empty());
}

}  // namespace
}  // namespace caldrix
