#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/nativecontrol.h"

namespace caldrix::platform {

class Canvas;

// A row and a column of a list view: what a hit test finds and what its notifications
// carry (-1 for none).
struct ListViewCell {
  int row = -1;
  int column = -1;
};

// What a list view's cell painter draws.
struct ListViewDraw {
  Rect rect;  // where to draw, in the canvas
  int row = 0;
  int column = 0;
  int data = 0;  // the row's data
  bool selected = false;
};

// The system's list of rows in columns under a header, each row with an int of the
// owner's; one row at a time is selected. It tells its parent through OnNotify, with a
// ListViewCell as the data: kItemChanged when the user selected another row, kColumnClick
// when a header was clicked. Mouse events reach OnMouse (in the list's client coordinates)
// before the list's own handling.
class ListView : public NativeControl {
 public:
  enum Notification : int { kItemChanged = -101, kColumnClick = -108 };
  // A dialog template's control style bit for list views.
  enum Style : unsigned { kNoHeader = 0x4000 };
  using Painter = std::function<void(Canvas& canvas, const ListViewDraw& draw)>;

  ListView();
  ~ListView() override;

  // Makes the list, hidden, with or without its header. False as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = kTabStop, int id = 0,
              bool header = true);

  // Columns and rows; indexes out of range are refused (false, -1, empty, 0).
  int InsertColumn(int index, std::string_view title, int width);
  int ColumnCount() const;
  bool SetColumnWidth(int column, int width);
  int InsertRow(int index, std::string_view text, int data = 0);
  bool DeleteRow(int row);
  void Clear();
  int RowCount() const;
  bool SetCellText(int row, int column, std::string_view text);
  std::string CellText(int row, int column) const;
  int RowData(int row) const;
  bool SetRowData(int row, int data);

  // The selected row, -1 for none. Setting it does not notify.
  bool SelectRow(int row);
  int SelectedRow() const;

  // A row's rectangle across the list (client coordinates); empty for a row out of range.
  Rect RowRect(int row) const;
  // The width the rows have: the list's inside, without its border and a vertical scroll bar.
  int RowWidth() const;
  // The row and column under a point of the client area.
  ListViewCell HitTest(Point point) const;

  // Every row this many pixels high.
  void SetRowHeight(int pixels);
  // The painter draws every cell in place of the system.
  void SetCellPainter(Painter painter);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
