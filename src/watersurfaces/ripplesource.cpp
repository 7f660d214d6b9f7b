#include "watersurfaces/ripplesource.h"

#include <cmath>

namespace caldrix {

bool RippleSource::ShouldFire(float now) const {
  if (start > now) return false;
  if (!repeat) return true;
  const float elapsed = now - start;
  const float period = span + offset;
  // Without a period there is no phase to fire in.
  if (!(period > 0.0f)) return false;
  return std::fmod(elapsed, period) >= offset && elapsed - lastFire >= kRefire;
}

uint32_t NextRippleId() {
  static uint32_t counter = 0;
  ++counter;
  if (counter == 0) ++counter;
  return counter;
}

}  // namespace caldrix
