#pragma once

#include <cstdint>
#include <string_view>

#include "platform/geometry.h"
#include "platform/image.h"

namespace caldrix::platform {
class Canvas;
}

// Pictures scaled for the interface: loaded at a requested size, fitted into boxes, drawn
// scaled with sharpening, drawn with a transparent colour. Pixels are 32-bit words, `stride`
// words a row. UI thread only (the sharpening weight is process-wide).

namespace caldrix {

// The picture of the data file `path` at `width` x `height` (0 or less: the picture's own),
// fitted with its own aspect ratio (ResizeImageToFit) and made opaque, the bands beside it
// black. Empty when the file is missing or not a picture, or the fit fails.
platform::Image LoadImageFile(std::string_view path, int width, int height);

// 32-bit pixels (red, green, blue, alpha bytes) drawn scaled into a new picture of
// `outWidth` x `outHeight`, cleared to transparent black: stretched over all of it, or with
// `keepAspect` fitted at `aspect` (width / height) and centred. Empty for an empty input or
// output size.
platform::Image MakeScaledBitmapFromPixels(const uint32_t* pixels, int width, int height,
                                           int stride, int outWidth, int outHeight, float aspect,
                                           bool keepAspect);

// Draws `source` (all of `bitmap`'s `width` x `height` when null) into `dest`: copied when the
// sizes agree, else resampled smoothly and, when the destination is wider and taller than the
// source is high, sharpened (centre weight 25, scale 1/17), then copied pixel for pixel.
void DrawBitmapScaled(platform::Canvas& canvas, const platform::Image& bitmap, int width,
                      int height, const platform::Rect& dest,
                      const platform::Rect* source = nullptr);

// Draws the `source` part of `bitmap` at (`x`, `y`) with magenta (255, 0, 255) left out; the
// bitmap is not changed.
void DrawTransparentBitmap(platform::Canvas& canvas, const platform::Image& bitmap, int x, int y,
                           const platform::Rect& source);

}  // namespace caldrix
