#include "objects/storedvalues.h"

#include <cmath>
#include <cstdint>

#include "persist/persiststream.h"

namespace caldrix {

bool ReadKeyFlag(PersistStream& stream, std::string_view key) {
  int32_t value = 0;
  return stream.ReadInt(key, value) && value > 0;
}

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace caldrix
