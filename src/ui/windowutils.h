#pragma once

#include <string_view>

#include "platform/geometry.h"
#include "platform/menu.h"

namespace caldrix {

namespace platform {
class Wnd;
}

// Small window chores that many windows share. UI thread only.

// Sets the window's text only when it differs from the shown one ignoring letter case (a
// change of case alone is not applied), so a label that is refreshed often never flickers.
void SetWindowTextIfChanged(platform::Wnd& window, std::string_view text);

// Moves `child` to `rect` (its parent's client coordinates) only when it is elsewhere.
void DeferMoveWindow(platform::Wnd& child, const platform::Rect& rect);

// The menu, or the first of its submenus depth first, that holds an item with command 12000
// (where the layer list of the "Přesun do vrstvy" submenu begins); a null menu when none does.
platform::Menu FindSubMenuWithCommand(const platform::Menu& menu);

}  // namespace caldrix
