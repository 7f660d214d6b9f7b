/*
 * Drives a DropList through real windows and simulated input, and checks its items, selection,
 * sizes, drop position and custom painting. Most tests start with Make, which puts a three-item
 * list in a shown parent; the placement test builds its own pair for each case. The parent stores
 * the notification codes it receives, so a test can tell a user's choice from a change made by the
 * program. Messages and painting run through the test kit, and TearDown closes the list before it
 * pumps what is left.
 */
#include "platform/droplist.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/screen.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

constexpr int kListId = 60;
constexpr Color kDropRed{255, 0, 0, 255};

// Keeps the codes of kListId alone, in order of arrival, so comparing the whole vector also
// catches a repeated notification.
class DropParent : public Wnd {
 public:
  std::vector<int> codes;

 protected:
  void OnCommand(const CommandEvent& e) override {
    if (e.id == kListId) codes.push_back(e.code);
  }
};

class DropListTest : public testing::Test {
 protected:
  void SetUp() override { kit::App(); }
  void TearDown() override {
    // Runs even when a test stopped at a failed ASSERT, so a list left open is closed while its
    // parent still exists.
    list.ShowDropDown(false);
    kit::Pump();
  }

  // A shown parent at `screen` with the list at (10, 10), 140 wide, holding "a", "b", "c"
  // with the data 10, 20, 30.
  void Make(Point screen = {60, 60}) {
    ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(screen.x, screen.y, 200, 120)));
    ASSERT_TRUE(list.Create(&parent, Rect::FromSize(10, 10, 140, 150), Wnd::kTabStop, kListId));
    // Count() is read before each item goes in, so it gives 0, 1, 2 and the data becomes 10, 20,
    // 30.
    for (const char* text : {"a", "b", "c"}) list.AddItem(text, 10 * (list.Count() + 1));
    list.Show(true);
    ASSERT_TRUE(kit::ShowActive(parent));
    // Drops whatever creating and showing the windows sent, so tests see only what they cause.
    parent.codes.clear();
  }

  DropParent parent;
  DropList list;
};

TEST_F(DropListTest, ItemsKeepTheirTextsAndData) {
  Make();
  EXPECT_EQ(list.InsertItem(1, "x", 15), 1);
  // With four items now, 9 and -1 are both refused; neither means "append".
  EXPECT_EQ(list.InsertItem(9, "y"), -1);
  EXPECT_EQ(list.InsertItem(-1, "y"), -1);
  // The insert moved "c" to index 3, so its data goes from 30 to 33; index 4 equals the count and
  // is refused.
  EXPECT_TRUE(list.SetItemData(3, 33));
  EXPECT_FALSE(list.SetItemData(4, 1));
  EXPECT_FALSE(list.DeleteItem(4));
  EXPECT_TRUE(list.DeleteItem(0));
  std::vector<std::string> texts;
  std::vector<int> data;
  for (int i = 0; i < list.Count(); ++i) {
    texts.push_back(list.ItemText(i));
    data.push_back(list.ItemData(i));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"x", "b", "c"}));
  EXPECT_EQ(data, (std::vector<int>{15, 20, 33}));
  // Reads out of range give an empty text and 0, so a 0 alone does not prove that an item exists.
  EXPECT_EQ(list.ItemText(3), "");
  EXPECT_EQ(list.ItemData(-1), 0);
  EXPECT_FALSE(list.SetCurSel(3));
  EXPECT_TRUE(list.SetCurSel(2));
  EXPECT_EQ(list.Text(), "c");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CurSel(), -1);
  EXPECT_TRUE(parent.codes.empty());
}

TEST_F(DropListTest, TheUsersChoiceNotifiesAndTheWheelChangesNothingWhileClosed) {
  Make();
  list.SetCurSel(0);
  kit::Wheel(list, {20, 5}, -120);
  // The turns go opposite ways, so the selection could end at 0 even if the wheel had moved it;
  // the empty codes check covers that.
  kit::Wheel(list, {20, 5}, 240);
  EXPECT_EQ(list.CurSel(), 0);
  EXPECT_TRUE(parent.codes.empty());

  kit::Click(list, {20, 5});
  ASSERT_TRUE(list.IsDropped());
  kit::Key(Vk::kDown);
  kit::Key(Vk::kReturn);
  EXPECT_FALSE(list.IsDropped());
  EXPECT_EQ(list.CurSel(), 1);
  // Two keys, one notification: Down moves from 0 to 1 and Return accepts it.
  EXPECT_EQ(parent.codes, std::vector<int>{DropList::kSelChange});
}

TEST_F(DropListTest, TheClosedFieldIsAsHighAsItsFontUntilSet) {
  Make();
  // Measured rather than fixed, since it depends on the font; the bounds are loose for the same
  // reason.
  const int natural = list.ClientRect().Height();
  EXPECT_GT(natural, 10);
  EXPECT_LT(natural, 40);  // not the open list's 150
  list.SetFieldHeight(30);
  EXPECT_EQ(list.ClientRect(), Rect::FromSize(0, 0, 140, 30));
  // Zero withdraws the set height and brings the font's height back.
  list.SetFieldHeight(0);
  EXPECT_EQ(list.ClientRect().Height(), natural);
  // Moved later with the open list's height (as a bar lays it out), the field keeps its own:
  // taller, its text would sit out of sight below the bar's strip.
  ASSERT_TRUE(list.Move(Rect::FromSize(20, 5, 120, 300)));
  EXPECT_EQ(list.ClientRect(), Rect::FromSize(0, 0, 120, natural));
  list.SetFieldHeight(22);
  ASSERT_TRUE(list.Move(Rect::FromSize(20, 5, 120, 300)));
  EXPECT_EQ(list.ClientRect(), Rect::FromSize(0, 0, 120, 22));
}

TEST_F(DropListTest, TheOpenListHangsBelowTheFieldAndShiftsIntoTheWorkArea) {
  // Cases are placed relative to this area, so they hold for any screen size.
  const Rect area = WorkAreaAt({0, 0});
  ASSERT_FALSE(area.IsEmpty());
  struct Case {
    const char* name;
    Point parent;  // where the parent window goes
    bool fitsBelow;
  };
  const Case cases[] = {
      {"room below", {area.left + 20, area.top + 20}, true},
      {"at the bottom right corner", {area.right - 160, area.bottom - 50}, false},
  };
  for (const Case& c : cases) {
    // These hide the fixture's members of the same names, giving each case fresh windows.
    DropParent parent;
    DropList list;
    ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(c.parent.x, c.parent.y, 200, 40)));
    ASSERT_TRUE(list.Create(&parent, Rect::FromSize(10, 10, 140, 150), 0, kListId));
    for (int i = 0; i < 12; ++i) list.AddItem("item " + std::to_string(i), i);
    list.SetDroppedWidth(300);
    list.Show(true);
    ASSERT_TRUE(kit::ShowActive(parent));
    list.ShowDropDown(true);
    ASSERT_TRUE(list.IsDropped()) << c.name;
    const Rect field = list.ScreenRect();
    const Rect dropped = list.DroppedRect();
    // 300 is a minimum; the list may come out wider.
    EXPECT_GE(dropped.Width(), 300) << c.name;
    EXPECT_LE(dropped.right, area.right) << c.name;
    EXPECT_LE(dropped.bottom, area.bottom) << c.name;
    if (c.fitsBelow) {
      EXPECT_EQ(dropped.left, field.left) << c.name;
      EXPECT_EQ(dropped.top, field.bottom) << c.name;
    } else {
      EXPECT_EQ(dropped.right, area.right) << c.name;
      EXPECT_EQ(dropped.bottom, area.bottom) << c.name;
    }
    list.ShowDropDown(false);
    EXPECT_TRUE(list.DroppedRect().IsEmpty());
  }
}

TEST_F(DropListTest, PaintersDrawTheFieldAndTheRows) {
  Make();
  std::vector<DropListDraw> fields;
  // A set, because a row may be painted more than once.
  std::set<std::pair<int, int>> rows;  // index, data
  list.SetFieldPainter([&](Canvas& canvas, const DropListDraw& draw) {
    fields.push_back(draw);
    canvas.FillRect(draw.rect, kDropRed);
  });
  list.SetItemPainter([&](Canvas& canvas, const DropListDraw& draw) {
    EXPECT_FALSE(draw.field);
    rows.insert({draw.index, draw.data});
    canvas.FillRect(draw.rect, kDropRed);
  });
  list.SetItemHeight(17);
  list.SetCurSel(1);
  const Image field = kit::Grab(list);
  ASSERT_FALSE(field.IsEmpty());
  EXPECT_EQ(field.Pixel(field.width() / 2, field.height() / 2), kDropRed);
  ASSERT_FALSE(fields.empty());
  EXPECT_TRUE(fields.back().field);
  EXPECT_EQ(fields.back().index, 1);
  EXPECT_EQ(fields.back().data, 20);
  EXPECT_EQ(fields.back().rect, list.ClientRect());

  list.ShowDropDown(true);
  kit::Pump();
  EXPECT_EQ(rows, (std::set<std::pair<int, int>>{{0, 10}, {1, 20}, {2, 30}}));
  // Three rows of 17 pixels, with at most the list's frame around them.
  EXPECT_GE(list.DroppedRect().Height(), 51);
  EXPECT_LE(list.DroppedRect().Height(), 51 + 8);
  // The painters hold references to this test's locals, which are gone by the time TearDown pumps
  // messages.
  list.SetFieldPainter(nullptr);
  list.SetItemPainter(nullptr);
}

}  // namespace
}  // namespace caldrix::platform
