#pragma once

#include <cstdint>

namespace caldrix {

// The day phase of a whole hour 0..23: 0 the sunrise hour (6), 1 morning (7-11), 2 noon (12),
// 3 afternoon (13-17), 4 the sunset hour (18), 5 night (19-5). An hour outside 0..23 counts
// as 23. Lights switch by it and the default environment maps are chosen by it.
int32_t HourPhase(int32_t hour);

}  // namespace caldrix
