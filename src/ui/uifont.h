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

// The second interface font: "Segoe UI" of character height DpiScale(11), normal weight,
// for small labels (the names under library thumbnails and their rename field). Made on first
// use, as UIFont.
const platform::Font& UISmallFont();
// Its line height in pixels.
int UISmallFontHeight();

// Forgets the fonts and the units, so that the next use measures again at the DPI of that
// time (tests change the DPI between cases).
void ResetUIFont();

}  // namespace caldrix
