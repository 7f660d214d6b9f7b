#pragma once

#include <memory>
#include <string>

#include "platform/listview.h"
#include "ui/inplaceedit.h"

namespace caldrix {

// The layer dialog's list: one row per layer with its name, a hide box and a lock box, drawn
// in the theme's colours. A row's data holds its layer's index in bits 16 and up and the
// flags below. A click selects the row; a click in the hide or lock column also tells the
// parent, and a click on the name of the row already selected opens the in-place editor.
// The parent hears (OnNotify with a ListViewCell):
//   kItemChanged {row, 0}: the selection moved to `row`;
//   kItemChanged {row, 1 or 2}: the hide or lock box of `row` was clicked;
//   kColumnClick {-1, column}: a header was clicked;
//   kRenamed: a name was committed; `data` is the trimmed text (std::string*).
class LayerList : public platform::ListView, public InPlaceEditOwner {
 public:
  static constexpr int kRenamed = -106;
  static constexpr int kRenameEditId = 1000;
  static constexpr int kLockedBit = 1;
  static constexpr int kHiddenBit = 2;
  static constexpr int kHoverBit = 8;
  static constexpr int kLockedIcon = 22;

  static int RowIndex(int data) { return data >> 16; }
  static int MakeData(int index) { return index << 16; }

  // Makes the list, shown, with its header.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);

  // The selected row's name is drawn highlighted, and a click on it starts renaming.
  bool showSelection = true;
  // Icons of the hide column for a visible (-1: an empty box) and a hidden layer.
  int hideOffIcon = -1;
  int hideOnIcon = 21;
  // The open in-place editor, or null.
  std::unique_ptr<InPlaceEdit> labelEditor;

  // Opens the in-place editor over the row's name, replacing an open one.
  void StartRename(int row);
  void CloseEditor();
  void OnRenameEnd(int id, const std::string& text, bool changed) override;

  // The row whose data holds layer `index`, or -1.
  int FindRow(int index) const;
  // The list's column widths (0 name, 1 hide, 2 lock), as the owner sets them.
  void SetColumnWidths(int name, int hide, int lock);
  int ColumnWidth(int column) const { return widths_[column]; }

 protected:
  void OnMouse(const platform::MouseEvent& event) override;

 private:
  void PaintCell(platform::Canvas& canvas, const platform::ListViewDraw& draw);
  int hoverColumn_ = -1;
  int widths_[3] = {0, 0, 0};
};

}  // namespace caldrix
