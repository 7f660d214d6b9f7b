#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "render/textures/scratchimage.h"

namespace caldrix {

// The pictures that plant labels show of plant models and tree seeds: each plant rendered
// once at 30 years in summer on a transparent background, cropped to the plant, centred in a
// square, reduced to 1024 x 1024 and sharpened, kept as a B8G8R8A8 DDS under the user's
// custom data "plant_label\cache\". A file's name holds the plant's title and a hash of its
// data path, size and time, so two plants of one file name in different folders get their own
// pictures and a changed plant file is rendered again. UI thread only.
namespace plantpicturecache {

inline constexpr int32_t kAgeMonths = 30 * 12;
inline constexpr int kRenderSize = 2048;
inline constexpr uint32_t kPictureSize = 1024;
inline constexpr int32_t kSharpenWeight = 10;
// The render pass mask that keeps the background transparent.
inline constexpr uint32_t kTransparentPass = 1024;

// Renders the plant at `path` as a kRenderSize square R8G8B8A8 picture; empty when it cannot.
using PlantRenderer = std::function<ScratchImage(std::string_view path)>;

// The renderer the cache uses; an empty one restores the library's model preview render.
void SetRenderer(PlantRenderer renderer);
// How many renders the cache asked for in this run (tests).
uint64_t RenderCount();

// The cache file for the plant at `path` (a data path, resource suffix allowed). The name of
// earlier versions (the file title alone) is answered when only it exists.
std::string CachedPicturePath(std::string_view path);
// The cache file of the plant, made first when it is missing. When the render gives nothing
// no file is written (the next call tries again); when the file cannot be written the picture
// is kept in memory for the run under the same path, which the caller then loads from there.
std::string GetCachedPicture(std::string_view path);

// The steps after the render: alpha doubled, cropped to the opaque pixels and centred in a
// square, resized to `size` with the triangle filter, sharpened. Empty when no pixel is
// opaque.
ScratchImage MakeLabelPicture(ScratchImage rendered, uint32_t size = kPictureSize);

}  // namespace plantpicturecache

}  // namespace caldrix
