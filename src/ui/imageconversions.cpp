/*
 * Copies pixels row by row into a fresh image with full alpha; the resource loader uses the same
 * copy, so its result outlives the local bitmap.
 */
#include "ui/imageconversions.h"

#include <cstdint>

#include "ui/bitmap.h"

namespace caldrix {

platform::Image LoadBitmapResource(int id) {
  Bitmap bitmap;
  if (!bitmap.ConstructFromResource(id)) return {};
  return CopyFromBitmap(bitmap.image());
}

platform::Image CopyFromBitmap(const platform::Image& source) {
  if (source.IsEmpty()) return {};
  platform::Image copy(source.width(), source.height());
  // The new image can be empty too, and then has no pixels to write.
  if (copy.IsEmpty()) return {};
  for (int y = 0; y < source.height(); ++y) {
    // Source and copy may differ in stride.
    const uint8_t* from = source.bits() + static_cast<size_t>(y) * source.stride();
    uint8_t* to = copy.bits() + static_cast<size_t>(y) * copy.stride();
    for (int x = 0; x < source.width(); ++x) {
      to[4 * x + 0] = from[4 * x + 0];
      to[4 * x + 1] = from[4 * x + 1];
      to[4 * x + 2] = from[4 * x + 2];
      to[4 * x + 3] = 0xFF;
    }
  }
  return copy;
}

}  // namespace caldrix
