#pragma once

#include <cstdint>
#include <memory>

#include "platform/cursor.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace caldrix::platform {
class Canvas;
}

namespace caldrix {

class Bitmap;
class Texture;

// Single icons cut out of the program's icon strips (GetIconStrips), always composed through
// their masks so that soft edges blend with what lies beneath. Without loaded strips they
// draw nothing and make empty results.

// Small icon `index` (0..95) centred in `rect`, from the dimmed strip when asked.
void DrawStripIcon(platform::Canvas& canvas, const platform::Rect& rect, int index, bool dimmed);
// The walkthrough menu's one large icon (147) centred in `rect`.
void DrawLargeStripIcon(platform::Canvas& canvas, const platform::Rect& rect);
// The bitmap centred in `rect` through the mask (its blue channel).
void DrawMaskedBitmap(platform::Canvas& canvas, const platform::Rect& rect, const Bitmap& bitmap,
                      const Bitmap& mask);

// Large icon `index` (-1: the building, 16) on a square of its size filled with `colour`
// (0x00BBGGRR; 0: the theme's BackColor). Owned by the caller.
std::unique_ptr<Bitmap> MakeIconBitmap(int index, uint32_t colour);

// Large icon `index` as a texture of the cache, its mask as alpha, sampled as sRGB. Null
// without the strips or the texture registry.
Texture* MakeIconTexture(int index);

// A cursor picture UiMetric(48) pixels square and its hot spot. The icon is the `iconSize`
// part of the strip at (sourceX, 0); its pixels whose mask is above 32 are drawn with the
// mask as alpha. Without `arrow` it lies in the top left corner with the hot spot at its
// centre. With `arrow` the pointer arrow (bitmap resources 2230 and 2231, scaled for the DPI)
// has its tip, the hot spot, at (0, 0) and the icon lies centred, 8 pixels to the left, over
// it.
struct IconCursorImage {
  platform::Image image;
  platform::Point hotSpot;
};
IconCursorImage MakeIconCursorImage(platform::Size iconSize, int sourceX, const Bitmap& colour,
                                    const Bitmap& mask, bool arrow);
platform::Cursor MakeIconCursor(platform::Size iconSize, int sourceX, const Bitmap& colour,
                                const Bitmap& mask, bool arrow);

}  // namespace caldrix
