/*
 * Tests the rows built on a drop-down list: items chosen by index, by string, by font face and by
 * time of day. Choose imitates the user by setting the list's selection and then calling the row's
 * change handler, which updates the value and reports to the owner. SetText goes the other way,
 * from the value to the selection. The time row may also ask a dialog supplied by the program-wide
 * panel host.
 */
#include "panels/uilistbox.h"

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/unitformat.h"
#include "panels/panelhost.h"
#include "panels/recordingowner.h"
#include "panels/uifontlistbox.h"
#include "panels/uilistboxstring.h"
#include "panels/uitime.h"
#include "ui/bitmapcombobox.h"
#include "ui/uifont.h"
#include "ui/uiimageregistry.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class UIListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::UseProgramStrings());
    ResetUIFont();
    // The default unit settings are put in place before each test, so that none depends on what an
    // earlier one left behind.
    SetUnitSettings(UnitSettings{});
  }
  // The user picks item `index` of the row's list.
  static void Choose(UIComboRow& row, int index) {
    // The handler takes no index, so the selection has to be set before it runs.
    row.combo().SetCurSel(index);
    row.OnSelChange();
  }
  test::RecordingOwner owner;
};

TEST_F(UIListBoxTest, IndexValueSelectsAndChoosingReportsOnlyAChange) {
  UIListBox list(&owner, 12, "2", "Tvar", {"Kruh", "Čtverec", "Hvězda"});
  EXPECT_EQ(list.combo().CurSel(), 2);
  EXPECT_EQ(list.selectedIndex(), 2);
  Choose(list, 0);
  // The second choice of the same item changes nothing and so adds no report.
  Choose(list, 0);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"12=0 final"});
  // Fewer items move the selection to the last one.
  list.SetText("2", true, false);
  // Index 2 no longer exists among two items and becomes 1. The correction is silent: the list
  // taken at the end holds only the two later texts.
  list.SetItems({"Kruh", "Čtverec"});
  EXPECT_EQ(list.selectedIndex(), 1);
  EXPECT_EQ(list.combo().CurSel(), 1);
  // An index past the items is kept but selects nothing; the empty text is none.
  list.SetText("7", true, true);
  EXPECT_EQ(list.combo().CurSel(), -1);
  list.SetText("", true, true);
  EXPECT_EQ(list.selectedIndex(), -1);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"12=7 final", "12= final"}));
}

TEST_F(UIListBoxTest, PictureItemsNameOnlyRegisteredPictures) {
  platform::Image picture(8, 8);
  // The picture is registered twice and has two numbers. Releasing one makes that number stale
  // while the other still finds its picture.
  const int number = UiImageRegistry::Register(picture);
  const int stale = UiImageRegistry::Register(picture);
  UiImageRegistry::Release(stale);
  // An item is a marker, a number and a label, and the marker matches in either case. A number
  // that is not registered costs the item its picture but not its label; without a label the text
  // is empty.
  UIListBox list(&owner, 12, "0", "Vzor",
                 {"#GDIHANDLE#" + std::to_string(number) + "#Plná",
                  "#gdihandle#" + std::to_string(stale) + "#Tečkovaná", "#GDIHANDLE#123456#Cizí",
                  "#GDIHANDLE#5"});
  BitmapComboBox& box = list.list();
  ASSERT_EQ(box.Count(), 4);
  const std::pair<const char*, bool> expected[] = {
      {"Plná", true}, {"Tečkovaná", false}, {"Cizí", false}, {"", false}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(box.ItemRecord(i)->text, expected[i].first);
    EXPECT_EQ(!box.ItemRecord(i)->bitmap.IsEmpty(), expected[i].second);
  }
  // The registry is shared by the program, so the entry is given back after use.
  UiImageRegistry::Release(number);
}

TEST_F(UIListBoxTest, StringListWithAndWithoutCustomEntry) {
  UIListBoxString custom(&owner, 13, "Jiný", "Styl", {"A", "B"}, "Vlastní...", false);
  // With a custom label the list has one more entry after A and B, at index 2. A text that matches
  // no item selects it and is shown in its place.
  EXPECT_EQ(custom.combo().CurSel(), 2);
  EXPECT_EQ(custom.combo().displayText, "Jiný");
  custom.SetText("B", true, true);
  EXPECT_EQ(custom.combo().CurSel(), 1);
  EXPECT_EQ(custom.combo().displayText, "");
  custom.SetText("", true, true);
  EXPECT_EQ(custom.combo().CurSel(), -1);
  // Choosing the custom entry by hand reports the entry's own label as the text.
  Choose(custom, 2);
  EXPECT_EQ(owner.Take(),
            (std::vector<std::string>{"13=B final", "13= final", "13=Vlastní... final"}));
  UIListBoxString plain(&owner, 13, "Jiný", "Styl", {"A", "B"}, "", false);
  // With an empty custom label there is no extra entry, so an unknown text selects nothing but is
  // still kept.
  EXPECT_EQ(plain.combo().CurSel(), -1);
  EXPECT_EQ(plain.currentText(), "Jiný");
  // Case counts.
  plain.SetText("a", true, false);
  EXPECT_EQ(plain.combo().CurSel(), -1);
}

TEST_F(UIListBoxTest, FontListReportsANewFaceFirst) {
  // The list of installed faces is built before the font row, which needs faces to offer.
  BuildInstalledFontList();
  UIFontListBox fonts(&owner, 14, "");
  ASSERT_GT(fonts.combo().Count(), 0);
  const std::string face = fonts.combo().ItemText(0);
  fonts.SetText(face, true, true);
  // Setting the same face again reports nothing, although a report is asked for.
  fonts.SetText(face, true, true);
  EXPECT_EQ(fonts.combo().CurSel(), 0);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"14=" + face + " final"});
}

struct TimeCase {
  const char* value;
  int index;
  const char* custom;
};

TEST_F(UIListBoxTest, TimeValuesSelectTheirEntries) {
  // A value is the clock hour plus one, because 0 stands for the current time: 13.5 shows as
  // 12:30. Whole values select the entry of the same number, and 13.5 goes to the custom entry at
  // 25. Out of range, 30 also ends there but without a time text, and -4 ends at 0.
  const TimeCase cases[] = {
      {"13", 13, ""}, {"13.5", 25, "12:30"}, {"0", 0, ""}, {"30", 25, ""}, {"-4", 0, ""}};
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.value);
    UITime time(&owner, 35, c.value, "Čas");
    EXPECT_EQ(time.combo().Count(), 26);
    EXPECT_EQ(time.combo().CurSel(), c.index);
    EXPECT_EQ(time.combo().displayText, c.custom);
  }
  UITime time(&owner, 35, "0", "Čas");
  EXPECT_EQ(time.combo().FieldText(), "Použít aktuální čas");
  // The empty time selects nothing, sets the value to -1 and is not reported, unlike the empty
  // text of the index list.
  time.SetText("", true, true);
  EXPECT_EQ(time.combo().CurSel(), -1);
  EXPECT_EQ(time.value(), -1.0f);
  Choose(time, 7);
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"35=7.000000 final"});
}

// A custom time dialog that answers from a queue (nothing: Cancel).
class FakeTimeHost : public PanelHost {
 public:
  FakeTimeHost() { SetPanelHost(this); }
  ~FakeTimeHost() override { SetPanelHost(nullptr); }
  bool HasCustomTimeDialog() const override { return true; }
  std::optional<float> AskCustomTime(platform::Wnd*, float hours) override {
    asked.push_back(hours);
    return answer;
  }
  std::vector<float> asked;
  std::optional<float> answer;
};

TEST_F(UIListBoxTest, CustomTimeEntryAsksTheDialog) {
  FakeTimeHost host;
  UITime time(&owner, 35, "10", "Čas");
  // No answer is set yet, which means Cancel: the value stays 10 and the selection goes back from
  // 25 to 10.
  Choose(time, 25);
  EXPECT_TRUE(owner.Take().empty());
  EXPECT_EQ(time.value(), 10.0f);
  EXPECT_EQ(time.combo().CurSel(), 10);
  host.answer = 14.25f;
  Choose(time, 25);
  // The dialog works in clock hours, so value 10 is asked as 9, twice because Cancel kept the
  // value. The answer 14.25 is stored as 15.25 and shown as 14:15.
  EXPECT_EQ(host.asked, (std::vector<float>{9.0f, 9.0f}));
  EXPECT_EQ(owner.Take(), std::vector<std::string>{"35=15.250000 final"});
  EXPECT_EQ(time.combo().displayText, "14:15");
}

}  // namespace
}  // namespace caldrix
