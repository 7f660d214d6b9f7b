#pragma once

#include <string_view>

#include "render/textures/scratchimage.h"

namespace caldrix {

// The render-mode mask of the sky pictures of sky style previews.
inline constexpr uint32_t kRenderSkyPicture = 0x80;

// The sky of the sky style `item` at `hour` over a plain lawn, seen 30 degrees upwards from
// 120 units above the ground: a 200 x 200 picture (8-bit RGBA) rendered at 800 x 800. Empty
// without a render device. Synchronous; the current render pass is restored on return.
ScratchImage RenderSkyStylePicture(std::string_view item, float hour);

}  // namespace caldrix
