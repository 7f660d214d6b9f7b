/*
 * Limits edge toggling to three object types and passes each toggle to ToggleEdgeData with slot
 * and command.
 */
#include "view/tools/copingtool.h"

#include "objects/object.h"
#include "objects/typeids.h"

namespace caldrix {

bool CopingTool::AcceptsType(int32_t typeId) {
  return typeId == kPatioTypeId || typeId == kPoolDeckingTypeId || typeId == kPoolWallTypeId;
}

void CopingTool::ToggleEdge(bool ctrl) { ToggleEdgeData(kDataSlot, kCommandId, ctrl); }

}  // namespace caldrix
