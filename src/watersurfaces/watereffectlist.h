#pragma once

#include <cstdint>
#include <string>

namespace caldrix {

// The water-effect list of the property pages of water areas and ponds: "Efekt vody" and the
// effects after "no water" (which cannot be chosen), so list index i stands for effect i + 1.
std::string WaterEffectList();

// Between a stored water effect (1..5) and its list index (0..4), clamped into the list.
int32_t WaterEffectListIndex(int32_t effect);
int32_t WaterEffectFromListIndex(int32_t index);

}  // namespace caldrix
