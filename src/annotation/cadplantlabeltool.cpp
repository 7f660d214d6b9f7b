#include "annotation/cadplantlabeltool.h"

#include <string>

#include "annotation/cadplantlabel.h"
#include "objects/proptemplates.h"

namespace caldrix {

AddCadPlantLabelTool::AddCadPlantLabelTool(int toolIndex)
    : AddLabelTool(toolIndex, {kCommandId, kCursorEntry, CadPlantLabel::TypeId,
                               CadPlantLabel::kPointTypeProp}) {}

std::vector<Prop>& AddCadPlantLabelTool::GetDefaultProps() {
  CadPlantLabel::BuildPropTemplate();
  return GetPropTemplate(CadPlantLabel::TypeId);
}

void AddCadPlantLabelTool::SetUpLabel(Object& label, const std::vector<Point3>& points,
                                      const std::vector<int32_t>& types) {
  auto* made = dynamic_cast<CadPlantLabel*>(&label);
  if (!made) return;
  std::vector<Prop>& values = GetDefaultProps();
  const int index = FindPropIndex(values, CadPlantLabel::kTextProp);
  const std::string text = index < 0 ? std::string{} : values[static_cast<size_t>(index)].value;
  made->SetupFromTool(points, types, &text, values);
}

}  // namespace caldrix
