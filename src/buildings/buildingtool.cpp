/*
 * Sets up the shared outline tool for houses and gives a new house the points that were drawn.
 */
#include "buildings/buildingtool.h"

#include "buildings/building.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddBuildingTool::AddBuildingTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, Building::TypeId, 0,
                                 kMinPoints, kPreviewMode}) {}

std::vector<Prop>& AddBuildingTool::GetDefaultProps() { return KindTemplate<Building>(); }

bool AddBuildingTool::FillFromPoints(Object& made, bool /*closed*/) {
  // An object of another kind is refused before any point is handed over.
  auto* building = dynamic_cast<Building*>(&made);
  if (!building) return false;
  building->SetFromPoints(points_);
  return true;
}

}  // namespace caldrix
