#pragma once

#include "persist/location.h"

namespace caldrix {

// The day and time zone of a sample design's sun, fixed: by default they are the machine's and
// the day the tool ran, and the generated files would come out different at every run.
inline void PinSampleLocation(Location& location) {
  location.date = 45792.5;  // 15 May 2025, noon
  location.tzOffset = 0.0f;
  location.dst = false;
  location.tzName = "UTC";
}

}  // namespace caldrix
