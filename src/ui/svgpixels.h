#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"

namespace caldrix {

// How an SVG document is fitted into a box of pixels.
struct SvgFit {
  int size = 0;      // the length of the fitted side in pixels
  int boxWidth = 0;  // the box the icon is drawn into
  int boxHeight = 0;
  bool fitLongerSide = true;  // false: `size` is the height, whatever the aspect
  bool leftAligned = false;   // otherwise centred across the box
  bool topAligned = false;    // otherwise centred down the box
};

// The word a drawn box is cleared to before the icon goes on it: light grey-blue with no
// alpha, red in the lowest byte.
inline constexpr uint32_t kSvgBoxBackground = 0x00F2EEEEu;

// Reads the SVG file at the data path through the file manager and draws it into the box at
// `pixels` (32-bit words, red in the lowest byte, then green, blue and alpha; `rowStride`
// words from one row to the next). With aspect = the document's width over its height, a
// fit by the longer side with aspect above 1 gives width `size` and height size / aspect,
// otherwise height `size` and width size * aspect; each side is truncated, raised to at
// least 1 and limited to the box. The whole box is cleared to kSvgBoxBackground first; the
// drawn area's colours are then lightened a little (brightness +10, contrast -2, saturation
// -20), alpha kept.
// `drawn` receives the drawn size. False, touching nothing, when the file cannot be read or
// drawn.
bool RenderSvgToPixels(std::string_view path, const SvgFit& fit, uint32_t* pixels, int rowStride,
                       platform::Size* drawn);

}  // namespace caldrix
