#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "plants/plantinfo.h"
#include "platform/image.h"
#include "render/textures/scratchimage.h"

namespace caldrix {

struct PreviewRequest;

// Library previews of plants whose look changes with the season: a strip of four cells,
// summer, fall, winter and spring from left to right, each the plant at its mature age in
// that season; the browser shows one cell at a time, the thumbnails the first. UI thread only.

// The age (months) every cell shows, and the cells' seasons from left to right.
inline constexpr float kPlantStripAge = 360.0f;
inline constexpr std::array<uint32_t, 4> kPlantStripSeasons = {kSeasonSummer, kSeasonFall,
                                                               kSeasonWinter, kSeasonSpring};

// Tree seeds, and plant models the library marks as procedural (a positive value in the
// folder's "_DensivoCxm" column).
bool IsProceduralPlantModel(std::string_view item);
// The 800 x 200 strip of `item`'s four seasons (8-bit RGBA); a cell whose plant gives no
// picture stays transparent black. Empty without a render device.
ScratchImage RenderPlantSeasonStrip(std::string_view item);
// The model previews' load-or-render step with the strips for procedural plants; every other
// model is drawn as the library draws models.
platform::Image MakePlantModelPreview(const PreviewRequest& request);

}  // namespace caldrix
