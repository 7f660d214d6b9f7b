/*
 * Cuts single icons out of wide strips in which they lie side by side, and delivers them as canvas
 * drawing, bitmap, texture or cursor. The source x is the icon's index times a scaled cell width,
 * and a mask strip read at the same place supplies the coverage. The drawing functions all end in
 * DrawStripPart, while the texture and cursor builders read pixels through WordAt and put colour
 * and mask together themselves.
 */
#include "ui/stripicons.h"

#include <cmath>

#include "platform/canvas.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "ui/bitmap.h"
#include "ui/dpiscale.h"
#include "ui/iconstrips.h"
#include "ui/icontables.h"
#include "ui/uimetrics.h"
#include "ui/uitheme.h"

namespace caldrix {
namespace {

constexpr int kWalkthroughIcon = 147;
constexpr int kDefaultTypeIcon = 16;  // the building
constexpr int kArrowColourBitmap = 2230;
constexpr int kArrowAlphaBitmap = 2231;
constexpr int kArrowSize = 48;
constexpr int kOpaqueMask = 32;  // mask values up to this leave a cursor pixel as it was
constexpr int kArrowShift = 8;   // the icon moves left of the cursor's centre, unscaled

platform::Point CentredIn(const platform::Rect& rect, platform::Size size) {
  // The two halves are truncated separately, so 32 around 17 gives 16 - 8 = 8, where halving the
  // difference would give 7. A picture larger than the rectangle starts left of it or above it.
  return {rect.left + (rect.Width() / 2 - size.width / 2),
          rect.top + (rect.Height() / 2 - size.height / 2)};
}

void DrawStripPart(platform::Canvas& canvas, const platform::Rect& rect, const Bitmap* picture,
                   const Bitmap* mask, const platform::Rect& part) {
  // A strip that is not loaded arrives here as a null pointer and draws nothing.
  if (!picture || !mask || part.IsEmpty()) return;
  canvas.DrawImageMasked(picture->image(), mask->image(),
                         CentredIn(rect, {part.Width(), part.Height()}), part);
}

uint32_t WordAt(const platform::Image& image, int x, int y) {
  // Coordinates outside the image read as 0, which the callers use as transparent black, so an
  // icon reaching past the strip's end needs no check of its own.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  return reinterpret_cast<const uint32_t*>(image.bits() +
                                           static_cast<size_t>(y) * image.stride())[x];
}

}  // namespace

void DrawStripIcon(platform::Canvas& canvas, const platform::Rect& rect, int index, bool dimmed) {
  const IconStrips* strips = GetIconStrips();
  if (!strips || index < 0 || index >= kSmallIconCount) return;
  // The index must be checked before this lookup, as it goes straight into the table.
  const SmallIconSlot& slot = SmallIconTable()[index];
  const IconStripBitmaps& strip = strips->small;
  // Cells start every UiMetric(40) pixels whatever the icon's own size, which comes from the slot.
  // Where that metric is 40, icon 3 starts at x = 120.
  DrawStripPart(canvas, rect, dimmed ? strip.dimmed.get() : strip.colour.get(), strip.mask.get(),
                platform::Rect::FromSize(index * UiMetric(40), 0, slot.width, slot.size));
}

void DrawLargeStripIcon(platform::Canvas& canvas, const platform::Rect& rect) {
  const IconStrips* strips = GetIconStrips();
  if (!strips) return;
  const int size = UiMetric(32);
  DrawStripPart(canvas, rect, strips->large.colour.get(), strips->large.mask.get(),
                platform::Rect::FromSize(kWalkthroughIcon * size, 0, size, size));
}

void DrawMaskedBitmap(platform::Canvas& canvas, const platform::Rect& rect, const Bitmap& bitmap,
                      const Bitmap& mask) {
  DrawStripPart(canvas, rect, &bitmap, &mask, {0, 0, bitmap.width(), bitmap.height()});
}

std::unique_ptr<Bitmap> MakeIconBitmap(int index, uint32_t colour) {
  if (index == -1) index = kDefaultTypeIcon;
  const int size = UiMetric(32);
  platform::Image square(size, size);
  // The square is filled before the blend because the soft edges mix with what is already there. A
  // colour of 0 selects the theme's background, so black itself cannot be asked for. Without
  // strips the plain square is the result.
  square.Fill(platform::Color::FromColorRef(colour ? colour : GetThemeColors().BackColor));
  auto bitmap = std::make_unique<Bitmap>(square);
  const IconStrips* strips = GetIconStrips();
  if (strips && strips->large.colour && strips->large.mask)
    BlendBitmapsByMask(*strips->large.colour, *bitmap, {0, 0},
                       platform::Rect::FromSize(index * size, 0, size, size), *strips->large.mask);
  return bitmap;
}

// Builds the picture pixel by pixel, with colour from one strip and alpha from the other. Index -1
// has no special meaning here, unlike in MakeIconBitmap: it lies left of the strip and gives a
// fully transparent texture.
Texture* MakeIconTexture(int index) {
  const IconStrips* strips = GetIconStrips();
  if (!strips || !strips->large.colour || !strips->large.mask) return nullptr;
  const int size = UiMetric(32);
  ScratchImage picture;
  if (!picture.Initialize(pixelformat::kR8G8B8A8Unorm, size, size)) return nullptr;
  // `out` runs on from row to row without a gap, so it counts on rows of exactly size * 4 bytes.
  uint8_t* out = picture.Level(0).data();
  const platform::Image& colour = strips->large.colour->image();
  const platform::Image& mask = strips->large.mask->image();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, out += 4) {
      const uint32_t word = WordAt(colour, index * size + x, y);  // 0xAARRGGBB
      // Reorders the word into R, G, B bytes: 0xFF112233 is stored as 11, 22, 33. The strip's own
      // top byte is dropped, as alpha comes from the mask's lowest byte.
      out[0] = static_cast<uint8_t>(word >> 16);
      out[1] = static_cast<uint8_t>(word >> 8);
      out[2] = static_cast<uint8_t>(word);
      out[3] = static_cast<uint8_t>(WordAt(mask, index * size + x, y));
    }
  }
  return CreateTempTexture(std::move(picture), kTexUncompressed | kTexAsLoaded);
}

IconCursorImage MakeIconCursorImage(platform::Size iconSize, int sourceX, const Bitmap& colour,
                                    const Bitmap& mask, bool arrow) {
  const int side = UiMetric(48);
  IconCursorImage cursor{platform::Image(side, side), {}};
  platform::Image& image = cursor.image;
  if (image.IsEmpty()) return cursor;
  auto put = [&image](int x, int y, uint32_t word) {
    // Pixels outside the picture are dropped, so a large icon, or one moved past the left edge by
    // the shift, is clipped instead of written out of bounds.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
    reinterpret_cast<uint32_t*>(image.bits() + static_cast<size_t>(y) * image.stride())[x] = word;
  };
  if (arrow) {
    Bitmap pointer;
    Bitmap alpha;
    pointer.ConstructFromResource(kArrowColourBitmap);
    alpha.ConstructFromResource(kArrowAlphaBitmap);
    const float scale = UiScaleFactor();
    // The arrow's colour and alpha are resized alike so that their pixels still match when they
    // are joined below.
    if (scale != 1.0f) {
      const int scaled = static_cast<int>(std::lround(kArrowSize * static_cast<double>(scale)));
      pointer.Resize(scaled, scaled, true);
      alpha.Resize(scaled, scaled, true);
    }
    for (int y = 0; y < pointer.height(); ++y)
      for (int x = 0; x < pointer.width(); ++x)
        put(x, y,
            ((WordAt(alpha.image(), x, y) & 0xFF) << 24) |
                (WordAt(pointer.image(), x, y) & 0xFFFFFF));
  }
  const int w = iconSize.width;
  const int h = iconSize.height;
  // With a side of 48 and a 32 by 32 icon, x0 is 24 - 16 - 8 = 0 and y0 is 24 - 16 = 8.
  const int x0 = arrow ? side / 2 - w / 2 - kArrowShift : 0;
  const int y0 = arrow ? side / 2 - h / 2 : 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t m = WordAt(mask.image(), sourceX + x, y) & 0xFF;
      // Where the mask is weak the pixel already there stays, which lets the arrow show around the
      // icon.
      if (m <= kOpaqueMask) continue;
      // The icon's pixel replaces the arrow's and is not blended with it: a mask of 100 leaves
      // alpha 100 even over a solid part of the arrow. This is why the arrow is drawn first.
      put(x + x0, y + y0, (WordAt(colour.image(), sourceX + x, y) & 0xFFFFFF) | (m << 24));
    }
  }
  cursor.hotSpot = arrow ? platform::Point{0, 0} : platform::Point{w / 2, h / 2};
  return cursor;
}

platform::Cursor MakeIconCursor(platform::Size iconSize, int sourceX, const Bitmap& colour,
                                const Bitmap& mask, bool arrow) {
  const IconCursorImage cursor = MakeIconCursorImage(iconSize, sourceX, colour, mask, arrow);
  return platform::Cursor::FromImage(cursor.image, cursor.hotSpot);
}

}  // namespace caldrix
