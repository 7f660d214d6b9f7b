/*
 * Turns a drawn outline into a plant fill: the shared outline tool gathers points and their types,
 * and FillFromPoints hands them to the new object, refusing any other type.
 */
#include "plants/plantfilltool.h"

#include "plants/plantfill.h"

namespace caldrix {

AddPlantFillTool::AddPlantFillTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, PlantFill::TypeId,
                                 PlantFill::kPointTypeRow, 3, 0}) {}

std::vector<Prop>& AddPlantFillTool::GetDefaultProps() { return GetPlantFillTemplate(); }

bool AddPlantFillTool::FillFromPoints(Object& made, bool /*closed*/) {
  auto* fill = dynamic_cast<PlantFill*>(&made);
  if (!fill) return false;
  fill->ApplyToolSettings(points_, pointTypes_);
  return true;
}

}  // namespace caldrix
