/*
 * Converts between CPU pictures in RGBA byte order and toolkit images in BGRA, both with 4 bytes a
 * pixel. A failure at any step comes back as an empty result, so callers test IsEmpty().
 */
#include "library/previewpicture.h"

#include <cstdint>

#include "render/textures/imagefiles.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

namespace pf = pixelformat;

platform::Image PreviewBitmapFromPicture(const ScratchImage& picture) {
  if (picture.IsEmpty()) return {};
  ScratchImage rgba;
  // The format is compared in its linear form, so a picture that already has the RGBA layout is
  // copied without conversion.
  const uint32_t format = LinearPixelFormat(picture.format());
  if (format == pf::kR8G8B8A8Unorm) {
    rgba = picture;
  } else if (IsBlockCompressedFormat(picture.format())) {
    if (!DecompressPicture(picture, &rgba)) return {};
  } else if (!ConvertPicture(picture, pf::kR8G8B8A8Unorm, &rgba)) {
    return {};
  }
  return ImageToBitmapSource(rgba);
}

platform::Image PreviewBitmapOpaque(platform::Image image) {
  if (image.IsEmpty()) return image;
  for (int y = 0; y < image.height(); ++y) {
    // Rows are found by stride, which may exceed 4 * width; only byte 3 of a pixel, its alpha, is
    // written.
    uint8_t* row = image.bits() + static_cast<ptrdiff_t>(y) * image.stride();
    for (int x = 0; x < image.width(); ++x) row[4 * x + 3] = 255;
  }
  return image;
}

ScratchImage PictureFromBitmap(const platform::Image& image) {
  ScratchImage picture;
  if (image.IsEmpty() ||
      !picture.Initialize(pf::kR8G8B8A8Unorm, static_cast<uint32_t>(image.width()),
                          static_cast<uint32_t>(image.height())))
    return {};
  // `out` runs on from row to row without a skip, so it relies on level 0 being tightly packed.
  uint8_t* out = picture.Level(0).data();
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* row = image.bits() + static_cast<ptrdiff_t>(y) * image.stride();
    for (int x = 0; x < image.width(); ++x, out += 4) {
      // Swaps blue and red: BGRA bytes 10, 20, 30, 255 become 30, 20, 10, 255.
      out[0] = row[4 * x + 2];
      out[1] = row[4 * x + 1];
      out[2] = row[4 * x + 0];
      out[3] = row[4 * x + 3];
    }
  }
  return picture;
}

}  // namespace caldrix
