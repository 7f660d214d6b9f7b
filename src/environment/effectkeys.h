#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/math/point3.h"

namespace caldrix {

class KeyValueFile;

// Values of an effect definition's keys. A missing key gives the fallback (a vector: 0, 0, 0);
// a vector's components that are not given are 0.
Point3 ReadEffectVector(const KeyValueFile& file, std::string_view key);
float ReadEffectFloat(const KeyValueFile& file, std::string_view key, float fallback);
int32_t ReadEffectInt(const KeyValueFile& file, std::string_view key, int32_t fallback);

}  // namespace caldrix
