/*
 * Binds the general slot toggle to the sidewalk slot of roads.
 */
#include "roads/sidewalktool.h"

#include "roads/road.h"

namespace caldrix {

SidewalkTool::SidewalkTool(int toolIndex)
    : SlotToggleTool(toolIndex, kCommandId, Road::kSidewalkSlot, {Road::TypeId}) {}

}  // namespace caldrix
