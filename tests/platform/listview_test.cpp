/*
 * Puts a list view inside a parent window and checks its cells, hit tests, notifications and
 * custom painting. The fixture builds the same list of four rows and two columns for each test.
 * The parent turns notifications into short strings and the list keeps the points of mouse
 * presses, so a test acts through list calls or simulated clicks and then compares these records.
 * Points to click or probe are worked out from the row rectangles the list reports, so they hold
 * whatever height the header has.
 */
#include "platform/listview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

constexpr int kListId = 70;
constexpr Color kGreen{0, 200, 0, 255};

// A parent that writes down its list's notifications as "code row column".
class ListParent : public Wnd {
 public:
  std::vector<std::string> notices;

 protected:
  void OnNotify(const NotifyEvent& e) override {
    if (e.id != kListId) return;
    // The cast is unchecked: a notification under the list's id must carry a ListViewCell, which
    // is why other ids are dropped first.
    const auto* cell = static_cast<const ListViewCell*>(e.data);
    notices.push_back(std::to_string(e.code) + " " + std::to_string(cell->row) + " " +
                      std::to_string(cell->column));
  }
};

// A list that writes down the clicks it hears of.
class SeenList : public ListView {
 public:
  std::vector<Point> downs;

 protected:
  // The base handler is not called. The click test still expects the row to be selected, so
  // selection must not depend on this override passing the event on.
  void OnMouse(const MouseEvent& e) override {
    if (e.action == MouseAction::kDown) downs.push_back(e.point);
  }
};

class ListViewTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    ASSERT_TRUE(parent.Create(nullptr, Rect::FromSize(50, 50, 320, 240)));
    ASSERT_TRUE(list.Create(&parent, Rect::FromSize(10, 10, 300, 200), Wnd::kTabStop, kListId));
    ASSERT_EQ(list.InsertColumn(0, "Name", 150), 0);
    ASSERT_EQ(list.InsertColumn(1, "Size", 100), 1);
    // Text, size and data all tell the row: row 2 holds "row 2", "20" and 102, so a cell that
    // lands in the wrong row shows up.
    for (int i = 0; i < 4; ++i) {
      ASSERT_EQ(list.InsertRow(i, "row " + std::to_string(i), 100 + i), i);
      list.SetCellText(i, 1, std::to_string(i * 10));
    }
    list.SetRowHeight(20);
    list.Show(true);
    ASSERT_TRUE(kit::ShowActive(parent));
  }
  void TearDown() override {
    // A test's painter may capture its locals by reference, and these are gone by now, so it is
    // removed before the pump can deliver another paint.
    list.SetCellPainter(nullptr);
    kit::Pump();
  }

  // The parent is declared first so that it is destroyed after the list, its child.
  ListParent parent;
  SeenList list;
};

TEST_F(ListViewTest, RowsKeepTheirCellsAndData) {
  EXPECT_EQ(list.RowCount(), 4);
  EXPECT_EQ(list.ColumnCount(), 2);
  EXPECT_EQ(list.CellText(2, 0), "row 2");
  EXPECT_EQ(list.CellText(2, 1), "20");
  EXPECT_EQ(list.RowData(3), 103);
  // A column put in front keeps the rows' cells in their columns.
  ASSERT_EQ(list.InsertColumn(0, "Mark", 30), 0);
  EXPECT_EQ(list.CellText(2, 0), "");
  EXPECT_EQ(list.CellText(2, 1), "row 2");
  EXPECT_EQ(list.CellText(2, 2), "20");
  EXPECT_EQ(list.RowData(2), 102);
  EXPECT_TRUE(list.DeleteRow(0));
  EXPECT_EQ(list.CellText(0, 1), "row 1");
  EXPECT_EQ(list.RowData(0), 101);
  // Out of range.
  EXPECT_EQ(list.InsertRow(9, "x"), -1);
  // Three rows are left after the deletion, so 3 is one past the last.
  EXPECT_FALSE(list.DeleteRow(3));
  EXPECT_FALSE(list.SetRowData(-1, 1));
  EXPECT_FALSE(list.SetCellText(0, 5, "x"));
  EXPECT_FALSE(list.SelectRow(3));
  EXPECT_TRUE(list.RowRect(3).IsEmpty());
  list.Clear();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_TRUE(parent.notices.empty());
}

TEST_F(ListViewTest, HitTestsFindTheRowsWhereTheirRectanglesAre) {
  for (int row = 0; row < 4; ++row) {
    const Rect r = list.RowRect(row);
    EXPECT_EQ(r.Height(), 20) << row;
    const ListViewCell first = list.HitTest({r.left + 5, (r.top + r.bottom) / 2});
    // The first column is 150 wide, so 160 lies 10 pixels into the second.
    const ListViewCell second = list.HitTest({r.left + 160, (r.top + r.bottom) / 2});
    EXPECT_EQ(first.row, row);
    EXPECT_EQ(first.column, 0);
    EXPECT_EQ(second.row, row);
    EXPECT_EQ(second.column, 1);
  }
  // Below the last row, and on the header.
  EXPECT_EQ(list.HitTest({20, list.RowRect(3).bottom + 5}).row, -1);
  EXPECT_EQ(list.HitTest({20, list.RowRect(0).top - 3}).row, -1);
}

TEST_F(ListViewTest, TheUsersClicksNotifyAndTheProgramsSelectionDoesNot) {
  list.SelectRow(1);
  EXPECT_EQ(list.SelectedRow(), 1);
  EXPECT_TRUE(parent.notices.empty());
  const Rect third = list.RowRect(2);
  const Point inThird{third.left + 10, third.top + 5};
  kit::Click(list, inThird);
  EXPECT_EQ(list.SelectedRow(), 2);
  EXPECT_EQ(list.downs, std::vector<Point>{inThird});
  // The header of the second column.
  kit::Click(list, {third.left + 170, list.RowRect(0).top / 2});
  // The row click reports row 2, column 0; the header click has no row and gives -1 with its
  // column. SelectRow(1) added nothing.
  EXPECT_EQ(parent.notices, (std::vector<std::string>{"-101 2 0", "-108 -1 1"}));
}

TEST_F(ListViewTest, ThePainterDrawsEveryCell) {
  std::vector<ListViewDraw> drawn;
  list.SetCellPainter([&](Canvas& canvas, const ListViewDraw& draw) {
    drawn.push_back(draw);
    canvas.FillRect(draw.rect, kGreen);
  });
  list.SelectRow(3);
  const Image image = kit::Grab(list);
  const Rect row = list.RowRect(1);
  EXPECT_EQ(image.Pixel(row.left + 20, row.top + 10), kGreen);
  int cellsOfRowThree = 0;
  for (const ListViewDraw& draw : drawn) {
    if (draw.row != 3) continue;
    ++cellsOfRowThree;
    EXPECT_TRUE(draw.selected);
    EXPECT_EQ(draw.data, 103);
    EXPECT_EQ(draw.rect.Height(), 20);
  }
  // Two columns give at least two cells; a repaint may add more, so the count is not exact.
  EXPECT_GE(cellsOfRowThree, 2);
}

}  // namespace
}  // namespace caldrix::platform
