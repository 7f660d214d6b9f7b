#pragma once

#include <cstdint>

namespace caldrix {

// How an outline is drawn as a line in the plan: a pattern, a width and the kind of its
// corners. The plan drawing objects own its text form and its editing.
struct LineStyle {
  int32_t style = 0;   // 0 no line; 1 to 5 the patterns, solid first
  float width = 0.0f;  // inches
  int32_t corner = 0;  // joins: 0 rounded, 1 mitred, 2 bevelled
  int32_t offset = 0;  // 0 centred on the outline, 1 and 2 on either side of it
  uint32_t color = 0;  // packed, red in the low byte, alpha in the high one

  friend constexpr bool operator==(const LineStyle&, const LineStyle&) = default;
};

}  // namespace caldrix
