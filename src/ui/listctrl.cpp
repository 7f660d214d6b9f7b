#include "ui/listctrl.h"

#include <algorithm>

#include "platform/canvas.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr uintptr_t kHoverMark = 1;

std::string TrimBlanks(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

ListCtrl::ListCtrl() = default;
ListCtrl::~ListCtrl() = default;

bool ListCtrl::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!Wnd::Create(parent, rect, kTabStop, id)) return false;
  Show(true);
  return true;
}

int ListCtrl::RowHeight() const { return DpiScale(16); }

int ListCtrl::InsertItem(int index, const std::string& text) {
  index = std::clamp(index, 0, GetItemCount());
  items_.insert(items_.begin() + index, Item{text, 0, false});
  Invalidate();
  return index;
}

void ListCtrl::DeleteAllItems() {
  items_.clear();
  topRow_ = 0;
  Invalidate();
}

std::string ListCtrl::GetItemText(int item) const {
  return item >= 0 && item < GetItemCount() ? items_[item].text : std::string();
}

void ListCtrl::SetItemText(int item, const std::string& text) {
  if (item < 0 || item >= GetItemCount()) return;
  items_[item].text = text;
  Invalidate();
}

uintptr_t ListCtrl::GetItemData(int item) const {
  return item >= 0 && item < GetItemCount() ? items_[item].data : 0;
}

void ListCtrl::SetItemData(int item, uintptr_t data) {
  if (item >= 0 && item < GetItemCount()) items_[item].data = data;
}

bool ListCtrl::IsSelected(int item) const {
  return item >= 0 && item < GetItemCount() && items_[item].selected;
}

int ListCtrl::GetSelectedItem() const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (items_[i].selected) return i;
  return -1;
}

void ListCtrl::SetSelectedItem(int item) {
  for (Item& row : items_) row.selected = false;
  if (item < 0 || item >= GetItemCount()) {
    Invalidate();
    return;
  }
  items_[item].selected = true;
  EnsureVisible(item);
  Invalidate();
}

platform::Rect ListCtrl::GetRowRect(int item) const {
  const int r = RowHeight();
  const int top = (item - topRow_) * r;
  return {0, top, ClientRect().right - DpiScale(2), top + r};
}

int ListCtrl::HitTest(int y) const {
  if (y < 0) return -1;
  const int row = y / RowHeight() + topRow_;
  return row < GetItemCount() ? row : -1;
}

void ListCtrl::ScrollTo(int topRow) {
  const int shown = std::max(ClientRect().Height() / RowHeight(), 1);
  topRow = std::clamp(topRow, 0, std::max(GetItemCount() - shown, 0));
  if (topRow == topRow_) return;
  topRow_ = topRow;
  Invalidate();
}

void ListCtrl::EnsureVisible(int item) {
  if (item < 0 || item >= GetItemCount()) return;
  const int shown = std::max(ClientRect().Height() / RowHeight(), 1);
  if (item < topRow_) {
    ScrollTo(item);
  } else if (item >= topRow_ + shown) {
    ScrollTo(item - shown + 1);
  }
}

bool ListCtrl::OnWheel(const platform::WheelEvent& event) {
  if (renameEdit) return true;
  ScrollTo(topRow_ - event.notches * kWheelRows);
  return true;
}

void ListCtrl::OnSize(int /*width*/, int /*height*/) { ScrollTo(topRow_); }

void ListCtrl::StartRename(int item) {
  EnsureVisible(item);
  platform::Rect rect = GetRowRect(item);
  rect.right = std::max(rect.right, DpiScale(100));
  renameEdit.reset();
  renameEdit = std::make_unique<InPlaceEdit>();
  renameEdit->Create(this, this, rect, kRenameEditId, GetItemText(item), InPlaceEdit::kAnyText);
}

void ListCtrl::OnRenameEnd(int /*id*/, const std::string& text, bool changed) {
  if (changed && renameEdit) {
    if (auto* owner = dynamic_cast<InPlaceEditOwner*>(Parent()))
      owner->OnRenameEnd(this->id(), TrimBlanks(text), true);
  }
  // The edit may be inside its own handler: it goes after this call returns.
  if (renameEdit) {
    InPlaceEdit* edit = renameEdit.release();
    edit->Destroy();
    Post([edit] { delete edit; });
  }
}

void ListCtrl::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  if (event.action == MouseAction::kMove) {
    if (renameEdit) return;
    for (Item& item : items_) item.data &= ~kHoverMark;
    const int row = HitTest(event.point.y);
    if (row >= 0) items_[row].data |= kHoverMark;
    Invalidate();
    return;
  }
  if (event.action != MouseAction::kDown && event.action != MouseAction::kDoubleClick) return;
  SetFocus();
  const int row = HitTest(event.point.y);
  if (row < 0 || !GetRowRect(row).Contains(event.point)) return;
  const int previous = GetSelectedItem();
  if (previous >= 0) items_[previous].selected = false;
  items_[row].selected = true;
  Invalidate();
  // In rename mode a click on the selected row renames it; any other click is a change of
  // the selection, which the parent must hear of to follow it.
  if (renameOnClick && previous == row) {
    StartRename(row);
    return;
  }
  Notify notify{row};
  platform::NotifyEvent note{id(), kItemChanged, this, &notify};
  if (platform::Wnd* parent = Parent()) parent->SendNotify(note);
}

void ListCtrl::OnPaint(platform::Canvas& canvas) {
  const ThemeColors& theme = GetThemeColors();
  canvas.FillRect(ClientRect(), ThemeColor(theme.EditBackColor));
  const platform::Point hover = ScreenToClient(GetHoverCursorPos());
  for (int i = 0; i < GetItemCount(); ++i) {
    const platform::Rect row = GetRowRect(i);
    const bool highlighted = ((items_[i].data & kHoverMark) && row.Contains(hover)) ||
                             (renameOnClick && items_[i].selected);
    canvas.FillRect(row, ThemeColor(highlighted ? theme.SelTextBackColor : theme.EditBackColor));
    canvas.DrawText(items_[i].text, {row.left + 2, row.top, row.right, row.bottom}, UIFont(),
                    ThemeColor(highlighted ? theme.SelTextColor : theme.DlgTextColor),
                    platform::kTextEndEllipsis | platform::kTextNoPrefix |
                        platform::kTextSingleLine | platform::kTextVCenter);
  }
}

}  // namespace caldrix
