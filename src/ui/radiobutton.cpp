/*
 * Keeps one button selected among the radio buttons that belong together. CollectGroup works the
 * group out from the dialog template on first use and copies the list to its members; selecting
 * and reading the selection both go through Group. The list holds plain pointers and is not
 * rebuilt, so the dialog's controls must exist before the first use and outlive the last.
 */
#include "ui/radiobutton.h"

#include "platform/canvas.h"
#include "platform/dialog.h"
#include "ui/checkbox.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {

bool IsRadioButton(platform::Wnd* wnd) { return dynamic_cast<RadioButton*>(wnd) != nullptr; }

void RadioButton::CollectGroup() {
  if (!group_.empty()) return;
  auto* dialog = dynamic_cast<platform::Dialog*>(Parent());
  if (!dialog) {
    group_.push_back(this);
    groupIndex = 0;
    return;
  }
  const std::vector<platform::DialogItem>& items = dialog->dialogTemplate().items;
  // The item count stands for "not found". Items with an id of 0 or less cannot be looked up, so
  // such a button forms a group of its own.
  size_t self = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].id > 0 && dialog->ItemWnd(items[i].id) == this) self = i;
  }
  if (self == items.size()) {
    group_.push_back(this);
    groupIndex = 0;
    return;
  }
  auto radioAt = [&](size_t i) -> RadioButton* {
    if (items[i].id <= 0) return nullptr;
    platform::Wnd* wnd = dialog->ItemWnd(items[i].id);
    return IsRadioButton(wnd) ? static_cast<RadioButton*>(wnd) : nullptr;
  };
  // Back to the group's first button, then forward to its end. With radio buttons A (group), B, C
  // (group), D and this one B, the first loop stops at A and the second breaks at C, leaving A and
  // B.
  size_t first = self;
  while (first > 0 && !(items[first].style & platform::DialogItem::kGroup) && radioAt(first - 1))
    --first;
  for (size_t i = first; i < items.size(); ++i) {
    RadioButton* member = radioAt(i);
    if (!member || (i > first && (items[i].style & platform::DialogItem::kGroup))) break;
    member->groupIndex = static_cast<int>(group_.size());
    group_.push_back(member);
  }
  // Every member shares the list.
  for (RadioButton* member : group_) {
    if (member != this) member->group_ = group_;
  }
}

const std::vector<RadioButton*>& RadioButton::Group() {
  CollectGroup();
  return group_;
}

void RadioButton::CheckIndex() {
  for (RadioButton* member : Group()) {
    member->checkState = member->groupIndex == groupIndex ? 0 : 1;
    member->Invalidate();
  }
}

// With nothing selected the result is 0, the same as for the first member.
int RadioButton::SelectedIndex() {
  if (!IsWindow()) return 0;
  for (RadioButton* member : Group()) {
    if (member->checkState == 0) return member->groupIndex;
  }
  return 0;
}

void RadioButton::SelectIndex(int index) {
  if (!IsWindow()) return;
  const std::vector<RadioButton*>& group = Group();
  // An index outside the group leaves the selection as it is.
  if (index >= 0 && index < static_cast<int>(group.size())) group[index]->CheckIndex();
}

void RadioButton::Clicked() {
  if (checkState == 2) checkState = 0;
  CheckIndex();
}

void RadioButton::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  canvas.FillRect(client, ThemeColor(GetThemeColors().BackColor));
  DrawRadioButton(canvas, GlyphSquare(client.Height()), Text(), checkState, hot, !IsEnabled());
}

}  // namespace caldrix
