/*
 * Makes the preview image of a symbol item, either drawn by an installed painter or loaded from a
 * picture file. MakeSymbolPreview first tries the stored preview, then branches on the file kind:
 * drawn symbols go to the painter kept in DrawnSymbolPainterSlot, other items are loaded as a
 * texture and fitted into a square by PictureSymbolCell. Both branches end in StorePreviewPicture,
 * and a step that fails gives an empty image. SetDrawnSymbolPainter has to run before a drawn
 * symbol can get a new picture.
 */
#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/log.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "library/previewpicture.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

namespace pf = pixelformat;

// A picture symbol seen from above: the picture fills the cell along its longer side, centred,
// over black.
ScratchImage PictureSymbolCell(const ScratchImage& picture) {
  const uint32_t w = picture.width();
  const uint32_t h = picture.height();
  // An empty picture stops here, since the sizes below divide by width or height.
  if (w == 0 || h == 0) return {};
  const uint32_t cell = kPreviewSize;
  // The longer side fills the cell and the shorter keeps the proportion, at least one pixel: with
  // a cell of 100, a 400 x 100 picture becomes 100 x 25 and starts at row 37.
  const uint32_t outW = std::max<uint32_t>(1, w >= h ? cell : cell * w / h);
  const uint32_t outH = std::max<uint32_t>(1, h >= w ? cell : cell * h / w);
  ScratchImage scaled;
  ScratchImage out;
  if (!ResizePicture(picture, outW, outH, &scaled) ||
      !out.Initialize(pf::kR8G8B8A8Unorm, cell, cell))
    return {};
  const uint32_t left = (cell - outW) / 2;
  const uint32_t top = (cell - outH) / 2;
  std::span<const uint8_t> in = scaled.Level(0);
  std::span<uint8_t> pixels = out.Level(0);
  for (uint32_t y = 0; y < outH; ++y) {
    for (uint32_t x = 0; x < outW; ++x) {
      const uint8_t* from = &in[(static_cast<size_t>(y) * outW + x) * 4];
      uint8_t* to = &pixels[((static_cast<size_t>(y) + top) * cell + x + left) * 4];
      // Scaling by alpha blends over black: colour 200 at alpha 128 gives 100.
      for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>(from[c] * from[3] / 255);
      to[3] = from[3];
    }
  }
  return out;
}

DrawnSymbolPainter& DrawnSymbolPainterSlot() {
  static DrawnSymbolPainter painter;
  return painter;
}

}  // namespace

void SetDrawnSymbolPainter(DrawnSymbolPainter painter) {
  DrawnSymbolPainterSlot() = std::move(painter);
}

platform::Image MakeSymbolPreview(const PreviewRequest& request) {
  const std::string file = GetPreviewFilePath(request.item);
  // A stored preview that loads empty is made again, as if force were set.
  if (!request.force && !file.empty()) {
    platform::Image stored = LoadPreviewImage(file);
    if (!stored.IsEmpty()) return stored;
  }
  if (GetFileKind(request.item) == kFileKindSymbol) {
    const DrawnSymbolPainter& paint = DrawnSymbolPainterSlot();
    const platform::Image drawn = paint ? paint(request.item) : platform::Image();
    if (drawn.IsEmpty()) {
      // Logged once per run, so only the first symbol without a picture is named.
      static bool said = false;
      if (!said) LogMessage("No picture of the drawn symbol %s", request.item.c_str());
      said = true;
      return {};
    }
    ScratchImage scaled;
    if (!ResizePicture(PictureFromBitmap(drawn), kPreviewSize, kPreviewSize, &scaled)) return {};
    return StorePreviewPicture(file, scaled, true, file.empty() || !IsPreviewWritable(file));
  }
  Texture texture(request.item, kTexCpuRgba);
  texture.Load();
  if ((texture.loadFlags & kTexFromFile) == 0 || texture.image.IsEmpty()) return {};
  const ScratchImage cell = PictureSymbolCell(texture.image);
  // Symbols use a temporary file only when the item has no preview file at all; a preview
  // folder that cannot be written gives no picture.
  return StorePreviewPicture(file, cell, true, file.empty());
}

}  // namespace caldrix
