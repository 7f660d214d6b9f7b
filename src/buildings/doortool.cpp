/*
 * Supplies Door's type id and template rows to the inherited wall object tool.
 */
#include "buildings/doortool.h"

#include "buildings/door.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddDoorTool::GetObjectTypeId() { return Door::TypeId; }

std::vector<Prop>& AddDoorTool::GetDefaultProps() { return KindTemplate<Door>(); }

}  // namespace caldrix
