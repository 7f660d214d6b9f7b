#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"

namespace caldrix {

namespace platform {
class Canvas;
class Font;
}  // namespace platform

// What the program's owner-drawn controls draw with: the interface font, theme colours, the
// five-state button face, the check and radio glyphs, the drop-down arrow and the small
// strip's icons. The controls call only these, so the look has one home.

// The interface and dialog font ("Segoe UI", 9 points), made on first use.
const platform::Font& ControlFont();

// A theme colour value (0x00BBGGRR) as a colour.
inline platform::Color ThemeColor(uint32_t value) { return platform::Color::FromColorRef(value); }

// The button face of state 0 (normal), 1 (pressed), 2 (hot), 3 (latched down) or 4
// (disabled) over the whole rectangle, on "BackColor", with `text` centred in `textColor`.
void PaintButtonFace(platform::Canvas& canvas, const platform::Rect& rect, std::string_view text,
                     int state, platform::Color textColor);

// The check box glyph in `square` for state 0 (checked), 1 (clear) or 2 (mixed), with its
// label to the right; and the radio glyph likewise (0 selected).
void PaintCheckGlyph(platform::Canvas& canvas, const platform::Rect& square, std::string_view label,
                     int state, bool hot, bool disabled);
void PaintRadioGlyph(platform::Canvas& canvas, const platform::Rect& square, std::string_view label,
                     int state, bool hot, bool disabled);

// The drop-down arrow of a closed combo box.
void PaintComboArrow(platform::Canvas& canvas, const platform::Rect& rect, bool hot, bool disabled);

// Icon `slot` of the small icon strip centred in the rectangle, dimmed when asked.
void PaintStripIcon(platform::Canvas& canvas, const platform::Rect& rect, int slot, bool dimmed);

}  // namespace caldrix
