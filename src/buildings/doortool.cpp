#include "buildings/doortool.h"

#include "buildings/door.h"
#include "objects/proptemplates.h"

namespace caldrix {

int32_t AddDoorTool::GetObjectTypeId() { return Door::TypeId; }

std::vector<Prop>& AddDoorTool::GetDefaultProps() {
  Door::BuildPropTemplate();
  return GetPropTemplate(Door::TypeId);
}

}  // namespace caldrix
