#include "roads/sidewalktool.h"

#include "roads/road.h"

namespace caldrix {

SidewalkTool::SidewalkTool(int toolIndex)
    : SlotToggleTool(toolIndex, kCommandId, Road::kSidewalkSlot) {}

bool SidewalkTool::AcceptsType(int32_t typeId) { return typeId == Road::TypeId; }

}  // namespace caldrix
