/*
 * Turns pictures from files or pixel arrays into interface images of a wanted size and draws them.
 * LoadImageFile resizes the pixels of a loaded texture, while MakeScaledBitmapFromPixels reorders
 * the bytes of its input and leaves the scaling to DrawBitmapScaled. That function resamples into
 * a temporary image, sharpens it there if it was enlarged, and only then copies it to the caller's
 * canvas.
 */
#include "ui/bitmapscaling.h"

#include <algorithm>
#include <string>

#include "platform/canvas.h"
#include "render/textures/imagefiles.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "render/textures/texutils.h"
#include "ui/bitmap.h"

namespace caldrix {

namespace {

constexpr int32_t kSharpenCentre = 25;
// Belongs to the centre weight above: raising that weight alone would brighten the whole picture.
constexpr float kSharpenScale = 1.0f / 17.0f;

}  // namespace

platform::Image LoadImageFile(std::string_view path, int width, int height) {
  Texture texture{std::string(path), kTexCpuRgba};
  texture.Load();
  // An image without kTexFromFile is refused, so callers get an empty picture rather than one that
  // did not come from the file.
  if (!(texture.loadFlags & kTexFromFile) || texture.image.IsEmpty()) return {};
  const ScratchImage* picture = &texture.image;
  const int ownWidth = static_cast<int>(picture->width());
  const int ownHeight = static_cast<int>(picture->height());
  // Each side falls back on its own, not in proportion: a 256 x 128 picture asked for at width 64
  // and height 0 is fitted into 64 x 128, not 64 x 32.
  if (width <= 0) width = std::max(ownWidth, 1);
  if (height <= 0) height = std::max(ownHeight, 1);
  ScratchImage fitted;
  if (width != ownWidth || height != ownHeight) {
    fitted = ResizeImageToFit(*picture, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              static_cast<float>(ownWidth) / static_cast<float>(ownHeight));
    if (fitted.IsEmpty()) return {};
    picture = &fitted;
  }
  // The row pitch is in bytes and the stride in pixels, hence the division by 4. Passing false
  // keeps the colours of nearly transparent pixels.
  return CreateDibFromPixels(picture->Level(0).data(), width, height,
                             static_cast<int>(picture->RowPitch(0) / 4), false);
}

platform::Image MakeScaledBitmapFromPixels(const uint32_t* pixels, int width, int height,
                                           int stride, int outWidth, int outHeight, float aspect,
                                           bool keepAspect) {
  if (!pixels || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return {};
  platform::Size drawn{outWidth, outHeight};
  if (keepAspect) {
    drawn =
        FitSizeIntoBox(static_cast<uint32_t>(outWidth), static_cast<uint32_t>(outHeight), aspect);
    if (drawn.width <= 0 || drawn.height <= 0) return {};
  }
  // The pixels in the toolkit's byte order (blue first).
  platform::Image input(width, height);
  if (input.IsEmpty()) return {};
  // `stride` counts words and input.stride() bytes, so the two rows are stepped separately. Red
  // and blue change places; green and alpha stay.
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(y) * stride);
    uint8_t* out = input.bits() + static_cast<size_t>(y) * input.stride();
    for (int x = 0; x < width; ++x, in += 4, out += 4)
      out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = in[3];
  }
  platform::Image output(outWidth, outHeight);
  if (output.IsEmpty()) return {};
  // The same margin is taken from both sides, so rounding may widen the place by a pixel: 50 drawn
  // in 101 gives left = 50 - 25 = 25 and a right edge of 76, which is 51 wide.
  const int left = outWidth / 2 - drawn.width / 2, top = outHeight / 2 - drawn.height / 2;
  platform::Canvas canvas(output);
  DrawBitmapScaled(canvas, input, width, height, {left, top, outWidth - left, outHeight - top});
  return output;
}

void DrawBitmapScaled(platform::Canvas& canvas, const platform::Image& bitmap, int width,
                      int height, const platform::Rect& dest, const platform::Rect* source) {
  const platform::Rect from = source ? *source : platform::Rect{0, 0, width, height};
  const int sourceWidth = from.Width(), sourceHeight = from.Height();
  if (bitmap.IsEmpty() || sourceWidth <= 0 || sourceHeight <= 0 || dest.Width() <= 0 ||
      dest.Height() <= 0)
    return;
  if (sourceWidth == dest.Width() && sourceHeight == dest.Height()) {
    // Equal sizes need no filter, so the pixels arrive unsoftened and unsharpened.
    canvas.DrawImage(bitmap, dest, from, platform::ImageFilter::kNearest);
    return;
  }
  platform::Image scaled(dest.Width(), dest.Height());
  if (scaled.IsEmpty()) return;
  {
    // The block ends this canvas before the filter below works on the same pixels directly.
    platform::Canvas temporary(scaled);
    temporary.DrawImage(bitmap, {0, 0, dest.Width(), dest.Height()}, from,
                        platform::ImageFilter::kSmooth);
  }
  // Enlarged pictures go soft: sharpen them back. Both sides are compared with the source's
  // height, as the pictures this draws are mostly square.
  if (dest.Width() > sourceHeight && dest.Height() > sourceHeight) {
    // The weight is shared by the whole process, so it is set again before each filtering in case
    // other code changed it.
    SetSharpenCentreWeight(kSharpenCentre);
    FilterImage3x3(scaled.bits(), static_cast<uint32_t>(scaled.width()),
                   static_cast<uint32_t>(scaled.height()),
                   static_cast<uint32_t>(scaled.stride() / 4), kSharpenScale);
  }
  canvas.DrawImage(scaled, dest, {0, 0, dest.Width(), dest.Height()},
                   platform::ImageFilter::kNearest);
}

void DrawTransparentBitmap(platform::Canvas& canvas, const platform::Image& bitmap, int x, int y,
                           const platform::Rect& source) {
  canvas.DrawImageKeyed(bitmap, {x, y}, source);
}

}  // namespace caldrix
