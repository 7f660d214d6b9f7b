#include "ui/listctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/testing/testkit.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Strings = std::vector<std::string>;

// A parent that writes down row clicks and renames.
class ListParent : public test::ControlHost, public InPlaceEditOwner {
 public:
  void OnRenameEnd(int id, const std::string& text, bool changed) override {
    seen.push_back("rename " + std::to_string(id) + " [" + text + "]" + (changed ? "" : " same"));
  }

 protected:
  void OnNotify(const platform::NotifyEvent& e) override {
    const auto* n = static_cast<const ListCtrl::Notify*>(e.data);
    seen.push_back("row " + std::to_string(n->item));
  }
};

TEST(ListCtrlTest, ClicksSelectAndNotify) {
  const struct {
    const char* name;
    std::vector<int> clickRows;  // -1: below the last row
    Strings seen;
    int selected;
  } cases[] = {
      {"a click on a row", {1}, {"row 1"}, 1},
      {"below the last row nothing changes", {0, -1}, {"row 0"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListParent parent;
    ListCtrl list;
    ASSERT_TRUE(list.Create(&parent, {0, 0, 200, 100}, 4));
    list.InsertItem(0, "North");
    list.InsertItem(1, "South");
    for (int row : c.clickRows) kit::Click(list, {10, row < 0 ? 60 : row * 16 + 5});
    EXPECT_EQ(parent.Take(), c.seen);
    EXPECT_EQ(list.GetSelectedItem(), c.selected);
  }
}

// Ten rows of 16 pixels in a list 100 high: six show, and the rows scroll by the wheel no
// further than the last one shows; a click hits the row drawn under it.
TEST(ListCtrlTest, RowsScrollWithTheWheelWithinTheirRange) {
  ListParent parent;
  ListCtrl list;
  ASSERT_TRUE(list.Create(&parent, {0, 0, 200, 100}, 4));
  for (int i = 0; i < 10; ++i) list.InsertItem(i, "Row " + std::to_string(i));
  const struct {
    int notches;  // positive: away from the user (up)
    int top;
  } steps[] = {{-1, 3}, {-1, 4}, {-5, 4}, {1, 1}, {1, 0}, {3, 0}};
  for (const auto& step : steps) {
    kit::Wheel(list, {10, 10}, step.notches * 120);
    EXPECT_EQ(list.topRow(), step.top) << step.notches;
  }
  kit::Wheel(list, {10, 10}, -120);
  ASSERT_EQ(list.topRow(), 3);
  kit::Click(list, {10, 16 + 5});
  EXPECT_EQ(parent.Take(), Strings{"row 4"});
  EXPECT_EQ(list.GetRowRect(4).top, 16);
  // Renaming a row out of view brings it in.
  list.EnsureVisible(9);
  EXPECT_EQ(list.topRow(), 4);
  list.EnsureVisible(0);
  EXPECT_EQ(list.topRow(), 0);
  list.DeleteAllItems();
  EXPECT_EQ(list.topRow(), 0);
}

TEST(ListCtrlTest, TheSecondClickOnTheSelectedRowRenamesIt) {
  const struct {
    const char* name;
    std::string typed;
    int endKey;
    Strings seen;
  } cases[] = {
      {"blanks around the new name are trimmed",
       "  Garden  ",
       platform::Vk::kReturn,
       {"rename 4 [Garden]"}},
      {"Escape sends nothing", "Garden", platform::Vk::kEscape, {}},
      {"an unchanged name sends nothing", "North", platform::Vk::kReturn, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListParent parent;
    ListCtrl list;
    ASSERT_TRUE(list.Create(&parent, {0, 0, 200, 100}, 4));
    list.renameOnClick = true;
    list.InsertItem(0, "North");
    kit::Click(list, {10, 5});
    EXPECT_EQ(list.renameEdit, nullptr);
    // Selecting the row is a change the parent hears of; the second click renames.
    EXPECT_EQ(parent.Take(), Strings{"row 0"});
    kit::Click(list, {10, 5});
    ASSERT_NE(list.renameEdit, nullptr);
    kit::Type(c.typed);
    kit::Key(c.endKey);
    EXPECT_EQ(parent.Take(), c.seen);
    EXPECT_EQ(list.renameEdit, nullptr);
    EXPECT_EQ(list.GetItemText(0), "North");  // the parent renames the row
  }
}

// Rows selected in code are not reported; a click on another row in rename mode is.
TEST(ListCtrlTest, SelectingInCodeIsQuietAndAClickOnAnotherRowReportsIt) {
  ListParent parent;
  ListCtrl list;
  ASSERT_TRUE(list.Create(&parent, {0, 0, 200, 100}, 4));
  list.renameOnClick = true;
  list.InsertItem(0, "North");
  list.InsertItem(1, "South");
  list.SetSelectedItem(1);
  EXPECT_EQ(list.GetSelectedItem(), 1);
  EXPECT_TRUE(parent.Take().empty());
  kit::Click(list, {10, 5});
  EXPECT_EQ(parent.Take(), Strings{"row 0"});
  EXPECT_EQ(list.renameEdit, nullptr);
  list.SetSelectedItem(-1);
  EXPECT_EQ(list.GetSelectedItem(), -1);
}

}  // namespace
}  // namespace caldrix
