/*
 * Limits the border switch to ponds and streams, nothing else.
 */
#include "walls/rockbordertoggletool.h"

#include "objects/typeids.h"

namespace caldrix {

bool RockBorderTool::AcceptsType(int32_t typeId) {
  return typeId == kPondTypeId || typeId == kStreamTypeId;
}

}  // namespace caldrix
