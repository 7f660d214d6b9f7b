/*
 * Gives property controls their default behaviour and the arithmetic for placing them. A request
 * that a control does not answer climbs the owner chain until an override answers it; where there
 * is no owner it ends in null, -1 or no action. Reported values climb the same way and keep the id
 * of the control that sent them.
 */
#include "panels/uicontrol.h"

#include <algorithm>

#include "platform/wnd.h"
#include "ui/uifont.h"
#include "ui/uitheme.h"

namespace caldrix {

UIControl::UIControl(int32_t propId, UIControl* owner, int32_t propType)
    : propId(propId), owner(owner), propType(propType) {}

UIControl::~UIControl() {
  // With ownsChildren set, the children must be heap objects that nothing else deletes; otherwise
  // the list only refers to them.
  if (!ownsChildren) return;
  // Newest first: a group's controls go before the group whose window holds theirs.
  for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
  children.clear();
}

PropDlg* UIControl::GetPropDlg() { return owner ? owner->GetPropDlg() : nullptr; }

void UIControl::OnButton(int32_t /*id*/) {}

std::string UIControl::GetText() {
  platform::Wnd* wnd = GetWnd();
  return wnd ? wnd->Text() : std::string();
}

void UIControl::SetText(const std::string& text, bool final, bool notify) {
  if (platform::Wnd* wnd = GetWnd(); wnd && wnd->Text() != text) wnd->SetText(text);
  // The report does not depend on a change: text equal to the window's is still reported, but
  // empty text is not.
  if (notify && owner && !text.empty()) owner->ReportValue(propId, text, final);
}

void UIControl::ReportValue(int32_t id, const std::string& text, bool final) {
  if (owner) owner->ReportValue(id, text, final);
}

platform::Wnd* UIControl::GetParentWnd() { return owner ? owner->GetParentWnd() : nullptr; }

void UIControl::AddChild(UIControl* child) { children.push_back(child); }

void UIControl::FocusNext(UIControl* from, bool forward) {
  if (owner) owner->FocusNext(from, forward);
}

int UIControl::AddTabStop(UIControl* control) { return owner ? owner->AddTabStop(control) : -1; }

UILayout LayoutColumn(int width, int height, int column, int count, int unitX, int unitY) {
  // Column -50 with a width of 200 gives a control 100 wide.
  if (column < 0) return {{0, 0}, {width * -column / 100, height}};
  const int columns = std::max(count, 1);
  if (columns == 1) return {{0, 0}, {width, height}};
  // With width 200, height 20, two columns and units 8 and 16, column 0 is 94 wide at (0, 0) and
  // column 1 is 100 wide at (100, -26). The last column has no gap to its right, and the move up
  // covers the height plus 3/8 of a unit.
  const int columnWidth = width / columns;
  UILayout layout;
  layout.offset.x = column * columnWidth;
  layout.offset.y = column > 0 ? -height - 3 * unitY / 8 : 0;
  layout.size.width = column < columns - 1 ? columnWidth - 3 * unitX / 4 : columnWidth;
  layout.size.height = height;
  return layout;
}

UILayout LayoutColumn(int width, int height, int column, int count) {
  return LayoutColumn(width, height, column, count, UIUnitX(), UIUnitY());
}

// The order matters in integer arithmetic: 3/4 of a unit of 6 is 18 / 4 = 4, while dividing 3 by 4
// first would give 0.
int UnitsX(int n, int d) { return n * UIUnitX() / d; }
int UnitsY(int n, int d) { return n * UIUnitY() / d; }

int UIButtonHeight() {
  const UITheme* theme = GetUITheme();
  return theme ? theme->buttonHeight() : 0;
}

}  // namespace caldrix
