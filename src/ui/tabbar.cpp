/*
 * Draws a row of tabs and turns clicks on them into commands for the parent window. The
 * constructor measures each tab once; LayOutOverflow then decides which fit, and firstHidden and
 * the chevron rectangle it leaves behind steer painting, hit testing and the overflow menu. Clicks
 * and menu choices both end in Choose, which changes the current tab and notifies the parent. The
 * highlight is kept by mouse moves together with a timer, both going through SetHot.
 */
#include "ui/tabbar.h"

#include <algorithm>

#include "foundation/log.h"
#include "platform/canvas.h"
#include "platform/cursor.h"
#include "platform/editbox.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "ui/cursortable.h"
#include "ui/dpiscale.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uiskins.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

// How far the current tab reaches over its neighbours.
int TabOverlap() { return DpiScale(3); }
// The overflow chevron's width.
int ChevronWidth() { return DpiScale(16); }

bool TabbarAppActive() {
  const UiHost* host = GetUiHost();
  // Without a host the application counts as active, so the bar still reacts to the pointer.
  return !host || host->IsAppActive();
}

bool TabbarWalkthroughRunning() {
  const UiHost* host = GetUiHost();
  return host && host->IsWalkthroughRunning();
}

}  // namespace

Tabbar::Tabbar(platform::Wnd* parent, std::vector<Tab> tabList, const platform::Rect& rect)
    : tabs(std::move(tabList)) {
  if (!Create(parent, rect)) {
    ReportFatalError("Error creating tab bar");
    return;
  }
  SetTimer(kHoverTimer, kHoverPeriodMs);
  current = 0;
  for (Tab& tab : tabs) {
    platform::Size size;
    // No canvas is passed: the call serves only to obtain the text's size.
    DrawHelpText(nullptr, {0, 0}, tab.text, 0, 0, &size);
    // The text counts for at least 30 units, then 20 are added around it: unscaled, a text of 12
    // makes a tab of 50 and one of 60 a tab of 80.
    tab.width = std::max(size.width, DpiScale(30)) + DpiScale(20);
  }
  // Has to follow the loop, as it adds up the widths set there.
  LayOutOverflow();
  Invalidate();
}

int Tabbar::TabHeight() const { return 2 * UIFont().Height(); }

// Includes tabs that are moved to the overflow menu; LayOutOverflow relies on this to see whether
// the whole row would fit.
int Tabbar::GetTotalWidth() const {
  int total = 0;
  for (const Tab& tab : tabs)
    if (tab.visible) total += tab.width;
  return total;
}

int Tabbar::HitTest(platform::Point point, platform::Rect* rect) const {
  const int e = TabOverlap();
  const int h = TabHeight();
  int x = 0;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    if (!IsShown(i)) continue;
    const int width = tabs[i].width + (i == current ? e : 0);
    const platform::Rect r{x, 0, x + width, h};
    if (r.Contains(point)) {
      if (rect) *rect = r;
      return i;
    }
    x += width;
  }
  // A miss clears the caller's rectangle, so it never keeps one from an earlier hit.
  if (rect) *rect = {};
  return -1;
}

// Gives the current tab's extent with its overlap, held within the row. For widths 80, 60 and 70
// with the second current and an overlap of 3, the span is 77 to 143. Both ends are 0 when the
// current tab is not on the bar.
void Tabbar::GetTabSpan(int& left, int& right) const {
  left = right = 0;
  int x = 0;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    if (!IsShown(i)) continue;
    if (i == current) {
      left = std::max(0, x - TabOverlap());
      right = std::min(GetTotalWidth(), x + tabs[i].width + TabOverlap());
      return;
    }
    x += tabs[i].width;
  }
}

// Changes the selection without sending the parent a command, unlike Choose. An unknown id changes
// nothing.
void Tabbar::SelectTab(int id) {
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    if (tabs[i].id != id) continue;
    if (i == current) return;
    current = i;
    Invalidate();
    return;
  }
}

bool Tabbar::IsShown(int index) const {
  // firstHidden is a cut through the row: that tab and those after it are off the bar, and -1
  // means that there is no cut.
  return index >= 0 && index < static_cast<int>(tabs.size()) &&
         tabs[static_cast<size_t>(index)].visible && (firstHidden < 0 || index < firstHidden);
}

void Tabbar::LayOutOverflow() {
  const int width = ClientRect().Width();
  int hidden = -1;
  platform::Rect place;
  // The chevron takes room only when the row is too wide. For a width of 200, a chevron of 16 and
  // tabs of 80, 80 and 60, the total of 220 does not fit, the limit is 184, and the third tab is
  // the first hidden.
  if (width > 0 && GetTotalWidth() > width) {
    const int limit = width - ChevronWidth();
    int x = 0;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
      if (!tabs[static_cast<size_t>(i)].visible) continue;
      x += tabs[static_cast<size_t>(i)].width;
      if (x > limit) {
        hidden = i;
        break;
      }
    }
    place = {limit, 0, width, TabHeight()};
  }
  // Resizing that changes neither the cut nor the chevron ends here without a repaint.
  if (hidden == firstHidden && place == chevron) return;
  firstHidden = hidden;
  chevron = place;
  // A highlighted tab that has just moved into the menu must not stay hot.
  if (!IsShown(hotTab)) hotTab = -1;
  Invalidate();
}

void Tabbar::OnSize(int /*width*/, int /*height*/) { LayOutOverflow(); }

void Tabbar::ShowOverflowMenu() {
  if (firstHidden < 0) return;
  std::vector<platform::MenuItemTemplate> items;
  for (size_t i = static_cast<size_t>(firstHidden); i < tabs.size(); ++i) {
    if (!tabs[i].visible) continue;
    platform::MenuItemTemplate item;
    // The menu items carry the tabs' own ids, by which OnCommand finds the chosen tab again.
    item.id = tabs[i].id;
    item.text = tabs[i].text;
    if (static_cast<int>(i) == current) item.flags |= platform::MenuItemTemplate::kChecked;
    items.push_back(std::move(item));
  }
  const platform::Menu menu(items);
  menu.TrackPopup(*this, ClientToScreen({chevron.left, chevron.bottom}), ScreenRect());
}

void Tabbar::OnCommand(const platform::CommandEvent& event) {
  // A choice of the overflow menu.
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    if (tabs[static_cast<size_t>(i)].id == event.id) {
      if (i != current) Choose(i);
      return;
    }
  }
}

void Tabbar::Choose(int index) {
  current = index;
  // `current` is set before the parent is told, so a handler that asks the bar sees the new tab.
  if (platform::Wnd* parent = Parent()) parent->PostCommand(tabs[index].id, 0, this);
  Invalidate();
}

void Tabbar::SetHot(int index) {
  // The hover timer calls this again and again, so only a real change may repaint.
  if (index == hotTab) return;
  hotTab = index;
  Invalidate();
}

void Tabbar::OnMouse(const platform::MouseEvent& event) {
  using platform::MouseAction;
  if (event.action == MouseAction::kMove) {
    int hit = HitTest(event.point);
    // An edit box with the focus keeps the pointer's highlight away: its caret is where the
    // user is looking.
    if (TabbarWalkthroughRunning() || !TabbarAppActive() || !IsInActiveWindow() ||
        dynamic_cast<platform::EditBox*>(platform::FocusWnd()))
      hit = -1;
    SetHot(hit);
    return;
  }
  if (event.action != MouseAction::kDown) return;
  if (event.button != platform::MouseButton::kLeft && event.button != platform::MouseButton::kRight)
    return;
  // The chevron is tested before the tabs, and opening its menu neither moves the focus nor
  // selects anything.
  if (chevron.Contains(event.point)) {
    ShowOverflowMenu();
    return;
  }
  const int hit = HitTest(event.point);
  // The focus moves even when the click hits the current tab or no tab at all. It goes to
  // focusOnClick while that window is visible, otherwise to the bar itself.
  if (focusOnClick && focusOnClick->IsVisible()) {
    focusOnClick->SetFocus();
  } else {
    SetFocus();
  }
  if (hit < 0 || hit == current) return;
  Choose(hit);
}

void Tabbar::OnTimer(int id) {
  if (id != kHoverTimer) return;
  // In these cases the highlight is left as it is, whereas a mouse move during a walkthrough or in
  // an inactive application clears it.
  if (IsShuttingDown() || TabbarWalkthroughRunning() || platform::CaptureWnd() ||
      !TabbarAppActive())
    return;
  // Asks for the pointer's position instead of waiting for a move, so the highlight also goes out
  // once the pointer has left the bar.
  int hit = HitTest(ScreenToClient(GetHoverCursorPos()));
  // A dialog or menu over the bar's window has the user: no tab lights up under it.
  if (dynamic_cast<platform::EditBox*>(platform::FocusWnd()) || !IsInActiveWindow()) hit = -1;
  SetHot(hit);
}

bool Tabbar::OnSetCursor() {
  const CursorTable* table = GetCursorTable();
  platform::SetCursor(table ? table->Get(0) : platform::Cursor());
  return true;
}

void Tabbar::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  if (client.Width() == 0) return;
  const ThemeColors& colors = GetThemeColors();
  canvas.FillRect(client, ThemeColor(mainStyle ? colors.MainTabBackColor : colors.BackColor));
  const UITheme* theme = GetUITheme();
  // mainStyle takes precedence when both style flags are set.
  const UITheme::SkinKind kind = mainStyle    ? UITheme::kSkinTabsMain
                                 : lowerStyle ? UITheme::kSkinTabsLower
                                              : UITheme::kSkinTabsUpper;
  const Bitmap* skin = theme ? theme->skin(kind) : nullptr;
  // Without a skin only the background is painted, with no tabs and no chevron.
  if (!skin) return;
  const int edge = lowerStyle && !mainStyle ? 1 : 9;
  const uint32_t upText = mainStyle ? colors.MainTabUpTextColor : colors.UpTabTextColor;
  const uint32_t downText = mainStyle ? colors.MainTabDownTextColor : colors.DownTabTextColor;
  const int h = TabHeight();
  int x = 0;
  int currentLeft = -1;
  DrawOverflowChevron(canvas, chevron, upText, false);
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    const Tab& tab = tabs[i];
    if (!IsShown(i)) continue;
    if (i == current) {
      // Only the position is noted here; the tab is drawn after the loop, over its neighbours.
      currentLeft = x;
    } else {
      // The state passed is 0 for a resting tab and 2 for the highlighted one; the current tab
      // gets 1 below.
      DrawSkinState(canvas, {x, 0, x + tab.width, h}, tab.text, i == hotTab ? 2 : 0, upText, {0, 0},
                    true, *skin, edge);
    }
    x += tab.width;
  }
  // Still -1 when the current tab is invisible or was chosen from the overflow menu and has no
  // place on the bar.
  if (currentLeft < 0) return;
  // The current tab last and wider, so that it overlaps its neighbours.
  const Tab& tab = tabs[current];
  // By now x is the right end of the last shown tab, so the widened tab cannot reach beyond the
  // row on either side: a first tab starts at 0, not at minus the overlap.
  const platform::Rect r{std::max(0, currentLeft - TabOverlap()), 0,
                         std::min(x, currentLeft + tab.width + TabOverlap()), h};
  DrawSkinState(canvas, r, tab.text, 1, downText, {0, 0}, true, *skin, edge);
}

}  // namespace caldrix
