#pragma once

#include <cstdint>

namespace caldrix {

// The season bits together: a style, a plant or a foliage entry for any season.
inline constexpr uint32_t kAllSeasons = 15;

}  // namespace caldrix
