/*
 * Sets texts, moves windows and searches menus for other windows, often after checking whether
 * there is anything to do. Saving and restoring a placement share one profile section, so both
 * need the same key. StackButtons places each button through DeferMoveWindow, so laying out a
 * settled dialog again moves nothing.
 */
#include "ui/windowutils.h"

#include <algorithm>
#include <string>

#include "persist/appservices.h"
#include "platform/dialog.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/windowplacement.h"
#include "platform/wnd.h"
#include "ui/button.h"
#include "ui/layercommands.h"

namespace caldrix {

void SetWindowTextIfChanged(platform::Wnd& window, std::string_view text) {
  if (platform::EqualsNoCase(window.Text(), text)) return;
  window.SetText(text);
  window.Invalidate();
}

namespace {

constexpr const char* kPlacementSection = "Settings";

}  // namespace

void RestoreWindowPlacement(platform::Wnd& window, const char* key) {
  platform::Profile* profile = GetAppProfile();
  if (!profile) return;
  if (const auto bytes = profile->GetBinary(kPlacementSection, key)) {
    if (const auto placement = platform::WindowPlacement::FromBytes(*bytes))
      window.Move(placement->normalRect);
  }
}

void SaveWindowPlacement(const platform::Wnd& window, const char* key) {
  platform::Profile* profile = GetAppProfile();
  if (!profile || !window.IsWindow()) return;
  platform::WindowPlacement placement;
  placement.normalRect = window.ScreenRect();
  const auto bytes = placement.ToBytes();
  profile->WriteBinary(kPlacementSection, key, bytes.data(), bytes.size());
}

int WidestButtonText(const platform::Dialog& dialog, std::span<const int> ids, int least) {
  int width = least;
  for (int id : ids) {
    if (const Button* button = dialog.Item<Button>(id))
      width = std::max(width, button->CalcTextWidth());
  }
  return width;
}

void StackButtons(const platform::Dialog& dialog, std::span<const int> ids,
                  std::span<const int> gapsAbove, int x, int width, int height) {
  // With gaps {7, 4} and a height of 14 the tops are 7 and 7 + 14 + 4 = 25. A button the dialog
  // lacks still takes up its gap and height, so those below keep their places.
  int y = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    y += gapsAbove[i];
    if (platform::Wnd* button = dialog.ItemWnd(ids[i]))
      DeferMoveWindow(*button, platform::Rect::FromSize(x, y, width, height));
    y += height;
  }
}

void DeferMoveWindow(platform::Wnd& child, const platform::Rect& rect) {
  // The window reports screen coordinates while `rect` is in the parent's client area, so the
  // corner is converted before comparing; the size is the same in both. Without a parent, screen
  // coordinates are compared directly.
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
  // There is no submenu at -1, so this yields the null menu that tells the calling level to go on
  // with its next item.
  return menu.SubMenu(-1);
}

}  // namespace caldrix
