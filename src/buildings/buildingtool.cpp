#include "buildings/buildingtool.h"

#include "buildings/building.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddBuildingTool::AddBuildingTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, Building::TypeId, 0,
                                 kMinPoints, kPreviewMode}) {}

std::vector<Prop>& AddBuildingTool::GetDefaultProps() {
  Building::BuildPropTemplate();
  return GetPropTemplate(Building::TypeId);
}

bool AddBuildingTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* building = dynamic_cast<Building*>(&made);
  if (!building) return false;
  building->SetFromPoints(points_);
  return true;
}

}  // namespace caldrix
