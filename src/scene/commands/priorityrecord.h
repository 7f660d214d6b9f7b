#pragma once

#include <cstdint>

#include "persist/objectref.h"

namespace caldrix {

// One object's priority before and after a reordering.
struct PriorityRecord {
  ObjectRef object;
  uint32_t oldPriority = 0;
  uint32_t newPriority = 0;
};

}  // namespace caldrix
