/*
 * Supplies the row-specific parts of the outline tool: its ids, the row template as default
 * values, and the hand-over of the drawn points to the new object, refused unless it is a
 * PlantRow.
 */
#include "plants/plantrowtool.h"

#include "plants/plantrow.h"

namespace caldrix {

AddPlantRowTool::AddPlantRowTool(int toolIndex)
    : AddOutlineTool(toolIndex, {kCommandText, kCursorEntry, kPickMask, PlantRow::TypeId,
                                 PlantRow::kPointTypeRow, 2, 0}) {}

std::vector<Prop>& AddPlantRowTool::GetDefaultProps() { return GetPlantRowTemplate(); }

bool AddPlantRowTool::FillFromPoints(Object& made, bool closed) {
  auto* row = dynamic_cast<PlantRow*>(&made);
  if (!row) return false;
  row->ApplyToolSettings(points_, pointTypes_, closed);
  return true;
}

}  // namespace caldrix
