/*
 * Decides by type id which objects the border tool takes.
 */
#include "terrain/regionbordertool.h"

#include "objects/typeids.h"
#include "terrain/region.h"

namespace caldrix {

// Same two ids as the constructor passes to SlotToggleTool; change both together.
bool RegionBorderTool::AcceptsType(int32_t typeId) {
  return typeId == Region::TypeId || typeId == kPathTypeId;
}

}  // namespace caldrix
