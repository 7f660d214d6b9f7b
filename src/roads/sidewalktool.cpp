#include "roads/sidewalktool.h"

#include "roads/road.h"

namespace caldrix {

bool SidewalkTool::AcceptsType(int32_t typeId) { return typeId == Road::TypeId; }

void SidewalkTool::ToggleEdge(bool ctrl) { ToggleEdgeData(Road::kSidewalkSlot, kCommandId, ctrl); }

}  // namespace caldrix
