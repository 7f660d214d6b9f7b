#include "trees/treetextures.h"

#include <memory>
#include <string>

#include "foundation/log.h"
#include "materials/material.h"
#include "persist/appservices.h"
#include "persist/superfilemgr.h"
#include "render/textures/texture.h"

namespace caldrix {

namespace {

// Pictures this small (in either direction) stand on their base whatever their pixels.
constexpr uint32_t kSmallPicture = 32;
// Half the width of the strip of the bottom rows that must be empty, in pixels.
constexpr uint32_t kBaseHalfWidth = 16;
// Alpha above this counts as leaf.
constexpr uint8_t kAlphaEmpty = 0x10;

}  // namespace

Texture* GetTreeTexture(std::string_view path) {
  if (path.empty()) return DefaultWhiteMap();
  SuperFileMgr* files = GetSuperFileMgr();
  if (files && !files->Exists(path)) {
    LogMessageOnce(
        StringPrintf("Tree picture %s not found: white stands in", std::string(path).c_str()));
    return DefaultWhiteMap();
  }
  return GetTexture(path, 0);
}

LeafTexture DescribeLeafTexture(Texture* texture) {
  LeafTexture result;
  if (!texture || IsDefaultWhite(texture)) return result;
  result.path = texture->name();
  result.aspect = texture->height > 0
                      ? static_cast<float>(texture->width) / static_cast<float>(texture->height)
                      : 1.0f;
  return result;
}

bool TestLeafPictureOpenBase(std::string_view path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || !files->Exists(path)) return false;
  // A private copy with its pixels kept in memory; the cached texture keeps none.
  auto picture = std::make_unique<Texture>(path, kTexCpuRgba);
  picture->Load();
  const uint32_t width = picture->image.width();
  const uint32_t height = picture->image.height();
  if (width <= kSmallPicture || height <= kSmallPicture) return true;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const uint32_t centre = aspect > 1.5f ? width / 4 : width / 2;
  if (centre <= kBaseHalfWidth) return true;
  const std::span<const uint8_t> pixels = picture->image.Level(0);
  const size_t pitch = picture->image.RowPitch(0);
  if (pixels.size() < pitch * height) return false;
  for (uint32_t row = height - 2; row < height; ++row) {
    for (uint32_t x = centre - kBaseHalfWidth; x < centre + kBaseHalfWidth && x < width; ++x) {
      if (pixels[row * pitch + x * 4 + 3] > kAlphaEmpty) return false;
    }
  }
  return true;
}

}  // namespace caldrix
