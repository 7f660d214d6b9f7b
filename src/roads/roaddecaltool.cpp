/*
 * Points the overlay tool at road decals by supplying their type id and settings template.
 */
#include "roads/roaddecaltool.h"

#include "objects/proptemplates.h"
#include "roads/roaddecal.h"

namespace caldrix {

int32_t AddRoadDecalTool::GetObjectTypeId() { return RoadDecal::TypeId; }

std::vector<Prop>& AddRoadDecalTool::GetDefaultProps() { return KindTemplate<RoadDecal>(); }

}  // namespace caldrix
