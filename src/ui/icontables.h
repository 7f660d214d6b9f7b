#pragma once

#include <array>
#include <string_view>

namespace caldrix {

// One cell of the small icon strip. Before ScaleUiMetricsForDpi `size` and `adjust` are
// 96-dpi units (a size of 0 stands for 18); after it they, and `width`, are pixels.
struct SmallIconSlot {
  std::string_view file;  // SVG base name; empty leaves the cell blank
  int size = 0;
  int width = 0;   // rendered width; replaced when the strip is built or read from its cache
  int adjust = 0;  // shifts the icon left when drawn inline in text, right in icon cursors
};

inline constexpr int kSmallIconCount = 96;
inline constexpr int kLargeIconCount = 155;
inline constexpr int kSmallIconDefaultSize = 18;

// The small strip's slots (mouse symbols, curve kinds, text styles, small buttons ...).
std::array<SmallIconSlot, kSmallIconCount>& SmallIconTable();

// The large strip's file names (toolbar, palette and object-type icons); empty names leave
// their cells blank. Every large icon is drawn at UiMetric(32).
const std::array<std::string_view, kLargeIconCount>& LargeIconTable();

// Turns the small table's units into pixels at the screen's DPI. Only the first call in a
// process does anything, so repeated theme loads never scale twice.
void ScaleUiMetricsForDpi();
// Returns the small table to its units and widths as built, so that the next
// ScaleUiMetricsForDpi scales it again (tests).
void ResetUiMetrics();

}  // namespace caldrix
