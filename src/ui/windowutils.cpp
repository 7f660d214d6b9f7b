#include "ui/windowutils.h"

#include <string>

#include "platform/text.h"
#include "platform/wnd.h"
#include "ui/layercommands.h"

namespace caldrix {

void SetWindowTextIfChanged(platform::Wnd& window, std::string_view text) {
  if (platform::EqualsNoCase(window.Text(), text)) return;
  window.SetText(text);
  window.Invalidate();
}

void DeferMoveWindow(platform::Wnd& child, const platform::Rect& rect) {
  platform::Rect now = child.ScreenRect();
  if (platform::Wnd* parent = child.Parent()) {
    const platform::Point topLeft = parent->ScreenToClient({now.left, now.top});
    now = platform::Rect::FromSize(topLeft.x, topLeft.y, now.Width(), now.Height());
  }
  if (now == rect) return;
  child.Move(rect);
}

platform::Menu FindSubMenuWithCommand(const platform::Menu& menu) {
  if (menu.IsNull()) return menu;
  for (int position = 0; position < menu.Count(); ++position) {
    if (menu.IdAt(position) == layercmd::kFirstMoveToLayer) return menu;
    const platform::Menu sub = menu.SubMenu(position);
    if (sub.IsNull()) continue;
    platform::Menu found = FindSubMenuWithCommand(sub);
    if (!found.IsNull()) return found;
  }
  return menu.SubMenu(-1);
}

}  // namespace caldrix
