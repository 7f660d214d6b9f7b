#pragma once

#include "platform/image.h"

namespace caldrix {

class ScratchImage;

// Conversions between the pictures renderers make (CPU images in 8-bit RGBA) and the pictures
// painters draw (the window toolkit's images). Previews are drawn as opaque tiles, so the
// painted forms carry alpha 255 everywhere.

// Level 0 of item 0 of any picture this code decodes (8-bit, block-compressed or float), as an
// opaque toolkit image; empty when the format cannot be converted.
platform::Image PreviewBitmapFromPicture(const ScratchImage& picture);
// The same image with every alpha set to 255.
platform::Image PreviewBitmapOpaque(platform::Image image);
// A toolkit image as an 8-bit RGBA picture (alpha kept); empty for an empty image.
ScratchImage PictureFromBitmap(const platform::Image& image);

}  // namespace caldrix
