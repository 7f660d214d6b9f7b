#pragma once

#include <span>
#include <string_view>

#include "platform/geometry.h"
#include "platform/menu.h"

namespace caldrix {

namespace platform {
class Dialog;
class Wnd;
}  // namespace platform

// Small window chores that many windows share. UI thread only.

// Sets the window's text only when it differs from the shown one ignoring letter case (a
// change of case alone is not applied), so a label that is refreshed often never flickers.
void SetWindowTextIfChanged(platform::Wnd& window, std::string_view text);

// Moves `child` to `rect` (its parent's client coordinates) only when it is elsewhere.
void DeferMoveWindow(platform::Wnd& child, const platform::Rect& rect);

// A window's place kept in the application profile under "Settings" and `key` (a
// WindowPlacement record). Restoring moves the window there (a record of any other size, or an
// empty rectangle, is ignored); saving writes the window's rectangle on the screen while the
// window exists. Both do nothing without a profile.
void RestoreWindowPlacement(platform::Wnd& window, const char* key);
void SaveWindowPlacement(const platform::Wnd& window, const char* key);

// A dialog's column of buttons (those of `ids` it has): the widest of their texts, at least
// `least`; and the buttons stacked from the top at `x`, each `width` by `height`, button i
// below a gap of `gapsAbove[i]` (as many gaps as ids).
int WidestButtonText(const platform::Dialog& dialog, std::span<const int> ids, int least);
void StackButtons(const platform::Dialog& dialog, std::span<const int> ids,
                  std::span<const int> gapsAbove, int x, int width, int height);

// The menu, or the first of its submenus depth first, that holds an item with command 12000
// (where the layer list of the "Přesun do vrstvy" submenu begins); a null menu when none does.
platform::Menu FindSubMenuWithCommand(const platform::Menu& menu);

}  // namespace caldrix
