#include <cstdint>

#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Colour scaled by alpha (c * a / 256), so that transparent parts show dark on the opaque
// tile.
void Premultiply(ScratchImage& picture) {
  for (uint32_t item = 0; item < picture.itemCount(); ++item) {
    std::span<uint8_t> pixels = picture.Level(0, item);
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
      const uint32_t alpha = pixels[i + 3];
      for (size_t c = 0; c < 3; ++c)
        pixels[i + c] = static_cast<uint8_t>(pixels[i + c] * alpha / 256);
    }
  }
}

}  // namespace

platform::Image MakeTexturePreview(const PreviewRequest& request) {
  const std::string file = GetPreviewFilePath(request.item);
  if (!request.force && !file.empty()) {
    platform::Image stored = LoadPreviewImage(file);
    if (!stored.IsEmpty()) return stored;
  }
  // A private texture, never entered in the texture cache: only its CPU picture is wanted.
  Texture texture(request.item, kTexCpuRgba);
  texture.Load();
  // A missing picture shows the default texture but never leaves a preview file behind.
  const bool found = (texture.loadFlags & kTexFromFile) != 0;
  const bool temporary = file.empty() || !found || !IsPreviewWritable(file);
  ScratchImage picture = texture.image;
  if (picture.IsEmpty()) return {};
  Premultiply(picture);
  ScratchImage scaled;
  if (!ResizePicture(picture, kPreviewSize, kPreviewSize, &scaled)) return {};
  return StorePreviewPicture(file, scaled, false, temporary);
}

}  // namespace caldrix
