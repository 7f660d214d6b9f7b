#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wnd.h"
#include "ui/inplaceedit.h"

namespace caldrix {

// A single-column list of named rows in the theme's colours, with hover highlighting and
// optional renaming in place. A click on a row sends the parent
// OnNotify{id, kItemChanged, list, ListCtrlNotify*}; with `renameOnClick` only a click that
// changes the selected row does, and a click on the selected row opens an edit over it
// instead: a changed name goes to the parent (when it is an InPlaceEditOwner) as
// OnRenameEnd(list id, trimmed name, true). The list never renames the row itself: the
// parent does.
class ListCtrl : public platform::Wnd, public InPlaceEditOwner {
 public:
  static constexpr int kItemChanged = -101;
  static constexpr int kRenameEditId = 1000;

  // What the click notification carries.
  struct Notify {
    int item = -1;
  };

  ListCtrl();
  ~ListCtrl() override;

  // Makes the list, shown.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id);

  // Rows. Bit 0 of a row's data is the list's hover mark; owners keep theirs in the others.
  int InsertItem(int index, const std::string& text);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  std::string GetItemText(int item) const;
  void SetItemText(int item, const std::string& text);
  uintptr_t GetItemData(int item) const;
  void SetItemData(int item, uintptr_t data);
  bool IsSelected(int item) const;
  // The first selected row, or -1.
  int GetSelectedItem() const;
  // Selects `item` alone (-1 or a row outside the list: none) and scrolls it into view; the
  // parent is not notified.
  void SetSelectedItem(int item);

  // The row's rectangle, reaching to the client's right edge less a little.
  platform::Rect GetRowRect(int item) const;
  // Opens the rename edit over the row, scrolled into view first.
  void StartRename(int item);

  // Scrolling: the first row shown, kept so that the rows fill the client area as far as
  // they reach. The wheel moves kWheelRows rows a notch.
  static constexpr int kWheelRows = 3;
  int topRow() const { return topRow_; }
  void ScrollTo(int topRow);
  // Scrolls the least that shows the whole row.
  void EnsureVisible(int item);

  void OnRenameEnd(int id, const std::string& text, bool changed) override;

  std::unique_ptr<InPlaceEdit> renameEdit;
  bool renameOnClick = false;

 protected:
  void OnPaint(platform::Canvas& canvas) override;
  void OnMouse(const platform::MouseEvent& event) override;
  bool OnWheel(const platform::WheelEvent& event) override;
  void OnSize(int width, int height) override;

 private:
  struct Item {
    std::string text;
    uintptr_t data = 0;
    bool selected = false;
  };
  int RowHeight() const;
  // The row under y (at the left margin), or -1.
  int HitTest(int y) const;

  std::vector<Item> items_;
  int topRow_ = 0;
};

}  // namespace caldrix
