#pragma once

#include "platform/font.h"

namespace caldrix {

// The interface and dialog font, "Segoe UI" at 9 points, made on first use (after the
// window toolkit exists: its size follows the screen's DPI).
const platform::Font& UIFont();

// The dialog base units of UIFont: n horizontal dialog units are n * UIUnitX() / 4 pixels,
// n vertical ones n * UIUnitY() / 8. Measured once the toolkit can measure text; 0 before.
int UIUnitX();
int UIUnitY();

// Forgets the font and its units, so that the next use measures again at the DPI of that
// time (tests change the DPI between cases).
void ResetUIFont();

}  // namespace caldrix
