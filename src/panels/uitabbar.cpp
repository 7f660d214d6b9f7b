/*
 * Places a tab bar in a panel row and draws the dividing line below it. The string ids given to
 * the constructor become the tabs' ids and texts. A command with code 0 goes to the owner as a
 * button press carrying only the row's property id, so the owner has to ask the bar which tab is
 * current.
 */
#include "panels/uitabbar.h"

#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "platform/canvas.h"
#include "ui/tabbar.h"
#include "ui/uitheme.h"

namespace caldrix {

UITabbar::UITabbar(UIControl* owner, int32_t propId, const std::vector<int32_t>& stringIds)
    : WndControl(propId, owner, 20) {
  if (!Create(owner ? owner->GetWnd() : nullptr, {}, 0, propId))
    ReportFatalError("Error creating UITabbar window");
  std::vector<Tabbar::Tab> tabs;
  for (int32_t id : stringIds) {
    tabs.push_back({id, GetStringFirstLine(static_cast<uint32_t>(id)), 0, true});
  }
  tabbar_ = std::make_unique<Tabbar>(this, std::move(tabs), platform::Rect{});
  tabbar_->Show(true);
  Show(true);
}

UITabbar::~UITabbar() {
  tabbar_.reset();
  Destroy();
}

void UITabbar::Enable(bool enable) {
  platform::Wnd::Enable(enable);
  tabbar_->Enable(enable);
}

UILayout UITabbar::CalcSize(int width) {
  return {{1 - UnitsX(6, 4), 0}, {width + UnitsX(3) - 2, UnitsY(2) + 1}};
}

void UITabbar::OnSize(int width, int height) {
  if (width == 0 || height == 0) return;
  const int x = UnitsX(6, 4) - 2;
  // The bottom pixel row stays free for the line OnPaint draws there.
  tabbar_->Move(platform::Rect::FromSize(x, 0, width - x, height - 1));
}

void UITabbar::OnPaint(platform::Canvas& canvas) {
  const platform::Rect client = ClientRect();
  const ThemeColors& colors = GetThemeColors();
  canvas.FillRect(client, ThemeColor(colors.BackColor));
  int left = 0;
  int right = 0;
  tabbar_->GetTabSpan(left, right);
  const int y = client.bottom - 1;
  const platform::Color line = ThemeColor(colors.DivLineColor);
  // The line leaves a gap under the current tab, which stays open towards the controls.
  canvas.FillRect({client.left, y, UnitsX(6, 4) - 1 + left, y + 1}, line);
  // Both ends count from the bar's own offset, UnitsX(6, 4) - 2, and run one pixel under the tab:
  // if UnitsX(6, 4) is 9 and the span 20 to 80, the line stops at 28 and resumes at 86.
  canvas.FillRect({UnitsX(6, 4) - 3 + right, y, client.right, y + 1}, line);
}

void UITabbar::OnCommand(const platform::CommandEvent& event) {
  if (event.code != 0) {
    platform::Wnd::OnCommand(event);
    return;
  }
  if (owner) owner->OnButton(propId);
}

}  // namespace caldrix
