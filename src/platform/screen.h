#pragma once

#include <optional>

#include "platform/geometry.h"

namespace caldrix::platform {

// The screen's logical DPI, read once (after the Application exists); the environment
// variable CALDRIX_DPI, when it holds a number from 48 to 960, takes its place. 96 before
// there is an Application.
int ScreenDpi();

// The work area (the screen without panels and task bars) of the screen that holds the
// point, or of the nearest screen. Empty without screens.
Rect WorkAreaAt(Point screenPoint);

// The whole rectangle of the screen that holds the point, or of the nearest screen (panels
// and task bars included). Empty without screens.
Rect ScreenRectAt(Point screenPoint);

// The primary screen's rectangle: the screen that holds the point (0, 0), or the one
// nearest it. Empty without screens.
Rect PrimaryScreenRect();

// The colour of one pixel of the screen as it shows now; nothing when it cannot be read
// (outside every screen, or the window system does not allow it, as Wayland's).
std::optional<Color> ReadScreenPixel(Point screenPoint);

// The colour of one pixel of the program's own top-level windows as they paint, where no
// screen pixel can be read; nothing when none of them lies there.
std::optional<Color> ReadProgramPixel(Point screenPoint);

// The pointer's position on the screen, and moving it there. SetCursorPos refuses points
// outside every screen (false, with one log line), and on Wayland always answers false.
Point CursorPos();
bool SetCursorPos(Point screenPoint);

namespace detail {
// Test kits only: the DPI ScreenDpi answers from now on (0 reads the screen again).
void OverrideScreenDpi(int dpi);
}  // namespace detail

}  // namespace caldrix::platform
