/*
 * Gives the label tool base the plant label's command, cursor and type, its settings template, and
 * the step that sets up a new label.
 */
#include "annotation/cadplantlabeltool.h"

#include "annotation/cadplantlabel.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddCadPlantLabelTool::AddCadPlantLabelTool(int toolIndex)
    : AddLabelTool(toolIndex, {kCommandId, kCursorEntry, CadPlantLabel::TypeId,
                               CadPlantLabel::kPointTypeProp}) {}

// Hands out a reference, so a caller's edits change the template itself.
std::vector<Prop>& AddCadPlantLabelTool::GetDefaultProps() { return KindTemplate<CadPlantLabel>(); }

void AddCadPlantLabelTool::SetUpLabel(Object& label, const std::vector<Point3>& points,
                                      const std::vector<int32_t>& types) {
  SetUpFromSettingsText<CadPlantLabel>(label, points, types);
}

}  // namespace caldrix
