#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

// How an outline is drawn as a line in the plan: a pattern, a width and the kind of its
// corners. The plan drawing objects own its editing.
struct LineStyle {
  int32_t style = 0;   // 0 no line; 1 to 5 the patterns, solid first
  float width = 0.0f;  // inches
  int32_t corner = 0;  // joins: 0 rounded, 1 mitred, 2 bevelled
  int32_t offset = 0;  // 0 centred on the outline, 1 and 2 on either side of it
  uint32_t color = 0;  // packed, red in the low byte, alpha in the high one

  friend constexpr bool operator==(const LineStyle&, const LineStyle&) = default;
};

// The text form of property values: "style,width,corner,C<colour>,offset", the width with
// four decimals.
std::string LineStyleToText(const LineStyle& style);
// Reads the text form into `style`. A text of four fields gets the offset 0; a text with
// any other number of fields changes nothing (false). Field by field, a value out of its
// range keeps the old one: a style above 5, a corner or offset above 2, a width of 0 or less
// (other widths are clamped to 0.1..72), a colour of 0; a colour gets opaque alpha. A colour
// without the leading "C" is the older form with red in the third byte.
bool LineStyleFromText(LineStyle& style, std::string_view text);

}  // namespace caldrix
